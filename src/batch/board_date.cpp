/*
 * Finds dates and times in loosely written text and writes them in two mail forms. parseBoardDate
 * offers the start of each word to dateAt, which tries three forms of date and accepts one only if
 * it exists in the calendar. Attempts run on copies of a Cursor, so a failed one leaves no trace.
 * dateOrderIn judges from a longer text whether 5/12/91 means December or May, which is the order
 * parseBoardDate has to be given. The writers fill a local buffer through put functions that
 * return the new end.
 */
#include "batch/board_date.h"

#include <algorithm>
#include <array>
#include <cstdio>

namespace ms {
namespace {

// Lower case, because Cursor::word lower-cases what it reads. The index plus one is the month's
// number.
constexpr std::array<const char*, 12> kMonths = {"january", "february", "march",     "april",   "may",      "june",
                                                 "july",    "august",   "september", "october", "november", "december"};
constexpr std::array<const char*, 7> kWeekdays = {"sunday",   "monday", "tuesday", "wednesday",
                                                  "thursday", "friday", "saturday"};

bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool isAlnum(char c) { return isDigit(c) || isLetter(c); }
bool isDateSeparator(char c) { return c == '-' || c == '/' || c == '.'; }

// Reads text from a position on, one piece at a time; a failed read leaves it where it was.
class Cursor {
 public:
  Cursor(std::string_view text, size_t at) : text_(text), at_(at) {}
  size_t at() const { return at_; }
  // Past the end this gives '\0', which is no digit, letter, blank or separator, so the loops that
  // peek stop there without a bounds check.
  char peek(size_t ahead = 0) const { return at_ + ahead < text_.size() ? text_[at_ + ahead] : '\0'; }
  bool take(char c) {
    if (peek() != c) return false;
    ++at_;
    return true;
  }
  void skipBlanks() {
    while (peek() == ' ' || peek() == '\t') ++at_;
  }
  // Digits, from `least` to `most` of them, and not one more.
  std::optional<int> number(size_t least, size_t most, size_t* digits = nullptr) {
    // Counts ahead with `n` and moves `at_` only on success. With `most` 2, "123" fails as a whole
    // instead of giving 12. Callers ask for four digits at most, so `value` cannot overflow.
    size_t n = 0;
    int value = 0;
    while (n < most && isDigit(peek(n))) value = value * 10 + (peek(n++) - '0');
    if (n < least || isDigit(peek(n))) return std::nullopt;
    at_ += n;
    if (digits) *digits = n;
    return value;
  }
  // A word of ASCII letters, lower-cased.
  std::string word() {
    // Setting bit 0x20 turns 'D' into 'd' and leaves 'd' alone. The word is consumed whether or
    // not the caller knows it, so a caller that may want to go back reads from a copy.
    std::string w;
    while (isLetter(peek())) w += char(text_[at_++] | 0x20);
    return w;
  }

