// The search of UTF-8 text in its bytes. Most of it is letters, and a word can only
// begin after a character that is none: the bytes a word may begin with that follow
// no letter of ASCII are found 64 at a time, and only at them is a character decoded
// (the one before, where it lies beyond ASCII, and the word's own).

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

#include "platform/unicode_text.h"
#include "platform/utf8.h"
#include "scan/byte_set.h"
#include "scan/hashed_bit_set.h"
#include "scan/unicode_words.h"
#include "scan/utf8_block_bits.h"

namespace ms {
namespace {

struct Decoded {
  char32_t c;
  uint32_t length;
};

// The character at s[i] of valid UTF-8.
inline Decoded decodeAt(const uint8_t* s, size_t i) {
  const uint8_t b = s[i];
  if (b < 0x80) return {b, 1};
  if (b < 0xE0) return {char32_t((b & 0x1F) << 6 | (s[i + 1] & 0x3F)), 2};
  if (b < 0xF0) return {char32_t((b & 0x0F) << 12 | (s[i + 1] & 0x3F) << 6 | (s[i + 2] & 0x3F)), 3};
  return {char32_t((b & 0x07) << 18 | (s[i + 1] & 0x3F) << 12 | (s[i + 2] & 0x3F) << 6 | (s[i + 3] & 0x3F)), 4};
}

inline size_t utf8LeadOf(char32_t c) {
  return c < 0x800 ? 0xC0 | (c >> 6) : c < 0x10000 ? 0xE0 | (c >> 12) : 0xF0 | (c >> 18);
}

// Bytes of ASCII that are no letter; first bytes of sequences whose character may
// upper-case into ASCII (see Searched::trap); first bytes of sequences of two and
// three whose every character is glued to a word.
struct Boundaries {
  ByteSet asciiStops;
  ByteSet intoAscii;
  ByteSet gluedLeads;
  // Of each character below U+0800 (most that stand before a word): whether it is
  // glued to a word; a small table in place of the plane's two big ones.
  std::array<bool, 0x800> gluedBelow800{};

