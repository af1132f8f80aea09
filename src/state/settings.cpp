/*
 * Changes the settings record in place and returns the sound that the caller should make, so
 * nothing here needs a console. Most toggles depend on the phase only for that sound; the setting
 * changes in every phase.
 */
#include "state/settings.h"

namespace ms {
namespace {

ToggleFeedback beepWhenReading(Phase phase) {
  return phase == Phase::reading ? ToggleFeedback::beep : ToggleFeedback::none;
}

}  // namespace

ToggleFeedback toggleDisplayMode(Settings& s, Phase phase) {
  s.displayMode = s.displayMode == DisplayMode::all ? DisplayMode::searchWords : DisplayMode::all;
  return beepWhenReading(phase);
}

ToggleFeedback toggleUpperCaseCheck(Settings& s, Phase phase) {
  s.upperCaseCheck = !s.upperCaseCheck;
  return beepWhenReading(phase);
}

ToggleFeedback toggleLineWrapCheck(Settings& s, Phase phase) {
  s.lineWrapCheck = !s.lineWrapCheck;
  return beepWhenReading(phase);
}

ToggleFeedback toggleSound(Settings& s) {
  s.sound = !s.sound;
  // Tests the value after the flip: switching sound on asks for the tune, switching it off asks
  // for nothing.
  return s.sound ? ToggleFeedback::soundOnTune : ToggleFeedback::none;
}

ToggleFeedback toggleNoEchoMode(Settings& s, Phase phase) {
  // Goes through noEchoOn, so finalUnit switches to off just as on does.
  s.noEchoMode = noEchoOn(s) ? NoEchoMode::off : NoEchoMode::on;
  return messageScreenUp(phase) ? ToggleFeedback::beep : ToggleFeedback::none;
}

void toggleFindBookmark(Settings& s) {
  if (s.findBookmark == FindBookmark::none) return;
  s.findBookmark = s.findBookmark == FindBookmark::yes ? FindBookmark::no : FindBookmark::yes;
}

void clearSpecialSearch(Settings& s) { s.specialSearch = false; }

}  // namespace ms
