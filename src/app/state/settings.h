#pragma once
// The user's choices for reading, one record for the run, changed by the set-up menu
// and the hot keys through the same toggles. Nothing is saved between runs.

#include <string>

namespace ms {

struct Console;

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
  // The value text the last toggle produced, for the set-up menu.
  std::string settingText;
};

inline bool noEchoOn(const Settings& s) { return s.noEchoMode != NoEchoMode::off; }

// The toggles. `phase` decides the beep (4, or 4 and 5 for NoEcho); the console
// sounds it. toggleNoEchoMode leaves loading the end marker to its caller.
void toggleDisplayMode(Settings& s, int phase, Console& c);
void toggleUpperCaseCheck(Settings& s, int phase, Console& c);
void toggleLineWrapCheck(Settings& s, int phase, Console& c);
void toggleSound(Settings& s, Console& c);
void toggleNoEchoMode(Settings& s, int phase, Console& c);
void toggleFindBookmark(Settings& s);
void clearSpecialSearch(Settings& s);

}  // namespace ms