  bool glued(char32_t c, const PlaneClasses& plane) const {
    return c < 0x800 ? gluedBelow800[c] : classOf(c, plane).glued;
  }
};

const Boundaries& boundaries() {
  static const Boundaries b = [] {
    Boundaries out;
    const PlaneClasses& plane = planeClasses();
    for (char32_t c = 0; c < 0x80; ++c)
      if (!classOf(c, plane).glued) out.asciiStops.add(uint8_t(c));
    for (char32_t c = 0x80; c < 0x10000; ++c)
      if (plane.upper[c] < 0x80) out.intoAscii.add(uint8_t(utf8LeadOf(c)));
    // A character beyond the plane is looked at too, for all the search knows.
    for (size_t lead = 0xF0; lead <= 0xF4; ++lead) out.intoAscii.add(uint8_t(lead));
    for (char32_t c = 0; c < 0x800; ++c) out.gluedBelow800[c] = classOf(c, plane).glued;
    for (size_t lead = 0xC2; lead <= 0xEF; ++lead) {
      const char32_t first = lead < 0xE0 ? char32_t(lead & 0x1F) << 6 : char32_t(lead & 0x0F) << 12;
      const char32_t count = lead < 0xE0 ? 0x40 : 0x1000;
      bool glued = true;
      for (char32_t c = std::max<char32_t>(first, 0x80); c < first + count && glued; ++c)
        glued = classOf(c, plane).glued;
      if (glued) out.gluedLeads.add(uint8_t(lead));
    }
    return out;
  }();
  return b;
}

// Where a word can begin, with the check off and on: at a character of ASCII whose
// upper case begins a word or at the first byte of a longer one that may; for a
// character of two bytes (most letters with accents, Greek, Cyrillic) only where its
// second byte is that of such a character too.
struct StartingBytes {
  ByteSet single;   // of ASCII, and first bytes of three and four
  ByteSet firstOfTwo;
  ByteSet secondOfTwo;
};

// The first two bytes of ASCII that a word can begin with, as written, and the first
// bytes that begin a word of one character: most places tried are passed over on a
// bit of these.
struct AsciiPairs {
  std::array<uint64_t, 128 * 128 / 64> pairs{};
  std::array<bool, 128> alone{};
  bool mayBegin(uint8_t first, uint8_t second) const {
    return alone[first] || (pairs[(size_t(first) * 128 + second) / 64] >> (second % 64)) & 1;
  }
};

AsciiPairs asciiPairsOf(const UnicodeWords& w) {
  AsciiPairs out;
  const PlaneClasses& plane = planeClasses();
  for (const std::u32string& word : w.words) {
    if (word.empty()) continue;
    for (size_t b = 0; b < 128; ++b) {
      if (plane.upper[b] != word[0]) continue;
      if (word.size() == 1) out.alone[b] = true;
      else
        for (size_t c = 0; c < 128; ++c)
          if (plane.upper[c] == word[1]) out.pairs[(b * 128 + c) / 64] |= uint64_t(1) << (c % 64);
    }
  }
  return out;
}

// Where every word holds a character beyond ASCII, one begun at a byte of ASCII is
// passed over on the bytes of ASCII it begins with: as many of them (up to 8) as the
// word has before its first other character, and the first four of them folded.
struct AsciiRuns {
  bool used = false;
  HashedBitSet keys;
  // Bit m: a word has m bytes of ASCII before its first other character, m < 8; none
  // has more where `bounded`. A byte beyond ASCII m bytes on is then asked of a start
  // before it is tried.
  uint32_t lengths = 0;
  bool bounded = true;
  static constexpr size_t kLongest = 8;
  static uint32_t keyOf(uint32_t fourBytes, size_t run) {
    const size_t held = std::min<size_t>(run, 4);
    return (fourBytes & (~uint32_t(0) >> (32 - 8 * held)) & 0xDFDFDFDFu) ^ uint32_t(run) * 0x9E3779B1u;
  }
  // At s[p] of n bytes, a byte of ASCII.
  bool mayBegin(const uint8_t* s, size_t n, size_t p) const {
    uint64_t eight = 0;
    std::memcpy(&eight, s + p, std::min(kLongest, n - p));
    const uint64_t high = eight & 0x8080808080808080ull;
    return keys.has(keyOf(uint32_t(eight), high ? size_t(std::countr_zero(high)) / 8 : kLongest));
  }
};

AsciiRuns asciiRunsOf(const UnicodeWords& w) {
  AsciiRuns out;
  size_t keys = 0;
  for (const std::u32string& word : w.words) {
    if (word.empty()) continue;
    if (std::all_of(word.begin(), word.end(), [](char32_t c) { return c < 0x80; })) return {};
    ++keys;
  }
  out.used = keys > 0;
  out.keys.sizeFor(keys);
  for (const std::u32string& word : w.words) {
    const auto ascii = size_t(std::find_if(word.begin(), word.end(), [](char32_t c) { return c >= 0x80; }) - word.begin());
    if (ascii == 0) continue;
    if (ascii < AsciiRuns::kLongest) out.lengths |= uint32_t(1) << ascii;
    else out.bounded = false;
    uint32_t four = 0;
    for (size_t i = 0; i < std::min<size_t>(ascii, 4); ++i) four |= uint32_t(word[i]) << (8 * i);
    out.keys.add(AsciiRuns::keyOf(four, std::min(ascii, AsciiRuns::kLongest)));
  }
  return out;
}

// What startingBytes works out of the words, kept on this thread for the words it was
// last asked for.
struct FirstBytes {
  uint64_t words = 0;
  std::array<StartingBytes, 2> starts{};
  AsciiPairs pairs;
  AsciiRuns runs;
};

const FirstBytes& startingBytes(const UnicodeWords& w) {
  thread_local FirstBytes kept;
  if (kept.words == w.id) return kept;
  kept.words = w.id;
  kept.starts = {};
  kept.pairs = asciiPairsOf(w);
  kept.runs = asciiRunsOf(w);
  std::vector<bool> firstOfWord(0x10000);
  for (uint32_t e = w.edgeStart[0]; e < w.edgeStart[1]; ++e)
    if (w.edges[e].character < 0x10000) firstOfWord[w.edges[e].character] = true;
  const PlaneClasses& plane = planeClasses();
  for (char32_t c = 0; c < 0x10000; ++c) {
    const CharacterClass k = classOf(c, plane);
    if (!firstOfWord[k.upper]) continue;
    for (StartingBytes& set : kept.starts) {
      if (&set == &kept.starts[1] && k.lowerCase) continue;
      if (c < 0x80) {
        set.single.add(uint8_t(c));
      } else if (c < 0x800) {
        set.firstOfTwo.add(uint8_t(utf8LeadOf(c)));
        set.secondOfTwo.add(uint8_t(0x80 | (c & 0x3F)));
      } else {
        set.single.add(uint8_t(utf8LeadOf(c)));
      }
    }
  }
  // A character beyond the plane upper-cases into the plane for all the search knows.
  for (StartingBytes& set : kept.starts)
    for (uint8_t lead = 0xF0; lead <= 0xF4; ++lead) set.single.add(lead);
  return kept;
}

using utf8_blocks::BlockBits;
using utf8_blocks::Masks;
using utf8_blocks::Sets;
using utf8_blocks::Utf8Bits;

// Records every word that begins at p, as walkFrom does on a decoded line.
void walkFromByte(const UnicodeWords& w, const uint8_t* s, size_t n, size_t p, bool upperCaseCheck,
                  const PlaneClasses& plane, const FirstBytes& firsts, std::vector<LineHit>& out) {
  if (s[p] < 0x80) {
    if (firsts.runs.used) {
      if (!firsts.runs.mayBegin(s, n, p)) return;
    } else if (p + 1 < n && s[p + 1] < 0x80 && !firsts.pairs.mayBegin(s[p], s[p + 1])) {
      return;
    }
  }
  const Decoded d = decodeAt(s, p);
  const CharacterClass k = classOf(d.c, plane);
  if (upperCaseCheck && k.lowerCase) return;
  // `next` is the character after the ones matched, at `at`.
  size_t at = p + d.length;
  Decoded next{};
  CharacterClass nextClass{};
  auto step = [&] {
    if (at >= n) return false;
    next = decodeAt(s, at);
    nextClass = classOf(next.c, plane);
    return true;
  };
  bool more = step();
  char32_t leading[3] = {k.upper, nextClass.upper, 0};
  size_t count = more ? 2 : 1;
  if (more && at + next.length < n) {
    leading[2] = classOf(decodeAt(s, at + next.length).c, plane).upper;
    count = 3;
  }
  if (!mayBeginWith(w, leading, count)) return;
  const size_t first = out.size();
  for (uint32_t node = childOf(w, 0, k.upper); node != 0;) {
    if ((!more || !nextClass.glued) && w.outputStart[node] != w.outputStart[node + 1])
      for (uint32_t o = w.outputStart[node]; o < w.outputStart[node + 1]; ++o) out.push_back({uint32_t(p), w.outputs[o]});
    if (!more) break;
    node = childOf(w, node, nextClass.upper);
    at += next.length;
    more = step();
  }
  if (out.size() - first > 1)
    std::sort(out.begin() + first, out.end(),
              [&](const LineHit& x, const LineHit& y) { return w.listIndex[x.word] < w.listIndex[y.word]; });
}

inline bool plainAsciiByte(uint8_t c) { return (c >= 0x20 && c < 0x7F) || c == '\t' || c == '\r' || c == '\n'; }

// One character of validUtf8Text at `at`, `at` moved past it; false where it is none.
inline bool validStep(std::string_view text, size_t& at) {
  const auto b = uint8_t(text[at]);
  if (b < 0x80) {
    ++at;
    return plainAsciiByte(b);
  }
  const auto n = size_t(utf8SequenceLength(b));
  if (n == 0 || utf8WellFormedBytes(text, at) != n) return false;
  at += n;
  return true;
}

}  // namespace

namespace {

// UTF-8 checked 64 bytes at a time from its start: where they hold ASCII, sequences
// of two (the Latin letters with accents, Greek, Cyrillic) and of three that need no
// look at their second byte (all but those begun with E0 or ED) by their bits, the
// others one character at a time.
class Utf8Check {
 public:
  explicit Utf8Check(std::string_view text) : text_(text) {}

