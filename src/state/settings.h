#pragma once
// The user's choices for reading, one record for the run, changed by the set-up menu
// and the hot keys through the same toggles. Nothing is saved between runs. The texts
// that show a setting belong to the menus; the sound of a toggle to its caller.

#include <memory>
#include <string>

#include "platform/code_page.h"

#include "state/phase.h"
#include "state/text_encoding.h"

namespace ms {

enum class DisplayMode { all = -1, searchWords = 0 };
enum class NoEchoMode { on = -1, off = 0, finalUnit = -2 };  // finalUnit counts as on
enum class FindBookmark { none = 0, no = 1, yes = 2 };

struct Settings {
  DisplayMode displayMode = DisplayMode::searchWords;
  bool specialSearch = false;
  std::string specialSearchText;
  bool upperCaseCheck = true;  // YES
  bool sound = false;
  bool lineWrapCheck = true;
  FindBookmark findBookmark = FindBookmark::none;
  NoEchoMode noEchoMode = NoEchoMode::on;
  // A file was picked and no pass has been set up for it yet: setting one up turns
  // NoEcho over, once however often that pass then fails to open its file.
  bool pickTurnsNoEcho = false;
  TextEncoding textEncoding = TextEncoding::detect;  // of the download files read
  std::shared_ptr<const CodePage> codePage;          // when textEncoding is codePage
};

inline bool noEchoOn(const Settings& s) { return s.noEchoMode != NoEchoMode::off; }

// What a toggle asks its caller to sound.
enum class ToggleFeedback { none, beep, soundOnTune };

// The toggles. `phase` decides the beep (reading, or reading and the last message for
// NoEcho). toggleNoEchoMode leaves loading the end marker to its caller.
ToggleFeedback toggleDisplayMode(Settings& s, Phase phase);
ToggleFeedback toggleUpperCaseCheck(Settings& s, Phase phase);
ToggleFeedback toggleLineWrapCheck(Settings& s, Phase phase);
ToggleFeedback toggleSound(Settings& s);
ToggleFeedback toggleNoEchoMode(Settings& s, Phase phase);
// No change while findBookmark is none.
void toggleFindBookmark(Settings& s);
void clearSpecialSearch(Settings& s);

}  // namespace ms
