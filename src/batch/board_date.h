#pragma once
// The dates boards write in a message's header lines ("Date: 12-05-91 14:22",
// "Date : 05 Dec 91 14:22:10", "Posted: 1991-12-05"), read into a civil time, and
// the two forms an mbox writes them in.

#include <cstdint>
#include <ctime>
#include <optional>
#include <string>
#include <string_view>

namespace ms {

// A date and time as written, in no known time zone.
struct CivilTime {
  int year = 1970, month = 1, day = 1;  // month 1 to 12
  int hour = 0, minute = 0, second = 0;
  bool operator==(const CivilTime&) const = default;
};

// Which number of "05-12-91" is the month: boards in America wrote it first, most
// others the day.
enum class DateOrder { monthFirst, dayFirst };

// The order of the all-number dates in `text` (a capture's head): day first when more
// of them can only be read that way (a first number above 12) than the other way,
// dates joined by dots counted as day first; when that leaves it open, the order under
// which the dates lie closer one to the next (messages follow by days, not months).
DateOrder dateOrderIn(std::string_view text);

// The first date in `text` in one of the forms boards write, with its time: D-D-Y,
// D/D/Y, D.D.Y (order as `order` says unless a number above 12 tells it), Y-M-D,
// "5 Dec 91", "05-Dec-1991", "Dec 5, 1991", "Jul 14 15:44:57 1991", a weekday before
// any of them. Times as 14:22, 14:22:10, 2:22pm, after the date ("at 2:17 pm",
// "(14:22)") or just before it, blanks between ("1:01:44 PM  09/08/1995"); midnight
// when none is there. Two-digit years 70 to 99 are 19xx, 00 to 69 20xx; an hour is
// never a year. Nothing when no date there is a real one, or none has its year
// ("Sun Mar 23 11:44:57 Am").
std::optional<CivilTime> parseBoardDate(std::string_view text, DateOrder order);

// The time `text` begins with, blanks before it allowed ("14:22", "2:17 pm"), in the
// hour, minute and second of a CivilTime; nothing when it begins with none.
std::optional<CivilTime> parseBoardTime(std::string_view text);

// Universal time of a moment (a file's modification time).
CivilTime civilTimeOfUtc(std::time_t moment);

// "Tue, 02 Apr 1990 12:26:00 -0000": the Date header; `zone` as "+0000" or "-0000"
// (a time in a zone nobody knows).
std::string mailDate(const CivilTime& t, std::string_view zone);
void appendMailDate(std::string& out, const CivilTime& t, std::string_view zone);
// "Tue Apr  2 12:26:00 1990": the date of an mbox's From line.
std::string fromLineDate(const CivilTime& t);
void appendFromLineDate(std::string& out, const CivilTime& t);

}  // namespace ms