 private:
  std::string_view text_;
  size_t at_;
};

// The number of the month a word names ("Dec", "December", "Sept"), or 0.
int monthNamed(const std::string& w) {
  // The word must be the beginning of a month's name: "mar" gives 3, "may" 5, "sept" 9. Without
  // the minimum length, "ma" would give March and an empty word January.
  if (w.size() < 3) return 0;
  for (size_t m = 0; m < kMonths.size(); ++m)
    if (std::string_view(kMonths[m]).starts_with(w)) return int(m) + 1;
  return 0;
}

bool isWeekday(const std::string& w) {
  // Same rule as for months: "tues" counts, "tu" does not.
  if (w.size() < 3) return false;
  for (const char* d : kWeekdays)
    if (std::string_view(d).starts_with(w)) return true;
  return false;
}

// Two digits turn over at 70: 69 gives 2069, 70 gives 1970, 91 gives 1991. Four digits stay as
// they are.
int fullYear(int year, size_t digits) { return digits == 2 ? (year < 70 ? 2000 + year : 1900 + year) : year; }

bool isLeap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int daysIn(int year, int month) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && isLeap(year) ? 29 : kDays[month - 1];
}

bool realDate(const CivilTime& t) {
  // The month is checked before daysIn is called, which uses it as an index into its table. The &&
  // keeps that order.
  return t.year >= 1900 && t.year <= 2999 && t.month >= 1 && t.month <= 12 && t.day >= 1 &&
         t.day <= daysIn(t.year, t.month);
}

// A year that ends the date: two or four digits, nothing glued after them.
bool readYear(Cursor& c, CivilTime& t) {
  // Works on a copy, so `c` and `t` change only when a year was read.
  Cursor at = c;
  size_t digits = 0;
  const std::optional<int> y = at.number(2, 4, &digits);
  // "14 15:44:57": the hour of a time, not a year.
  if (!y || digits == 3 || isLetter(at.peek()) || at.peek() == ':') return false;
  t.year = fullYear(*y, digits);
  c = at;
  return true;
}

// A time: 14:22, 14:22:10, 2:22pm, 2:22 PM. Read into `t`, the cursor moved past it;
// false, and both left as they were, when no real time is there.
bool readTime(Cursor& c, CivilTime& t) {
  Cursor at = c;
  const std::optional<int> hour = at.number(1, 2);
  if (!hour || !at.take(':')) return false;
  const std::optional<int> minute = at.number(2, 2);
  if (!minute) return false;
  int second = 0;
  // The colon belongs to the time only if a digit follows. After that two digits are required:
  // "14:22:1" is refused altogether, not read as 14:22.
  if (at.peek() == ':' && isDigit(at.peek(1))) {
    at.take(':');
    const std::optional<int> s = at.number(2, 2);
    if (!s) return false;
    second = *s;
  }
  int h = *hour;
  // Looks past the blanks for am or pm on a second copy. If neither is there, `at` still stands
  // right after the digits and the word read is not lost.
  Cursor after = at;
  after.skipBlanks();
  const std::string half = after.word();
  if (half == "am" || half == "pm") {
    if (h < 1 || h > 12) return false;
    // The remainder makes 12 into 0 before the afternoon is added: 12 am is 0, 12 pm is 12, 2 pm
    // is 14.
    h = h % 12 + (half == "pm" ? 12 : 0);
    at = after;
  } else if (isLetter(at.peek())) {
    return false;  // letters glued on: no time
  }
  if (h > 23 || *minute > 59 || second > 59) return false;
  t.hour = h, t.minute = *minute, t.second = second;
  c = at;
  return true;
}

// The time after a date: "14:22", ", 14:22", "(14:22)", "at 2:17 pm". False when none
// is there.
bool readTimeAfter(Cursor c, CivilTime& t) {
  // The cursor is passed by value, so a comma or bracket taken here stays in place for the caller
  // even when no time follows.
  c.take(',');
  c.skipBlanks();
  c.take('(');
  Cursor at = c;
  // "at" counts only with a blank after it. Otherwise `c` stays before the word and readTime
  // decides.
  if (at.word() == "at" && (at.peek() == ' ' || at.peek() == '\t')) {
    at.skipBlanks();
    c = at;
  }
  return readTime(c, t);
}

// D-D-Y, D/D/Y, D.D.Y or Y-M-D.
bool allNumbers(Cursor& c, DateOrder order, CivilTime& t) {
  size_t digits = 0;
  const std::optional<int> first = c.number(1, 4, &digits);
  const char separator = c.peek();
  // The separator found here is asked for again after the second number, so "5/12-91" is no date.
  // Three digits fit neither a year nor a day.
  if (!first || digits == 3 || !isDateSeparator(separator) || !c.take(separator)) return false;
  // Four digits in front are a year, and month and day then follow whatever `order` says.
  if (digits == 4) {
    const std::optional<int> month = c.number(1, 2);
    if (!month || !c.take(separator)) return false;
    const std::optional<int> day = c.number(1, 2);
    if (!day || isLetter(c.peek())) return false;
    t.year = *first, t.month = *month, t.day = *day;
    return true;
  }
  const std::optional<int> second = c.number(1, 2);
  if (!second || !c.take(separator) || !readYear(c, t)) return false;
  // A number above 12 can only be the day and outweighs the rest: 25/12/91 is day first, 12/25/91
  // month first. If both could be months, a dot means day first, and otherwise `order` decides.
  // 13/13/91 comes out as month 13, which realDate turns down in dateAt.
  const bool dayFirst = *first > 12 || (*second <= 12 && (separator == '.' || order == DateOrder::dayFirst));
  t.day = dayFirst ? *first : *second;
  t.month = dayFirst ? *second : *first;
  return true;
}

// "5 Dec 91", "05-Dec-1991", "5. December 1991".
bool dayThenMonthName(Cursor& c, CivilTime& t) {
  const std::optional<int> day = c.number(1, 2);
  if (!day) return false;
  c.take('.');
  // One hyphen or any run of blanks, even none, may stand between the parts, so "5Dec91" is read
  // too.
  if (!c.take('-')) c.skipBlanks();
  const int month = monthNamed(c.word());
  if (month == 0) return false;
  c.take('.');
  if (!c.take('-')) c.skipBlanks();
  t.day = *day, t.month = month;
  return readYear(c, t);
}

// "Dec 5, 1991", "Dec 05 91", "Jul 14 15:44:57 1991" (`timed` then set).
bool monthNameThenDay(Cursor& c, CivilTime& t, bool& timed) {
  const int month = monthNamed(c.word());
  if (month == 0) return false;
  c.take('.');
  c.skipBlanks();
  const std::optional<int> day = c.number(1, 2);
  if (!day) return false;
  c.take(',');
  c.skipBlanks();
  t.day = *day, t.month = month;
  if (readYear(c, t)) return true;
  // "Jul 14 15:44:57 1991": the time between the day and the year.
  Cursor afterTime = c;
  // The time and the year after it are read into copies, so a time without a year leaves `t` and
  // `c` as they were.
  CivilTime withTime = t;
  if (!readTime(afterTime, withTime)) return false;
  afterTime.skipBlanks();
  if (!readYear(afterTime, withTime)) return false;
  c = afterTime, t = withTime;
  // Sets `timed` and returns true in one go. dateAt then looks for no second time behind the year.
  return timed = true;
}

// The date at `at`, with the time after it; `timed` says whether one was there.
std::optional<CivilTime> dateAt(std::string_view text, size_t at, DateOrder order, bool& timed) {
  Cursor c(text, at);
  if (isLetter(c.peek())) {
    // A copy reads the first word, and `c` moves on only if it was a weekday. In "Dec 5, 1991" the
    // month is thus still there for the forms below.
    Cursor w = c;
    if (isWeekday(w.word())) {
      w.take(',');
      w.take('.');
      w.skipBlanks();
      c = w;
    }
  }
  for (int form = 0; form < 3; ++form) {
    // Fresh for each form, so that what a failed form has read or stored does not reach the next.
    Cursor tried = c;
    CivilTime t;
    const bool read = form == 0 ? allNumbers(tried, order, t)
                      : form == 1 ? dayThenMonthName(tried, t)
                                  : monthNameThenDay(tried, t, timed);
    // Nothing glued on: "1.2.17" of an address is no date.
    if (read && !(isDateSeparator(tried.peek()) && isDigit(tried.peek(1))) && realDate(t)) {
      if (!timed) timed = readTimeAfter(tried, t);
      return t;
    }
  }
  return std::nullopt;
}

// Days since 1 January 1970, negative before it. Years are counted from March, which puts the leap
// day last, and grouped in spans of 400 years with 146097 days. For 1970-01-01 the year becomes
// 1969, era 4, yoe 369, doy 306 and doe 135080; 584388 + 135080 - 719468 is 0.
int64_t daysFromCivil(int y, int m, int d) {
  y -= m <= 2;
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const int64_t yoe = y - era * 400;
  const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

const char* weekdayAbbreviation(const CivilTime& t) {
  static constexpr const char* kShort[] = {"Thu", "Fri", "Sat", "Sun", "Mon", "Tue", "Wed"};
  const int64_t days = daysFromCivil(t.year, t.month, t.day);
  // Day 0 was a Thursday, so the table starts there. Adding 7 keeps the index from going negative:
  // day -1 gives 6, Wednesday.
  return kShort[((days % 7) + 7) % 7];
}

const char* monthAbbreviation(const CivilTime& t) {
  static constexpr const char* kShort[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                           "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  return kShort[t.month - 1];
}

}  // namespace

DateOrder dateOrderIn(std::string_view text) {
  int dayFirst = 0, monthFirst = 0;
  // Days from one date to the next, read either way: a capture's messages follow one
  // another by days, not by months.
  int64_t stepsDayFirst = 0, stepsMonthFirst = 0;
  std::optional<int64_t> lastDayFirst, lastMonthFirst;
  for (size_t i = 0; i < text.size(); ++i) {
    // Starts only at a number with no letter, digit or separator before it, so 5/12/91 is looked
    // at once and not again from its 12.
    if (!isDigit(text[i]) || (i > 0 && (isAlnum(text[i - 1]) || isDateSeparator(text[i - 1])))) continue;
    Cursor c(text, i);
    const std::optional<int> first = c.number(1, 2);
    const char separator = c.peek();
    if (!first || !isDateSeparator(separator) || !c.take(separator)) continue;
    const std::optional<int> second = c.number(1, 2);
    CivilTime year;
    if (!second || !c.take(separator) || !readYear(c, year)) continue;
    const CivilTime asDayFirst{year.year, *second, *first}, asMonthFirst{year.year, *first, *second};
    const bool dayFirstReal = realDate(asDayFirst), monthFirstReal = realDate(asMonthFirst);
    // A date that is real in one reading alone votes for that reading, as 25/12/91 does for day
    // first. A dotted date votes day first.
    if (separator == '.' || (dayFirstReal && !monthFirstReal)) ++dayFirst;
    else if (monthFirstReal && !dayFirstReal) ++monthFirst;
    else if (dayFirstReal && monthFirstReal) {
      const int64_t d = daysFromCivil(year.year, *second, *first), m = daysFromCivil(year.year, *first, *second);
      // Dates real in both readings add their distance from the one before. 5/12/91 followed by
      // 6/12/91 is 1 day apart read day first, but 31 days (12 May to 12 June) read month first.
      if (lastDayFirst) stepsDayFirst += d > *lastDayFirst ? d - *lastDayFirst : *lastDayFirst - d;
      if (lastMonthFirst) stepsMonthFirst += m > *lastMonthFirst ? m - *lastMonthFirst : *lastMonthFirst - m;
      lastDayFirst = d, lastMonthFirst = m;
    }
  }
  // The votes come first and the distances only settle a tie. If those are equal too, as with no
  // date or a single ambiguous one, the answer is month first.
  if (dayFirst != monthFirst) return dayFirst > monthFirst ? DateOrder::dayFirst : DateOrder::monthFirst;
  return stepsDayFirst < stepsMonthFirst ? DateOrder::dayFirst : DateOrder::monthFirst;
}

std::optional<CivilTime> parseBoardDate(std::string_view text, DateOrder order) {
  // A time with only blanks between it and the date is the date's: "8:09 pm  Sat Nov 11, 1989".
  std::optional<CivilTime> timeBefore;
  size_t timeEnd = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if (!isAlnum(text[i])) continue;
    // Skips places inside a word, a date or a time. Without the colon, the 22 of 14:22 would be
    // tried as the start of a date.
    if (i > 0 && (isAlnum(text[i - 1]) || isDateSeparator(text[i - 1]) || text[i - 1] == ':')) continue;
    bool timed = false;
    if (std::optional<CivilTime> t = dateAt(text, i, order, timed)) {
      // A time written with the date wins over an earlier one. In the example above, 20:09 is
      // remembered with `timeEnd` 7, and only two blanks lie between it and "Sat", so the date
      // takes it.
      if (!timed && timeBefore && text.substr(timeEnd, i - timeEnd).find_first_not_of(" \t") == std::string_view::npos)
        t->hour = timeBefore->hour, t->minute = timeBefore->minute, t->second = timeBefore->second;
      return t;
    }
    Cursor c(text, i);
    CivilTime time;
    // A later time replaces an earlier one, since only the nearest can stand directly before the
    // date.
    if (readTime(c, time)) timeBefore = time, timeEnd = c.at();
  }
  return std::nullopt;
}

std::optional<CivilTime> parseBoardTime(std::string_view text) {
  Cursor c(text, 0);
  // Only blanks may come before the time. The date fields of the result keep their initial values.
  c.skipBlanks();
  CivilTime t;
  if (!readTime(c, t)) return std::nullopt;
  return t;
}

CivilTime civilTimeOfUtc(std::time_t moment) {
  std::tm parts{};
  gmtime_r(&moment, &parts);
  // tm_year counts from 1900 and tm_mon from 0, hence the two additions.
  return {parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday, parts.tm_hour, parts.tm_min, parts.tm_sec};
}

namespace {

// Two digits, or a blank and one digit when `blank` and the number is below ten.
char* putTwoDigits(char* out, int n, bool blank = false) {
  // 5 becomes "05", or " 5" with `blank`. Only the last two digits are written, so a longer number
  // would lose its front.
  out[0] = n < 10 && blank ? ' ' : char('0' + n / 10 % 10);
  out[1] = char('0' + n % 10);
  return out + 2;
}

char* putClock(char* out, const CivilTime& t) {
  out = putTwoDigits(out, t.hour);
  *out++ = ':';
  out = putTwoDigits(out, t.minute);
  *out++ = ':';
  return putTwoDigits(out, t.second);
}

// Four digits at least (a file's time may lie past the year 9999).
char* putYear(char* out, int year) {
  // Sixteen bytes hold any 32-bit int with its sign and the closing zero. The count returned
  // leaves that zero out, so the next piece overwrites it.
  if (year < 0 || year > 9999) return out + std::snprintf(out, 16, "%04d", year);
  return putTwoDigits(putTwoDigits(out, year / 100), year % 100);
}

// Copies exactly three characters, which suits the abbreviations from the two tables above.
char* putWord(char* out, const char* word) { return std::copy_n(word, 3, out); }

}  // namespace

void appendMailDate(std::string& out, const CivilTime& t, std::string_view zone) {
  // "Thu, 05 Dec 1991 14:22:10 " takes 26 characters, and even the longest year fits with room to
  // spare.
  char text[64];
  char* end = putWord(text, weekdayAbbreviation(t));
  *end++ = ',';
  *end++ = ' ';
  end = putTwoDigits(end, t.day);
  *end++ = ' ';
  end = putWord(end, monthAbbreviation(t));
  *end++ = ' ';
  end = putYear(end, t.year);
  *end++ = ' ';
  end = putClock(end, t);
  *end++ = ' ';
  out.append(text, size_t(end - text));
  // Appended directly and not through `text`, because its length is up to the caller.
  out.append(zone);
}

void appendFromLineDate(std::string& out, const CivilTime& t) {
  char text[64];
  char* end = putWord(text, weekdayAbbreviation(t));
  *end++ = ' ';
  end = putWord(end, monthAbbreviation(t));
  *end++ = ' ';
  // Here the day is padded with a blank and the year comes last, without a zone: "Thu Dec  5
  // 14:22:10 1991".
  end = putTwoDigits(end, t.day, true);
  *end++ = ' ';
  end = putClock(end, t);
  *end++ = ' ';
  end = putYear(end, t.year);
  out.append(text, size_t(end - text));
}

std::string mailDate(const CivilTime& t, std::string_view zone) {
  std::string out;
  appendMailDate(out, t, zone);
  return out;
}

std::string fromLineDate(const CivilTime& t) {
  std::string out;
  appendFromLineDate(out, t);
  return out;
}

}  // namespace ms
