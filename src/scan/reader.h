#pragma once
// The reading loop: a download file turned into message units in the fill slot of the
// MessageBuffer, each searched and, when it qualifies, handed to the message screen.
// Positions are 1-based and 64-bit; a unit that continues an overflowed message has a
// negative start.

#include <cstdint>
#include <string>
#include <string_view>

#include "config/configuration.h"
#include "scan/message_buffer.h"
#include "scan/name_search.h"
#include "scan/reading_hooks.h"
#include "state/settings.h"
#include "text/text_file.h"

namespace ms {

inline constexpr std::string_view kContinuedFromNotice =
    "***  Message OVERFLOW...continued from last message unit!";
inline constexpr std::string_view kContinuedInNotice =
    "***  Message OVERFLOW...continued in next message unit!";
inline constexpr std::string_view kEofMark = " {EOF}";
inline constexpr int kWrapColumn = 80;
inline constexpr int kEofMarkBelow = 73;  // " {EOF}" goes only on a line shorter than this

enum class OverflowState {
  normal = 0,
  continues = 1,           // the next unit continues the overflowed one from continuationStart
  continuesAtPosition = 2  // a re-read: the next unit continues from the read position
};

// Figures of one pass for the information line. 64-bit: a big file must not wrap them.
struct PassCounters {
  int64_t messagesProcessed = 0;
  int64_t namesFound = 0;
  int64_t lastLineEnds = 0;  // NoEcho off: units ended at the last-line marker
  // NoEcho off: units ended by a line that holds the first-line marker too, a first
  // line taken as a last one. The message it begins is lost, and it wants NoEcho.
  int64_t lastLinesThatBegin = 0;
};

// Counts a unit that `endLine` ended with NoEcho off, and whether that line is a first
// line too.
void noteLastLine(PassCounters& counters, std::string_view endLine, const Profile& profile);

struct Reader {
  // Where the unit in the fill slot begins; negative for a continuation; 0 until the
  // first unit of the file began.
  int64_t messageStart = 0;
  // Where the message of that unit begins: messageStart itself, or for a continuation
  // the start of the message it continues (what a bookmark keeps).
  int64_t wholeMessageStart = 0;
  // Where the message's first line begins: the line that holds the first-line marker,
  // after any CR and LF it begins with. messageStart is where the scan for it resumed,
  // text skipped before it included. A continuation keeps its message's.
  int64_t firstLineStart = 0;
  // Ends a unit when a line begins with it: the first-line marker while NoEcho is on,
  // the last-line marker while it is off (setEndMarker). endMarkerLength is its size.
  std::string endMarker;
  // NoEcho: the line that ended the previous unit, line 1 of the next, and where it
  // begins in the file (kept exactly rather than worked out from its length).
  std::string carryLine;
  int64_t carryLineStart = 0;
  bool rescanForStart = false;  // the next unit is found by scanning for a first line
  bool atEnd = false;
  OverflowState overflowState = OverflowState::normal;
  int64_t continuationStart = 0;  // negated position where the continued text begins
  bool continuationPreset = false;
  int64_t overflowCount = 0;
  int64_t unitHitCount = 0;  // hits of the unit being prepared
  std::string repairText;    // scratch of the line repair, kept for its capacity
  // The character set the file is read in (never detect: decided at its opening), and
  // the originals of the cells of the line read last and of carryLine.
  TextEncoding encoding = TextEncoding::cp437;
  std::u32string lineOriginals;
  std::u32string carryOriginals;
};

// How the lines of a unit are read: walked where they lie in the file's block where
// the walk can vouch for the result (the line-by-line path otherwise), or every unit
// line by line, which tests hold the walk against.
enum class UnitReading { inBlock, lineByLine };

// Everything the loop reads and changes. The hot keys (through the hooks) may change
// the settings, the reader's flags and the file position between two steps; the
// loop takes the new values from its next step on.
struct ReadingContext {
  TextFile& file;
  MessageBuffer& buffer;
  Reader& reader;
  PassCounters& counters;
  Settings& settings;  // noEchoMode takes its transient value at the true end
  const Profile& profile;
  const SearchWords& words;
  ReadingHooks& hooks;
  UnitReading unitReading = UnitReading::inBlock;
};

enum class ReadingEnd { endOfFile, passLeft };

// Thrown from a hook inside a read (a long line, the wait at the end of a file still
// written) when a key gives up the unit: the loop takes `request` as if polled.
struct LeftInLine {
  PassRequest request;
};

// Runs until the file is exhausted, or until the keys ask to leave the pass; a re-read
// asked on the way starts the loop over from the repositioned file. The caller has set
// `phase` to reading; the loop clears atEnd first.
ReadingEnd readingLoop(ReadingContext& ctx);

// endMarker for the NoEcho mode in force: the first-line marker while it is on, the
// last-line marker while it is off.
void setEndMarker(Reader& reader, const Settings& settings, const Profile& profile);

// The length of the end marker.
inline int endMarkerLength(const Reader& r) { return static_cast<int>(r.endMarker.size()); }

}  // namespace ms
