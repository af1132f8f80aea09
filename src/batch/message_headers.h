#pragma once
// Who wrote a message, to whom, on what and when, as its first lines say it:
// "From: ...", "From    : ...", " Subj : ...", "Msg #12 of 40  Date: 12-05-91 14:22",
// "From: A   To: B" (two on one line), "[Subj] ...", ">From : ...".

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "batch/board_date.h"
#include "batch/origin_address.h"
#include "text/text_file.h"

namespace ms {

// Where a header's text begins: its line (1-based; 0 when it is not given) and byte.
struct HeaderAt {
  size_t line = 0, byte = 0;
};

struct MessageHeaders {
  std::string from, to, subject;  // UTF-8, trimmed; empty: not given
  HeaderAt fromAt, toAt, subjectAt;
  std::optional<CivilTime> date;  // none when no date is written, or none with its year
  std::string dateAsWritten;      // the date label's text, read or not; empty: no label
  std::optional<NetworkAddress> origin;  // the sender's, from the origin line
};

// How many first lines can hold the header lines.
inline constexpr size_t kHeaderLinesAtMost = 8;

// The headers of a message whose lines (UTF-8) are `lines`. The header lines are the
// first kHeaderLinesAtMost, up to the first empty line after one that holds a label.
// A label ("From", "Name", "To", "Subj", "Subject", "Re", "Date", "Posted", "Time",
// and the French and German words for them) ends in a colon, blanks allowed before
// it, or is written in brackets with or without one ("[From]", "[Subj]:"); it begins
// a line (after blanks and any '>', as in ">From :") or follows two blanks. The date
// is the first one readable in a date label's text, else (no date label) in the
// header lines; a date written without its year gives none (see dateAsWritten). A
// date label that holds a time alone ("Time: 12:26") gives the date its time. The
// origin is read from the message's last origin line, wherever it is.
MessageHeaders findMessageHeaders(std::span<const std::string> lines, DateOrder order);
// The same without the origin, of the first lines alone (no more than
// kHeaderLinesAtMost are read): what a message's header lines give.
MessageHeaders headersOfFirstLines(std::span<const std::string_view> lines, DateOrder order);

// The order of the dates of the capture open in `file` (dateOrderIn), as its first
// 64 KiB tell it; the file is left at its start.
DateOrder dateOrderOfCapture(TextFile& file);

}  // namespace ms
