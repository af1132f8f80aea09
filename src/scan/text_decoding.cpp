#include "scan/text_decoding.h"

#include <fcntl.h>
#include <unistd.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <array>
#include <bit>
#include <cerrno>
#include <cstring>

#include "platform/cp437.h"
#include "platform/files.h"
#include "platform/unique_fd.h"
#include "platform/utf8.h"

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
  // Two bytes (Latin, Greek, Cyrillic): their second byte needs only be a continuation.
  if (b >= 0xC2 && b <= 0xDF && i + 1 < s.size() && (uint8_t(s[i + 1]) >> 6) == 2)
    return {char32_t((b & 0x1F) << 6 | (uint8_t(s[i + 1]) & 0x3F)), 2};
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

// decodedCellOf for a line's every character, with the table looked up once a line.
inline char cellIn(const std::array<uint8_t, kGlyphsBelow>& table, char32_t c) {
  if (c < 0x80) return char(c);
  if (c >= kGlyphsBelow) return kReplacementGlyph;
  const uint8_t code = table[c];
  return code ? char(code) : kReplacementGlyph;
}

}  // namespace

char decodedCellOf(char32_t c) { return cellIn(cellTable(), c); }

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
  if (named != TextEncoding::detect) return named;
  const UniqueFd fd(::open(hostPath.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
  if (!fd.valid()) return TextEncoding::cp437;
  // One byte past the probe tells whether the probe is the head of a longer file.
  std::string probe(kEncodingProbeBytes + 1, '\0');
  size_t got = 0;
  while (got < probe.size()) {
    const ssize_t n = ::pread(fd.get(), probe.data() + got, probe.size() - got, off_t(got));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    got += size_t(n);
  }
  const bool cut = got > kEncodingProbeBytes;
  probe.resize(cut ? kEncodingProbeBytes : got);
  return looksLikeUtf8(probe, cut) ? TextEncoding::utf8 : TextEncoding::cp437;
}

namespace {

// A byte that stays as it is: ASCII that keeps no original.
bool staysAsItIs(char b) { return uint8_t(b) < 0x80 && !keepsOriginal(b); }

// The end of the run of bytes from `i` that stay as they are, many bytes at a time:
// a mask flags the bytes that may not (controls, DEL, 128 and up), and only the
// first flagged one is looked at. Most of a line's text is flagged nowhere.
size_t endOfRunAsItIs(std::string_view s, size_t i) {
#if defined(__SSE2__)
  // Sixteen at a time where the processor has it: signed, a byte of 128 and up is
  // below 0x20 too.
  while (i + 16 <= s.size()) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s.data() + i));
    const __m128i flagged = _mm_or_si128(_mm_cmplt_epi8(v, _mm_set1_epi8(0x20)), _mm_cmpeq_epi8(v, _mm_set1_epi8(0x7F)));
    const auto mask = unsigned(_mm_movemask_epi8(flagged));
    if (mask == 0) {
      i += 16;
      continue;
    }
    i += size_t(std::countr_zero(mask));
    if (!staysAsItIs(s[i])) return i;
    ++i;
  }
#endif
  constexpr uint64_t kOnes = 0x0101010101010101ull, kHighs = 0x8080808080808080ull;
  while (i + 8 <= s.size()) {
    uint64_t x;
    std::memcpy(&x, s.data() + i, 8);
    if constexpr (std::endian::native == std::endian::big) x = __builtin_bswap64(x);
    const uint64_t delsZero = x ^ (0x7F * kOnes);
    // Bit 7 of a byte at 128 and up; of one under 0x20 (its lane borrows); of a DEL
    // (its lane of delsZero is 0 and borrows). A borrow only runs into the lanes
    // above, so the lowest flagged byte is always one of those.
    const uint64_t flagged = (x | ((x - 0x20 * kOnes) & ~x) | ((delsZero - kOnes) & ~delsZero)) & kHighs;
    if (flagged == 0) {
      i += 8;
      continue;
    }
    i += size_t(std::countr_zero(flagged)) / 8;
    if (!staysAsItIs(s[i])) return i;
    ++i;  // TAB, NUL and the other controls the reader and the screen act on
  }
  while (i < s.size() && staysAsItIs(s[i])) ++i;
  return i;
}

}  // namespace

void decodeLine(std::string& line, TextEncoding encoding, std::u32string* originals) {
  if (originals) originals->clear();
  size_t i = endOfRunAsItIs(line, 0);
  if (i == line.size()) return;  // most lines: nothing to do
  size_t out = i;
  const auto& table = cellTable();
  while (i < line.size()) {
    if (staysAsItIs(line[i])) {
      // One byte alone (the blank between two words of Cyrillic) needs no search.
      const size_t end = i + 1 == line.size() || !staysAsItIs(line[i + 1]) ? i + 1 : endOfRunAsItIs(line, i);
      std::memmove(line.data() + out, line.data() + i, end - i);
      out += end - i;
      i = end;
      continue;
    }
    const Step step = nextStep(line, i, encoding);
    const char cell = cellIn(table, step.original);
    if (originals && keepsOriginal(cell)) originals->push_back(step.original);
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

void decodeConfiguration(Configuration& config, TextEncoding named) {
  const std::string host = hostPath(config.configFileName);
  TextEncoding encoding = encodingForFile(TextEncoding::detect, host);
  if (encoding != TextEncoding::utf8 && named == TextEncoding::latin1) encoding = TextEncoding::latin1;
  if (encoding != TextEncoding::utf8 && encoding != TextEncoding::latin1) return;
  for (Profile& p : config.profiles) {
    decodeLine(p.firstLineMarker, encoding, nullptr);
    decodeLine(p.lastLineMarker, encoding, nullptr);
  }
  for (std::string& name : config.nameList) decodeLine(name, encoding, nullptr);
}

}  // namespace ms
