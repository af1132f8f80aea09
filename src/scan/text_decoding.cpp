#include "scan/text_decoding.h"

#include <array>
#include <bit>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/cp437.h"
#include "platform/files.h"
#include "platform/utf8.h"
#include "scan/encoding_probe.h"
#include "state/format_options.h"

namespace ms {
namespace {

constexpr char32_t kNoGlyphShown = 0x25A0;

struct Step {
  char32_t original;  // the character, or kRawByte + byte
  size_t length;      // bytes taken
};

// One character of a line; an invalid byte is a character of its own. Both decoding
// and the count of bytes go through here, so they always agree.
Step nextStep(std::string_view s, size_t i, TextEncoding encoding) {
  const auto b = uint8_t(s[i]);
  if (b < 0x80 || encoding != TextEncoding::utf8) return {b, 1};
  const auto n = size_t(utf8SequenceLength(b));
  if (n == 0 || utf8WellFormedBytes(s, i) != n) return {kRawByte + b, 1};
  char32_t c = b & (0x7F >> n);
  for (size_t k = 1; k < n; ++k) c = (c << 6) | (uint8_t(s[i + k]) & 0x3F);
  return {c, n};
}

// Every glyph of code page 437 lies below U+2670.
constexpr char32_t kGlyphsBelow = 0x2670;

// The CP437 code of each character below kGlyphsBelow that has a safe glyph; 0 for
// none. A table, not a search: a capture in UTF-8 asks for every character.
const std::array<uint8_t, kGlyphsBelow>& cellTable() {
  static const auto table = [] {
    std::array<uint8_t, kGlyphsBelow> t{};
    for (int code = 255; code >= 1; --code) {
      const char32_t c = cp437ToUnicode(uint8_t(code));
      if (c >= 0x80 && c < kGlyphsBelow && (code >= 0x80 || quietControl(code))) t[c] = uint8_t(code);
    }
    return t;
  }();
  return table;
}

}  // namespace

namespace {

inline bool plainAsciiByte(unsigned char c) { return (c >= 0x20 && c < 0x7F) || c == '\t' || c == '\r' || c == '\n'; }

#if defined(__SSE2__)
// 0xFF in each byte of v that is no plain ASCII.
inline __m128i outsidePlainAscii(__m128i v) {
  // Signed, a high byte is below the blank too.
  const __m128i odd = _mm_or_si128(_mm_cmplt_epi8(v, _mm_set1_epi8(0x20)), _mm_cmpeq_epi8(v, _mm_set1_epi8(0x7F)));
  const __m128i kept = _mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8('\t')),
                                    _mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8('\r')), _mm_cmpeq_epi8(v, _mm_set1_epi8('\n'))));
  return _mm_andnot_si128(kept, odd);
}
#endif

}  // namespace

bool plainAscii(std::string_view text) {
  const auto* p = reinterpret_cast<const unsigned char*>(text.data());
  const size_t n = text.size();
  size_t i = 0;
#if defined(__SSE2__)
  // 64 bytes a round, and out at the first round that holds something else.
  auto at = [&](size_t k) { return outsidePlainAscii(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p + k))); };
  for (; i + 64 <= n; i += 64) {
    const __m128i any = _mm_or_si128(_mm_or_si128(at(i), at(i + 16)), _mm_or_si128(at(i + 32), at(i + 48)));
    if (_mm_movemask_epi8(any)) return false;
  }
  for (; i + 16 <= n; i += 16)
    if (_mm_movemask_epi8(at(i))) return false;
#endif
  for (; i < n; ++i)
    if (!plainAsciiByte(p[i])) return false;
  return true;
}

char decodedCellOf(char32_t c) {
  if (c < 0x80) return char(c);
  if (c >= kGlyphsBelow) return kReplacementGlyph;
  const uint8_t code = cellTable()[c];
  return code ? char(code) : kReplacementGlyph;
}

namespace {

void appendOriginal(std::string& out, char32_t c) {
  if (c >= kRawByte) out += char(c - kRawByte);
  else appendUtf8(out, c);
}

}  // namespace

bool looksLikeUtf8(std::string_view s, bool cutAtEnd) {
  bool multiByte = false;
  for (size_t i = 0; i < s.size();) {
    const auto b = uint8_t(s[i]);
    if (b < 0x80) {
      ++i;
      continue;
    }
    const auto n = size_t(utf8SequenceLength(b));
    if (n == 0) return false;
    const size_t valid = utf8WellFormedBytes(s, i);
    if (valid != n) return cutAtEnd && i + valid == s.size() && multiByte;
    multiByte = true;
    i += n;
  }
  return multiByte;
}

TextEncoding encodingForFile(TextEncoding named, const std::string& hostPath) {
  return named != TextEncoding::detect ? named : probeFileEncoding(hostPath).detected;
}

TextEncoding encodingForOpenFile(TextEncoding named, int fd) {
  return named != TextEncoding::detect ? named : probeOpenFileEncoding(fd).detected;
}

namespace {

// Whether a byte leaves a line as it is: ASCII whose cell keeps no original.
inline bool plainByte(uint8_t b) { return b < 0x80 && !keepsOriginal(char(b)); }

// How many bytes from i on leave the line as they are: 16 at a time where no byte is
// high, a control below 28 (where the cells that keep an original lie) or DEL.
inline size_t plainRun(std::string_view s, size_t i) {
  const auto* p = reinterpret_cast<const uint8_t*>(s.data());
  const size_t n = s.size();
#if defined(__SSE2__)
  const __m128i below = _mm_set1_epi8(28), del = _mm_set1_epi8(0x7F);
  while (i + 16 <= n) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
    // Signed, a high byte is below 28 too.
    const int odd = _mm_movemask_epi8(_mm_or_si128(_mm_cmplt_epi8(v, below), _mm_cmpeq_epi8(v, del)));
    if (odd == 0) {
      i += 16;
      continue;
    }
    i += size_t(std::countr_zero(unsigned(odd)));
    if (!plainByte(p[i])) return i;
    ++i;
  }
#endif
  while (i < n && plainByte(p[i])) ++i;
  return i;
}

}  // namespace

