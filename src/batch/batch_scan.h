#pragma once
// A reading pass without a screen: the reading loop over one download file with hooks
// that ask for every next message at once. mailsift-scan runs on it, and its figures
// are those an interactive pass shows.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "state/settings.h"
#include "config/configuration.h"
#include "scan/message_buffer.h"
#include "scan/name_search.h"
#include "scan/reader.h"

namespace ms {

// A unit the message screen would show, as it would show it.
struct ShownUnit {
  int64_t messageStart = 0;  // negative: continues an overflowed message
  int64_t firstLineStart = 0;  // of the message's first line (Reader::firstLineStart)
  const Slot& slot;
  int lineCount = 0;  // lines 1 to lineCount of slot.lines
  const CellAlphabet& alphabet;  // the file's: what its cells stand for, for its own bytes
  int64_t number = 0;  // its place among the units of the file, as the information line counts them
};

// Line i of a unit as its cells, wherever they lie (see Slot::linesInPlace).
inline LineInPlace shownLine(const ShownUnit& unit, int i) {
  if (unit.slot.linesInPlace && i >= 2) return unit.slot.inPlace[size_t(i)];
  return {unit.slot.lines[size_t(i)], false};
}

// Where a sink reads the lines of the units shown: in slot.lines, or through shownLine
// (the lines of a unit walked in the block are then left there).
enum class ShownLines { copied, inPlace };

struct BatchPass {
  PassCounters counters;
  int64_t overflowCount = 0;
};

using ShownUnitSink = std::function<void(const ShownUnit&)>;
// Called now and then with the read position and the file length.
using ProgressSink = std::function<void(int64_t position, int64_t length)>;

// The encoding a pass reads in by `settings` (decided already: detect reads as CP437).
TextEncoding passEncoding(const Settings& settings);

// `profile` with its markers as the lines of a pass in `settings` hold them.
Profile profileForPass(const Profile& profile, const Settings& settings);

// What a pass starts from: a fresh buffer in the alphabet of the settings' encoding,
// and a reader with the end marker for the NoEcho mode in `settings`, its encoding,
// and the scan for a first line when NoEcho is on. `profile` holds its markers as the
// lines do (profileInCells).
struct FreshPass {
  std::unique_ptr<MessageBuffer> buffer = std::make_unique<MessageBuffer>();
  Reader reader;
  PassCounters counters;
  FreshPass(const Profile& profile, const Settings& settings);
};

// One pass over the open file, as from the start of a pass: a fresh buffer, the end
// marker for the NoEcho mode in `settings`, and the scan for a first line when NoEcho
// is on. `settings` may end with a changed noEchoMode, as after an interactive pass.
// The file is read in settings.textEncoding, decided already (detect reads as CP437);
// `profile` holds its markers as the lines do (profileInCells).
BatchPass scanDownloadFile(TextFile& file, const Profile& profile, Settings& settings,
                           const SearchWords& words, const ShownUnitSink& shown,
                           const ProgressSink& progress = {}, UnitReading unitReading = UnitReading::inBlock,
                           ShownLines shownLines = ShownLines::copied);

}  // namespace ms
