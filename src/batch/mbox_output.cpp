#include "batch/mbox_output.h"

#include <sys/stat.h>

#include <algorithm>
#include <ctime>
#include <span>
#include <vector>

#include "batch/scan_output.h"
#include "platform/cp437.h"
#include "platform/unicode_text.h"
#include "platform/utf8.h"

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
    for (size_t k = 0; k < 3; ++k) v = v << 8 | (k < n ? uint8_t(bytes[i + k]) : 0);
    for (size_t k = 0; k < 4; ++k) out += k <= n ? kBase64[(v >> (18 - 6 * k)) & 63] : '=';
  }
  return out;
}

// Printable ASCII that a header may carry as it stands.
bool headerSafeAscii(std::string_view text) {
  for (const char c : text)
    if (uint8_t(c) < 0x20 || uint8_t(c) > 0x7E) return false;
  return text.find("=?") == std::string_view::npos;  // would read as an encoded word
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
    for (;;) {
      size_t next = end;
      if (next >= text.size() || !nextUtf8Character(text, next) || next - at > kEncodedWordBytes) break;
      end = next;
    }
    if (!out.empty()) out += "\n ";
    out += "=?utf-8?b?" + base64(std::string_view(text).substr(at, end - at)) + "?=";
    at = end;
  }
  return out;
}

bool needsQuoting(std::string_view name) {
  return name.find_first_of("()<>[]:;@\\,.\"") != std::string_view::npos;
}

std::string quoted(std::string_view name) {
  std::string out = "\"";
  for (const char c : name) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out + "\"";
}

// A name as the part of an address before its '@': its ASCII letters and digits (a
// letter's accents dropped, "ß" as "ss"), each run of anything else one dot, at most
// the 64 characters an address allows; "unknown" where no such letter is left (a name
// in Cyrillic).
std::string localPartOf(std::string_view utf8) {
  std::u32string decomposed;  // the accents apart from their letters; ASCII is read as it is
  const bool ascii = std::all_of(utf8.begin(), utf8.end(), [](char c) { return uint8_t(c) < 0x80; });
  if (!ascii) {
    for (const char32_t c : utf8Characters(utf8)) decomposed += c;
    decomposed = canonicalForm(decomposed, false);
  }
  std::string out;
  bool gap = false;
  const size_t count = ascii ? utf8.size() : decomposed.size();
  for (size_t i = 0; i < count; ++i) {
    const char32_t c = ascii ? char32_t(utf8[i]) : decomposed[i];
    const bool kept = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
                      c == '_' || c == U'\u00DF';
    if (!kept) {
      gap = gap || !isCombiningMark(c);
      continue;
    }
    const std::string_view dot = gap && !out.empty() ? "." : "";
    if (out.size() + dot.size() + (c == U'\u00DF' ? 2 : 1) > 64) break;
    out += dot;
    gap = false;
    if (c == U'\u00DF') out += "ss";
    else out += char(c);
  }
  return out.empty() ? "unknown" : out;
}

void appendHeader(std::string& out, std::string_view name, const std::string& value) {
  if (value.empty()) return;
  out.append(name);
  out += ": ";
  out += value;
  out += '\n';
}

// Appends the line, mboxrd-quoted.
void appendQuoted(std::string& out, std::string_view line) {
  const size_t quotes = line.find_first_not_of('>');
  if (quotes != std::string_view::npos && line.substr(quotes).starts_with("From ")) out += '>';
  out.append(line);
}

}  // namespace

std::string mboxrdQuoted(std::string_view line) {
  std::string out;
  appendQuoted(out, line);
  return out;
}

std::string headerText(std::string_view utf8) { return headerSafeAscii(utf8) ? std::string(utf8) : encodedWords(utf8); }

std::string mailboxOfName(std::string_view utf8, std::string_view domain) {
  const std::string address = " <" + localPartOf(utf8) + "@" + std::string(domain) + ">";
  if (!headerSafeAscii(utf8)) return encodedWords(utf8) + address;
  return (needsQuoting(utf8) ? quoted(utf8) : std::string(utf8)) + address;
}

MboxWriter::MboxWriter(std::ostream& out, std::string_view source, const CivilTime& fallback, DateOrder order)
    : out_(out), sourceText_(headerText(source)), fallback_(fallback), order_(order) {}

MboxWriter::MboxWriter(std::ostream& out, const MboxWriter& like)
    : out_(out), sourceText_(like.sourceText_), fallback_(like.fallback_), order_(like.order_) {}

void MboxWriter::write(const ShownUnit& unit) {
  const auto count = size_t(unit.lineCount);
  if (lines_.size() < count) lines_.resize(count);  // kept, with their room, for the next message
  for (size_t i = 0; i < count; ++i) {
    lines_[i].clear();
    appendLineGlyphs(lines_[i], unit, int(i) + 1, GlyphReader::mail);
  }
  const std::span<const std::string> lines(lines_.data(), count);
  // A continuation's lines begin with the notice, not with header lines.
  const MessageHeaders headers = findMessageHeaders(lines, order_);
  const CivilTime when = headers.date.value_or(fallback_);
  std::string& text = text_;
  text.clear();
  text += "From mailsift-scan ";
  text += fromLineDate(when);
  text += '\n';
  const std::string senderDomain = headers.origin ? internetDomainOf(*headers.origin) : std::string(kNoDomain);
  appendHeader(text, "From", headers.from.empty() ? "" : mailboxOfName(headers.from, senderDomain));
  appendHeader(text, "To", headers.to.empty() ? "" : mailboxOfName(headers.to, kNoDomain));
  appendHeader(text, "Subject", headerText(headers.subject));
  // A date written without its year (or unreadable) gets no Date made up: its text goes
  // out as written, and the From line takes the capture's time.
  const bool dateUnread = !headers.date && !headers.dateAsWritten.empty();
  appendHeader(text, "Date", dateUnread ? "" : mailDate(when, headers.date ? "-0000" : "+0000"));
  appendHeader(text, "X-Mailsift-Date", dateUnread ? headerText(headers.dateAsWritten) : "");
  const bool continuation = unit.messageStart < 0;
  appendHeader(text, "X-Mailsift-Source",
               sourceText_ + " at byte " + std::to_string(continuation ? -unit.messageStart : unit.firstLineStart) +
                   (continuation ? ", continued" : ""));
  text += "MIME-Version: 1.0\nContent-Type: text/plain; charset=utf-8\nContent-Transfer-Encoding: 8bit\n\n";
  for (const std::string& line : lines) {
    appendQuoted(text, line);
    text += '\n';
  }
  text += '\n';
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
