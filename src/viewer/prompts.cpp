#include "viewer/prompts.h"

#include "platform/dos_error.h"

namespace ms {

int keyCodeOf(std::string_view keyText) {
  if (keyText.empty()) return 0;
  if (keyText.size() > 1) return static_cast<unsigned char>(keyText.back()) + 100;
  return static_cast<unsigned char>(keyText.front());
}

int waitKey(Ui& ui, std::string& keyText) {
  keyText = waitKeyText(ui.console);
  return keyText.empty() ? 0 : static_cast<unsigned char>(keyText.front());
}

int waitKey(Ui& ui) {
  std::string keyText;
  return waitKey(ui, keyText);
}

int askQuestion(Ui& ui, std::string_view question, int column) {
  writeBottomRow(ui, column, question);
  return waitKey(ui);
}

void askExit(Ui& ui) {
  if (ui.settings.sound) playTune(ui.console, tunes::exitQuestionTune);
  if (isYes(askQuestion(ui, "Are you SURE you want to exit MAILSIFT? (y/N)", 17))) endProgram(ui);
  restoreBottomLine(ui);
}

void endProgram(Ui& ui) {
  if (ui.shared.closeFiles) ui.shared.closeFiles();
  if (ui.settings.sound) playTune(ui.console, tunes::farewellTune);
  throw ProgramEnd{0};
}

}  // namespace ms
