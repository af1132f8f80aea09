/*
 * Flips one reading choice per call and leaves its new value as display text in settingText, which
 * holds only the latest toggle's text. The phase passed in decides only whether the change is
 * answered with a beep; toggleSound plays a tune instead, and only when it switches sound on.
 */
#include "app/state/settings.h"

#include "app/state/phase.h"
#include "console/console.h"

namespace ms {
namespace {

// The blank keeps both texts three characters wide, so NO written over YES leaves no S behind.
const char* yesNo(bool yes) { return yes ? "YES" : "NO "; }

void beepWhenReading(int phase, Console& c) {
  if (phase == phase::reading) beep(c);
}

}  // namespace

void toggleDisplayMode(Settings& s, int phase, Console& c) {
  if (s.displayMode == DisplayMode::all) {
    s.displayMode = DisplayMode::searchWords;
    s.settingText = "Messages containing SEARCH WORDS";
  } else {
    s.displayMode = DisplayMode::all;
    // 12 characters and 20 blanks make 32, the length of the search-words text it replaces.
    s.settingText = "ALL Messages" + std::string(20, ' ');
  }
  beepWhenReading(phase, c);
}

void toggleUpperCaseCheck(Settings& s, int phase, Console& c) {
  s.upperCaseCheck = !s.upperCaseCheck;
  s.settingText = yesNo(s.upperCaseCheck);
  beepWhenReading(phase, c);
}

void toggleLineWrapCheck(Settings& s, int phase, Console& c) {
  s.lineWrapCheck = !s.lineWrapCheck;
  s.settingText = yesNo(s.lineWrapCheck);
  beepWhenReading(phase, c);
}

void toggleSound(Settings& s, Console& c) {
  s.sound = !s.sound;
  s.settingText = s.sound ? "ON " : "OFF";
  if (s.sound) playTune(c, tunes::soundOnTune);
}

void toggleNoEchoMode(Settings& s, int phase, Console& c) {
  // finalUnit counts as on, so toggling from it gives off.
  s.noEchoMode = noEchoOn(s) ? NoEchoMode::off : NoEchoMode::on;
  s.settingText = noEchoOn(s) ? "ON " : "OFF";
  if (phase == phase::reading || phase == phase::lastMessage) beep(c);
}

void toggleFindBookmark(Settings& s) {
  if (s.findBookmark == FindBookmark::none) return;
  s.findBookmark = s.findBookmark == FindBookmark::yes ? FindBookmark::no : FindBookmark::yes;
  s.settingText = s.findBookmark == FindBookmark::yes ? "YES" : "NO ";
}

void clearSpecialSearch(Settings& s) {
  s.specialSearch = false;
  s.settingText = "NO" + std::string(45, ' ');
}

}  // namespace ms