void decodeLine(std::string& line, TextEncoding encoding, std::u32string* originals) {
  if (originals) originals->clear();
  size_t i = plainRun(line, 0);
  if (i == line.size()) return;  // most lines: nothing to do
  size_t out = i;
  const auto& table = cellTable();
  while (i < line.size()) {
    const auto b = uint8_t(line[i]);
    if (plainByte(b)) {
      // A byte alone (the blank between two words of Cyrillic) is copied without a run.
      if (i + 1 == line.size() || !plainByte(uint8_t(line[i + 1]))) {
        line[out++] = line[i++];
        continue;
      }
      const size_t end = plainRun(line, i);
      if (out != i) std::memmove(line.data() + out, line.data() + i, end - i);
      out += end - i;
      i = end;
      continue;
    }
    Step step;
    // Two bytes (the Latin letters with accents, Greek, Cyrillic) decoded in place.
    if (encoding == TextEncoding::utf8 && b >= 0xC2 && b <= 0xDF && i + 1 < line.size() &&
        (uint8_t(line[i + 1]) & 0xC0) == 0x80)
      step = {char32_t((b & 0x1F) << 6 | (uint8_t(line[i + 1]) & 0x3F)), 2};
    else
      step = nextStep(line, i, encoding);
    const char32_t c = step.original;
    const char cell = c < 0x80 ? char(c) : c < kGlyphsBelow && table[c] ? char(table[c]) : kReplacementGlyph;
    if (originals && keepsOriginal(cell)) originals->push_back(c);
    line[out++] = cell;  // never ahead of i: a character takes at least one byte
    i += step.length;
  }
  line.resize(out);
}

size_t bytesOfChars(std::string_view raw, size_t chars, TextEncoding encoding) {
  size_t i = 0;
  for (size_t k = 0; k < chars && i < raw.size(); ++k) i += nextStep(raw, i, encoding).length;
  return i;
}

std::string fileBytesOf(std::string_view cells, std::u32string_view originals) {
  std::string out;
  out.reserve(cells.size());
  size_t next = 0;
  for (const char cell : cells) {
    const auto code = uint8_t(cell);
    if (keepsOriginal(cell) && next < originals.size()) appendOriginal(out, originals[next++]);
    else if (code < 0x80) out += cell;
    else if (cell == kReplacementGlyph) appendOriginal(out, kNoGlyphShown);
    else appendOriginal(out, cp437ToUnicode(code));
  }
  return out;
}

namespace {

// The characters of a configuration line read in `encoding`.
std::u32string configurationCharacters(std::string_view bytes, TextEncoding encoding, const CodePage* page) {
  if (encoding == TextEncoding::utf8) return utf8Characters(bytes);
  std::u32string out;
  out.reserve(bytes.size());
  for (const char ch : bytes) {
    const auto b = uint8_t(ch);
    if (b < 0x80) out += char32_t(b);
    else if (encoding == TextEncoding::latin1) out += char32_t(b);
    else if (encoding == TextEncoding::codePage && page) out += page->characters[b] ? page->characters[b] : U'\uFFFD';
    else out += cp437ToUnicode(b);
  }
  return out;
}

std::string utf8Of(std::u32string_view characters) {
  std::string out;
  out.reserve(characters.size());
  for (const char32_t c : characters) appendUtf8(out, c);
  return out;
}

// A marker keeps its characters beside the code page 437 cells a decoded line holds.
void decodeMarker(std::string& marker, std::u32string& text, TextEncoding encoding, const CodePage* page) {
  text = configurationCharacters(marker, encoding, page);
  if (encoding == TextEncoding::cp437) return;
  marker.clear();
  for (const char32_t c : text) marker += decodedCellOf(c);
}

}  // namespace

void decodeConfiguration(Configuration& config, TextEncoding named, const CodePage* page) {
  const std::string host = hostPath(config.configFileName);
  TextEncoding encoding = encodingForFile(TextEncoding::detect, host);
  if (encoding != TextEncoding::utf8) {
    if (named == TextEncoding::latin1) encoding = TextEncoding::latin1;
    else if (named == TextEncoding::codePage && page) encoding = TextEncoding::codePage;
  }
  for (Profile& p : config.profiles) {
    // A format's own character set is its markers' too, unless the command line named one.
    TextEncoding own = encoding;
    const CodePage* ownPage = page;
    const FormatOptions options = formatOptionsOf(p.reservedLine);
    if (encoding != TextEncoding::utf8 && named == TextEncoding::detect && options.characterSet) {
      own = options.characterSet->encoding == TextEncoding::utf8 ? TextEncoding::cp437 : options.characterSet->encoding;
      ownPage = options.characterSet->codePage.get();
    }
    decodeMarker(p.firstLineMarker, p.firstLineMarkerText, own, ownPage);
    decodeMarker(p.lastLineMarker, p.lastLineMarkerText, own, ownPage);
  }
  for (std::string& name : config.nameList) name = utf8Of(configurationCharacters(name, encoding, page));
}

}  // namespace ms
