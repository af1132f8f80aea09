#pragma once
// mailsift-scan --mbox: the qualifying messages as one mbox (mboxrd), each with a
// From line, the headers its first lines name, where it comes from, and its lines as
// UTF-8 text.

#include <optional>
#include <span>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "batch/batch_scan.h"
#include "batch/board_date.h"
#include "batch/message_headers.h"
#include "platform/cp437.h"
#include "text/text_file.h"

namespace ms {

// mboxrd: a line that is any number of '>' and then "From " gets one '>' more, so that
// a reader takes no body line for the start of a message and can undo the quoting.
std::string mboxrdQuoted(std::string_view line);

// UTF-8 text as a header's value: printable ASCII as it is, other text as RFC 2047
// encoded words (folded onto lines of their own). Never holds a CR or LF but in
// folding, which is LF and a blank.
std::string headerText(std::string_view utf8);

// The domain of an address no network gives: reserved, it reaches no one.
inline constexpr std::string_view kNoDomain = "mailsift.invalid";

// A name as a From or To header gives it: the name as a phrase, quoted or encoded when
// it must be, and an address of the name at `domain` ("Hank Ostrow
// <Hank.Ostrow@mailsift.invalid>").
std::string mailboxOfName(std::string_view utf8, std::string_view domain);

// The messages of one capture. `source` (its path's bytes) names it in
// X-Mailsift-Source; a message whose lines hold no date gets `fallback` (the
// capture's modification time, UTC).
class MboxWriter {
 public:
  MboxWriter(std::ostream& out, std::string_view source, const CivilTime& fallback, DateOrder order);
  // A writer of the same capture to `out`.
  MboxWriter(std::ostream& out, const MboxWriter& like);
  void write(const ShownUnit& unit);

 private:
  // The From line and the headers of the unit into head_: of its first lines as
  // glyphs, and of its origin line in `text`, its lines as written.
  void writeHead(const ShownUnit& unit, std::span<const std::string_view> first, std::string_view text);
  void writeHead(const ShownUnit& unit, const MessageHeaders& headers);
  std::ostream& out_;
  std::string sourceText_;  // the source's name as a header's text
  CivilTime fallback_;
  DateOrder order_;
  Cp437Writer put_;  // code page 437 as UTF-8
  // Kept from one message to the next, with their room.
  std::string line_;                // scratch: one line as glyphs
  std::string head_;                // the From line and the headers
  std::string room_;                // the message as it is written, by pointer: only grows
};

// The writer of the capture `path`, open in `file` at its start (and left there): the
// order of its dates as its first 64 KiB tell it, its modification time (standard
// input's: now) for the messages without a date.
MboxWriter mboxWriterFor(std::ostream& out, const std::string& path, TextFile& file);

}  // namespace ms
