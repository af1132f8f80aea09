#pragma once
// The music macro notation of the tunes. The state (octave, length, tempo,
// articulation, foreground or background) carries over from one tune to the next for
// the whole run, so what a tune sounds like depends on the tunes before it.

#include <string_view>
#include <vector>

#include "console/sound.h"

namespace ms {

struct TuneState {
  int octave = 4;
  int length = 4;  // default note length: a 1/length note
  int tempo = 120;  // quarter notes a minute
  double articulation = 7.0 / 8.0;  // share of a note's length that sounds
  bool background = false;
  bool operator==(const TuneState&) const = default;
};

struct ParsedTune {
  std::vector<Note> notes;
  bool background = false;
};

// Parses `tune` from `state` and leaves `state` as the tune leaves it.
ParsedTune parseTune(TuneState& state, std::string_view tune);

namespace tunes {
constexpr std::string_view scanTickTune = "MB o3 F";
constexpr std::string_view lastMessageTune = "MB o2 F C >F";
constexpr std::string_view foundTune = "MB C <F A C >F";
constexpr std::string_view deleteWarningTune = "MB L16 MS T160 o3 F <B >F <B";
constexpr std::string_view soundOnTune = "MB T100 L16 MS o2 F >C. <A32. F8 T160 o3";
constexpr std::string_view alertTune = "MB L16 MS T160 o2 F N0 <B4";
constexpr std::string_view exitQuestionTune = "MB o2 F >C <F >C";
constexpr std::string_view farewellTune = "MF o3 F C F C <F N0";
}  // namespace tunes

}  // namespace ms
