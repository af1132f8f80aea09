#pragma once
// Who wrote a message, to whom, on what and when, as its first lines say it:
// "From: ...", "From    : ...", " Subj : ...", "Msg #12 of 40  Date: 12-05-91 14:22",
// "From: A   To: B" (two on one line).

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "batch/board_date.h"

namespace ms {

struct MessageHeaders {
  std::string from, to, subject;  // UTF-8, trimmed; empty: not given
  std::optional<CivilTime> date;
};

// How many first lines can hold the header lines.
inline constexpr size_t kHeaderLinesAtMost = 8;

// The headers of a message whose lines (UTF-8) are `lines`. The header lines are the
// first kHeaderLinesAtMost, up to the first empty line after one that holds a label.
// A label ("From", "To", "Subj", "Subject", "Re", "Date", "Posted", and the French
// and German words for them) ends in a colon, blanks allowed before it, and begins a
// line or follows two blanks. The date is the first one readable in a date label's
// text, else in the header lines.
MessageHeaders findMessageHeaders(std::span<const std::string> lines, DateOrder order);

}  // namespace ms