  // Bytes [o, o + 64), o the next multiple of 64; `b` their bits.
  bool block(size_t o, const Utf8Bits& b) {
    const uint64_t three = b.firstOfThree;
    if (!b.odd && b.continuation == ((b.firstOfTwo << 1) | (three << 1) | (three << 2) | carry_)) {
      carry_ = ((b.firstOfTwo | three) >> 63) | (three >> 62);
      resume_ = o + 64 - ((three >> 62) & 1 ? 2 : carry_ & 1);
      return !(carry_ && o + 64 == text_.size());  // not cut at the end
    }
    return rest(o);
  }
  // The same one character at a time, to the end of the block or of the text.
  bool rest(size_t o) {
    size_t at = resume_;
    for (const size_t end = std::min(o + 64, text_.size()); at < end;)
      if (!validStep(text_, at)) return false;
    carry_ = at > o + 64 ? (uint64_t(1) << (at - o - 64)) - 1 : 0;
    resume_ = at;
    return true;
  }

 private:
  std::string_view text_;
  uint64_t carry_ = 0;  // bits of the bytes at the next block's start that end a sequence checked
  size_t resume_ = 0;   // where the next character to check begins
};

}  // namespace

bool validUtf8Text(std::string_view text) {
  const auto* p = reinterpret_cast<const uint8_t*>(text.data());
  Utf8Check check(text);
  const utf8_blocks::Utf8BitsOf64 bitsOf = utf8_blocks::utf8BitsOf64();
  size_t o = 0;
  for (; o + 64 <= text.size(); o += 64)
    if (!(bitsOf ? check.block(o, bitsOf(p + o)) : check.rest(o))) return false;
  if (o == text.size()) return true;
  if (!bitsOf) return check.rest(o);
  // The last bytes with blanks after them: a sequence they cut is no sequence there
  // either, and fails there to be looked at one character at a time.
  uint8_t tail[64];
  std::memset(tail, ' ', sizeof tail);
  std::memcpy(tail, p + o, text.size() - o);
  return check.block(o, bitsOf(tail));
}

namespace {

// Text whose first bytes are mostly characters of two bytes or more (Cyrillic, Greek)
// holds few places for the words of ASCII: one pass for all the words costs less there
// than the byte matcher's pass beside that of the others.
bool mostlyBeyondAscii(std::string_view text) {
  const size_t sample = std::min<size_t>(text.size(), 256);
  return utf8_blocks::characterCount(text.data(), sample) * 4 < sample * 3;
}

// Whether the character that ends just before s[at] (valid UTF-8) is glued to a word.
bool gluedBefore(const uint8_t* s, size_t at, const PlaneClasses& plane) {
  size_t lead = at - 1;
  while (lead > 0 && (s[lead] & 0xC0) == 0x80) --lead;
  return boundaries().glued(decodeAt(s, lead).c, plane);
}

// How a search of the bytes ended: `trap` where it was told to stop at a character
// beyond ASCII that upper-cases into ASCII (a dotless i, a long s), which the byte
// matcher of the words of ASCII would not take for its letter.
enum class Searched { done, invalid, trap };

Searched searchBytes(const UnicodeWords& w, std::string_view text, bool upperCaseCheck, bool stopAtTrap,
                     std::vector<LineHit>& out) {
  const Boundaries& b = boundaries();
  const FirstBytes& firsts = startingBytes(w);
  const StartingBytes& starts = firsts.starts[upperCaseCheck];
  const Sets sets = {&b.asciiStops, &b.intoAscii, &starts.single, &starts.firstOfTwo, &starts.secondOfTwo, &b.gluedLeads};
  const PlaneClasses& plane = planeClasses();
  const utf8_blocks::BlockBitsOf64 bitsOf = utf8_blocks::blockBitsOf64();
  const bool runsBounded = bitsOf && firsts.runs.used && firsts.runs.bounded;
  const int longestRun = firsts.runs.lengths ? 31 - std::countl_zero(firsts.runs.lengths) : 0;
  Utf8Check check(text);
  const auto* s = reinterpret_cast<const uint8_t*>(text.data());
  const size_t n = text.size();
  uint8_t tail[64];
  uint64_t gluedCarry = 0;  // the bytes of the block that follow a character glued to a word, from those before
  // The bits of up to 16 blocks at a time, by vector.
  constexpr size_t kAhead = 16;
  BlockBits ahead[kAhead];
  size_t aheadFrom = 0, aheadTo = 0;  // the blocks, by number, whose bits `ahead` holds
  for (size_t o = 0; o < n; o += 64) {
    const uint8_t* block = s + o;
    uint64_t inText = ~uint64_t(0);
    if (n - o < 64) {  // blanks after the end: they end no sequence
      std::memset(tail, ' ', sizeof tail);
      std::memcpy(tail, block, n - o);
      block = tail;
      inText = (uint64_t(1) << (n - o)) - 1;
    }
    // Each block is checked before it is searched; a character at its end is decoded
    // before the next block is, from bytes that are there.
    // Those ahead are read where they lie, not copied.
    BlockBits own;
    const BlockBits* of = &own;
    if (bitsOf && block == tail) {
      bitsOf(sets, block, 1, &own);
    } else if (bitsOf) {
      if (o / 64 >= aheadTo) {
        aheadFrom = o / 64;
        aheadTo = aheadFrom + std::min(kAhead, (n - o) / 64);
        bitsOf(sets, block, aheadTo - aheadFrom, ahead);
      }
      of = &ahead[o / 64 - aheadFrom];
    } else {
      utf8_blocks::masksOf64ByTable(sets, block, own.sets);
      for (int i = 0; i < 64; ++i) {
        own.utf8.high |= uint64_t(block[i] >> 7) << i;
        own.utf8.firstOfTwo |= uint64_t(block[i] >= 0xC2 && block[i] <= 0xDF) << i;
      }
    }
    const BlockBits& bits = *of;
    if (!(bitsOf ? check.block(o, bits.utf8) : check.rest(o))) return Searched::invalid;
    const Masks& m = bits.sets;
    const uint64_t high = bits.utf8.high;
    if (stopAtTrap)
      for (uint64_t lead = m[1] & inText; lead; lead &= lead - 1)
        if (classOf(decodeAt(s, o + size_t(std::countr_zero(lead))).c, plane).upper < 0x80) return Searched::trap;
    // After a letter of ASCII, or a character whose first byte says it is glued.
    const uint64_t asciiLetters = ~(m[0] | high);
    const uint64_t gluedOfTwo = m[5] & bits.utf8.firstOfTwo, gluedOfThree = m[5] & ~bits.utf8.firstOfTwo;
    const uint64_t afterGlued = (asciiLetters << 1) | (gluedOfTwo << 2) | (gluedOfThree << 3) | gluedCarry;
    gluedCarry = (asciiLetters >> 63) | (gluedOfTwo >> 62) | (gluedOfThree >> 61);
    // The second byte of the last of the block is the next block's: let it through.
    const uint64_t twoBytes = m[3] & ((m[4] >> 1) | uint64_t(1) << 63);
    uint64_t single = m[2];
    if (runsBounded) {
      // A start of ASCII m bytes before the first byte of a character beyond it; one
      // whose byte there is in the next block is let through.
      const uint64_t leads = high & ~bits.utf8.continuation;
      uint64_t near = ~(~uint64_t(0) >> longestRun);
      for (uint32_t lengths = firsts.runs.lengths; lengths; lengths &= lengths - 1) near |= leads >> std::countr_zero(lengths);
      single &= near | high;
    }
    // Only after a character beyond ASCII is the one before decoded.
    for (uint64_t tried = (single | twoBytes) & ~afterGlued & inText; tried; tried &= tried - 1) {
      const size_t p = o + size_t(std::countr_zero(tried));
      if (p > 0 && s[p - 1] >= 0x80 && gluedBefore(s, p, plane)) continue;
      walkFromByte(w, s, n, p, upperCaseCheck, plane, firsts, out);
    }
  }
  return Searched::done;
}

// ASCII is read as the byte matcher reads it: its letters are A to Z in either case,
// each upper-cased as A to Z are.
bool asciiReadAsBytes() {
  static const bool same = [] {
    const PlaneClasses& plane = planeClasses();
    for (char32_t c = 0; c < 0x80; ++c) {
      const CharacterClass k = classOf(c, plane);
      const auto b = static_cast<unsigned char>(c);
      if (k.glued != isAsciiLetter(b) || k.upper != foldUpper(b) || k.lowerCase != (unsigned(b - 'a') < 26u))
        return false;
    }
    return true;
  }();
  return same;
}

}  // namespace

// The words of ASCII alone are found by the byte matcher, which takes a byte beyond
// ASCII for no letter: its hits beside a letter beyond ASCII are dropped. The other
// words are found in the bytes. Text with a character that upper-cases into ASCII is
// searched for all the words in the bytes.
bool findUnicodeWordsInUtf8(const UnicodeWords& w, std::string_view text, bool upperCaseCheck,
                            std::vector<LineHit>& out) {
  if (!w.beyondAscii || !w.asciiWords || !w.asciiLinesAgree || !asciiReadAsBytes() || mostlyBeyondAscii(text))
    return searchBytes(w, text, upperCaseCheck, false, out) == Searched::done;
  const size_t before = out.size();
  switch (searchBytes(*w.beyondAscii, text, upperCaseCheck, true, out)) {
    case Searched::invalid: return false;
    case Searched::trap:
      out.resize(before);
      return searchBytes(w, text, upperCaseCheck, false, out) == Searched::done;
    case Searched::done: break;
  }
  thread_local std::vector<LineHit> ascii;
  ascii.clear();
  findWordsInLine(*w.asciiWords, text, upperCaseCheck, ascii);
  const auto* s = reinterpret_cast<const uint8_t*>(text.data());
  const PlaneClasses& plane = planeClasses();
  const size_t mid = out.size();
  for (const LineHit& h : ascii) {
    const size_t end = h.column + w.asciiWords->words[h.word].size();
    if (h.column > 0 && s[h.column - 1] >= 0x80 && gluedBefore(s, h.column, plane)) continue;
    if (end < text.size() && s[end] >= 0x80 && boundaries().glued(decodeAt(s, end).c, plane)) continue;
    out.push_back(h);
  }
  std::inplace_merge(out.begin() + ptrdiff_t(before), out.begin() + ptrdiff_t(mid), out.end(),
                     [&](const LineHit& x, const LineHit& y) {
                       return x.column != y.column ? x.column < y.column : w.listIndex[x.word] < w.listIndex[y.word];
                     });
  return true;
}

}  // namespace ms
