/*
 * Asks questions on the bottom row, blocking for one key, and ends the program by an exception
 * once files are closed.
 */
#include "viewer/prompts.h"

#include "platform/dos_error.h"

namespace ms {

Key waitKey(Ui& ui) { return waitKey(ui.console); }

Key askQuestion(Ui& ui, std::string_view question, int column) {
  writeBottomRow(ui, column, question);
  return waitKey(ui);
}

void askExit(Ui& ui) {
  if (ui.settings.sound) playTune(ui.console, tunes::exitQuestionTune);
  // endProgram throws, so the bottom line is restored only after a no.
  if (isYes(askQuestion(ui, "Are you SURE you want to exit MAILSIFT? (y/N)", 17))) endProgram(ui);
  restoreBottomLine(ui);
}

void endProgram(Ui& ui) {
  if (ui.shared.closeFiles) ui.shared.closeFiles();
  if (ui.settings.sound) playTune(ui.console, tunes::farewellTune);
  throw ProgramEnd{0};
}

}  // namespace ms
