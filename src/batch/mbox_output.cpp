#include "batch/mbox_output.h"

#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cstring>
#include <ctime>
#include <span>
#include <vector>

#include "batch/scan_output.h"
#include "platform/cp437.h"
#include "platform/unicode_text.h"
#include "platform/utf8.h"
#include "scan/line_wrapping.h"

namespace ms {
namespace {

constexpr std::string_view kBase64 = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
// The UTF-8 bytes of one encoded word at most: 52 characters of base64, a word of 64.
constexpr size_t kEncodedWordBytes = 39;

std::string base64(std::string_view bytes) {
  std::string out;
  for (size_t i = 0; i < bytes.size(); i += 3) {
    const size_t n = std::min<size_t>(3, bytes.size() - i);
    uint32_t v = 0;
    // Missing bytes count as zero and their places become '=': the single byte "A" (0x41) gives v
    // = 0x410000 and "QQ==".
    for (size_t k = 0; k < 3; ++k) v = v << 8 | (k < n ? uint8_t(bytes[i + k]) : 0);
    for (size_t k = 0; k < 4; ++k) out += k <= n ? kBase64[(v >> (18 - 6 * k)) & 63] : '=';
  }
  return out;
}

// What a byte of a header's text is: not printable ASCII (beyond ASCII too), one of
// the specials that a phrase must quote, beyond ASCII.
enum : uint8_t { kNotPrintable = 1, kSpecial = 2, kBeyondAscii = 4 };

constexpr std::array<uint8_t, 256> kByteKinds = [] {
  std::array<uint8_t, 256> kinds{};
  for (int c = 0; c < 256; ++c) {
    if (c < 0x20 || c > 0x7E) kinds[size_t(c)] |= kNotPrintable;
    if (c >= 0x80) kinds[size_t(c)] |= kBeyondAscii;
  }
  for (const char c : std::string_view("()<>[]:;@\\,.\"")) kinds[uint8_t(c)] |= kSpecial;
  return kinds;
}();

// The kinds of the bytes of `text`, together.
unsigned kindsOf(std::string_view text) {
  unsigned kinds = 0;
  for (const char c : text) kinds |= kByteKinds[uint8_t(c)];
  return kinds;
}

// Printable ASCII that a header may carry as it stands: bytes of `kinds`.
bool headerSafeAscii(std::string_view text, unsigned kinds) {
  return !(kinds & kNotPrintable) && text.find("=?") == std::string_view::npos;  // would read as an encoded word
}

// Well-formed UTF-8 with no control character: what an encoded word may carry.
std::string cleanText(std::string_view utf8) {
  std::string out;
  for (const char32_t c : utf8Characters(utf8)) appendUtf8(out, c < 0x20 || (c >= 0x7F && c < 0xA0) ? U' ' : c);
  return out;
}

std::string encodedWords(std::string_view utf8) {
  const std::string text = cleanText(utf8);
  std::string out;
  size_t at = 0;
  while (at < text.size()) {
    size_t end = at;
    // The word grows by whole characters, so none is split between two words: 50 characters of two
    // bytes go out as 38, 38 and 24 bytes. The loop advances only over characters
    // nextUtf8Character accepts, which is why the text is cleaned first.
    for (;;) {
      size_t next = end;
      if (next >= text.size() || !nextUtf8Character(text, next) || next - at > kEncodedWordBytes) break;
      end = next;
    }
    // Readers drop the white space between neighbouring encoded words, so the fold adds no blank
    // to the text.
    if (!out.empty()) out += "\n ";
    out += "=?utf-8?b?" + base64(std::string_view(text).substr(at, end - at)) + "?=";
    at = end;
  }
  return out;
}

std::string quoted(std::string_view name) {
  std::string out = "\"";
  for (const char c : name) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out + "\"";
}

// Appends a name as the part of an address before its '@': its ASCII letters and
// digits (a letter's accents dropped, "ß" as "ss"), each run of anything else one dot,
// at most the 64 characters an address allows; "unknown" where no such letter is left
// (a name in Cyrillic).
bool addressCharacter(char32_t c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
}

void appendLocalPart(std::string& out, std::string_view utf8, bool ascii) {
  if (ascii) {
    char part[64];
    size_t n = 0;
    bool gap = false;
    for (const char c : utf8) {
      if (!addressCharacter(c)) {
        gap = true;
        continue;
      }
      const size_t dot = gap && n > 0 ? 1 : 0;
      if (n + dot + 1 > sizeof part) break;
      if (dot) part[n++] = '.';
      gap = false;
      part[n++] = c;
    }
    out.append(n == 0 ? std::string_view("unknown") : std::string_view(part, n));
    return;
  }
  thread_local std::u32string decomposed;  // the accents apart from their letters
  decomposed.clear();
  for (const char32_t c : utf8Characters(utf8)) decomposed += c;
  decomposed = canonicalForm(decomposed, false);
  const size_t start = out.size();
  bool gap = false;
  for (const char32_t c : decomposed) {
    const bool kept = addressCharacter(c) || c == U'\u00DF';
    if (!kept) {
      gap = gap || c < 0x300 || !isCombiningMark(c);  // the marks begin at U+0300
      continue;
    }
    const size_t dot = gap && out.size() > start ? 1 : 0;
    if (out.size() - start + dot + (c == U'\u00DF' ? 2 : 1) > 64) break;
    if (dot) out += '.';
    gap = false;
    if (c == U'\u00DF') out += "ss";
    else out += char(c);
  }
  if (out.size() == start) out += "unknown";
}

void appendHeaderText(std::string& out, std::string_view utf8) {
  if (headerSafeAscii(utf8, kindsOf(utf8))) out.append(utf8);
  else out += encodedWords(utf8);
}

void appendMailbox(std::string& out, std::string_view utf8, std::string_view domain) {
  const unsigned kinds = kindsOf(utf8);
  if (!headerSafeAscii(utf8, kinds)) out += encodedWords(utf8);
  else if (kinds & kSpecial) out += quoted(utf8);
  else out.append(utf8);
  out += " <";
  appendLocalPart(out, utf8, !(kinds & kBeyondAscii));
  out += '@';
  out.append(domain);
  out += '>';
}

void startHeader(std::string& out, std::string_view name) {
  out.append(name);
  out += ": ";
}

// Appends the line, mboxrd-quoted.
void appendQuoted(std::string& out, std::string_view line) {
  const size_t quotes = line.find_first_not_of('>');
  if (quotes != std::string_view::npos && line.substr(quotes).starts_with("From ")) out += '>';
  out.append(line);
}

// The line written at [line, end) mboxrd-quoted in place (the room holds a byte more),
// with its LF; returns its new end.
char* quotedInPlace(char* line, char* end) {
  if (line == end || (*line != '>' && *line != 'F')) {
    *end = '\n';
    return end + 1;
  }
  const char* text = line;
  while (text < end && *text == '>') ++text;
  if (end - text >= 5 && std::memcmp(text, "From ", 5) == 0) {
    std::memmove(line + 1, line, size_t(end - line));
    *line = '>';
    ++end;
  }
  *end = '\n';
  return end + 1;
}

}  // namespace

std::string mboxrdQuoted(std::string_view line) {
  std::string out;
  appendQuoted(out, line);
  return out;
}

std::string headerText(std::string_view utf8) {
  std::string out;
  appendHeaderText(out, utf8);
  return out;
}

std::string mailboxOfName(std::string_view utf8, std::string_view domain) {
  std::string out;
  appendMailbox(out, utf8, domain);
  return out;
}

MboxWriter::MboxWriter(std::ostream& out, std::string_view source, const CivilTime& fallback, DateOrder order)
    : out_(out), sourceText_(headerText(source)), fallback_(fallback), order_(order), put_(cp437Writer()) {}

MboxWriter::MboxWriter(std::ostream& out, const MboxWriter& like)
    : out_(out), sourceText_(like.sourceText_), fallback_(like.fallback_), order_(like.order_), put_(like.put_) {}

void MboxWriter::writeHead(const ShownUnit& unit, std::span<const std::string_view> first, std::string_view text) {
  // A continuation's lines begin with the notice, not with header lines.
  MessageHeaders headers = headersOfFirstLines(first, order_);
  headers.origin = originAddressIn(text);
  writeHead(unit, headers);
}

void MboxWriter::writeHead(const ShownUnit& unit, const MessageHeaders& headers) {
  const CivilTime when = headers.date.value_or(fallback_);
  std::string& text = head_;
  text.clear();
  text += "From mailsift-scan ";
  appendFromLineDate(text, when);
  text += '\n';
  if (!headers.from.empty()) {
    startHeader(text, "From");
    line_.clear();
    if (headers.origin) appendInternetDomain(line_, *headers.origin);
    appendMailbox(text, headers.from, headers.origin ? std::string_view(line_) : kNoDomain);
    text += '\n';
  }
  if (!headers.to.empty()) {
    startHeader(text, "To");
    appendMailbox(text, headers.to, kNoDomain);
    text += '\n';
  }
  if (!headers.subject.empty()) {
    startHeader(text, "Subject");
    appendHeaderText(text, headers.subject);
    text += '\n';
  }
  // A date written without its year (or unreadable) gets no Date made up: its text goes
  // out as written, and the From line takes the capture's time.
  if (!headers.date && !headers.dateAsWritten.empty()) {
    startHeader(text, "X-Mailsift-Date");
    appendHeaderText(text, headers.dateAsWritten);
  } else {
    startHeader(text, "Date");
    appendMailDate(text, when, headers.date ? "-0000" : "+0000");
  }
  text += '\n';
  const bool continuation = unit.messageStart < 0;
  startHeader(text, "X-Mailsift-Source");
  text += sourceText_;
  text += " at byte ";
  char byte[24];
  text.append(byte, size_t(std::to_chars(byte, byte + sizeof byte, continuation ? -unit.messageStart : unit.firstLineStart).ptr - byte));
  if (continuation) text += ", continued";
  text += "\nMIME-Version: 1.0\nContent-Type: text/plain; charset=utf-8\nContent-Transfer-Encoding: 8bit\n\n";
}

void MboxWriter::write(const ShownUnit& unit) {
  const auto count = size_t(unit.lineCount);
  // The lines go to the room first, as glyphs (mboxrd-quoted), each straight from its
  // cells in code page 437; the headers are read from the first of them there. Room
  // for the most each can take (a quote, a TAB's blanks, its LF) is made at once.
  const bool cp437 = unit.alphabet.encoding == TextEncoding::cp437;
  size_t most = kCp437WriteSlack + 1;
  if (cp437 && unit.slot.linesInPlace && count >= 2) {
    // The lines left in the block lie in order in one stretch of it.
    const std::string_view first = unit.slot.inPlace[2].text, last = unit.slot.inPlace[count].text;
    most += 3 * (unit.slot.lines[1].size() + size_t(last.data() + last.size() - first.data())) +
            count * (reading::kTabBlanks + 2);
  } else if (cp437) {
    for (size_t i = 1; i <= count; ++i) most += 3 * shownLine(unit, int(i)).text.size() + reading::kTabBlanks + 2;
  }
  if (room_.size() < most) room_.resize(std::max(most, 2 * room_.size()));
  const size_t headerCount = std::min(count, kHeaderLinesAtMost);
  std::array<size_t, kHeaderLinesAtMost> headerStart{}, headerEnd{};
  char* at = room_.data();
  for (size_t i = 1; i <= count; ++i) {
    char* line = at;
    if (cp437) {
      const LineInPlace cells = shownLine(unit, int(i));
      if (cells.tab) at = std::fill_n(at, reading::kTabBlanks, ' ');
      const size_t from = cells.tab ? 1 : 0;
      at = put_(cells.text.data() + from, cells.text.size() - from, at);
    } else {
      line_.clear();
      appendLineGlyphs(line_, unit, int(i), GlyphReader::mail);
      const size_t used = size_t(at - room_.data()), need = used + line_.size() + kCp437WriteSlack + 3;
      if (room_.size() < need) room_.resize(std::max(need, 2 * room_.size()));
      line = room_.data() + used;
      at = std::copy(line_.begin(), line_.end(), line);
    }
    const char* end = at;
    at = quotedInPlace(line, at);
    if (i <= headerCount) {
      // The line as it was before any quote.
      headerStart[i - 1] = size_t(line - room_.data()) + size_t(at - 1 - end);
      headerEnd[i - 1] = size_t(at - 1 - room_.data());
    }
  }
  *at++ = '\n';
  const std::string_view text(room_.data(), size_t(at - room_.data()));
  std::array<std::string_view, kHeaderLinesAtMost> first;
  for (size_t i = 0; i < headerCount; ++i) first[i] = text.substr(headerStart[i], headerEnd[i] - headerStart[i]);
  writeHead(unit, std::span(first.data(), headerCount), text);
  out_.write(head_.data(), std::streamsize(head_.size()));
  out_.write(text.data(), std::streamsize(text.size()));
}

MboxWriter mboxWriterFor(std::ostream& out, const std::string& path, TextFile& file) {
  const DateOrder order = dateOrderOfCapture(file);
  struct stat status {};
  const std::time_t modified =
      path != "-" && ::stat(path.c_str(), &status) == 0 ? status.st_mtime : std::time(nullptr);
  return MboxWriter(out, path, civilTimeOfUtc(modified), order);
}

}  // namespace ms
