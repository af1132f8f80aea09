// Code page 437 text as UTF-8 at the speed of a copy: most of a capture is printable
// ASCII, which is its own UTF-8 and goes through a vector at a time (64, 32 or 16
// bytes, as the processor and MAILSIFT_VECTOR_WIDTH allow); every other code is one
// store of its UTF-8 from a table.
#include <bit>
#include <cstring>

#include "platform/cp437.h"
#include "platform/cp437_table.h"
#include "platform/vector_width.h"

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace ms {
namespace {

// The UTF-8 of each code, as the bytes one 4-byte store puts down (little-endian),
// and how many of them count.
struct Utf8Codes {
  uint32_t bytes[256];
  uint8_t length[256];
};

constexpr Utf8Codes kCodes = [] {
  Utf8Codes codes{};
  for (int code = 0; code < 256; ++code) {
    const char32_t c = kCp437Table[size_t(code)];
    uint32_t b = 0;
    uint8_t n = 0;
    if (c < 0x80) {
      b = c, n = 1;
    } else if (c < 0x800) {
      b = (0xC0 | (c >> 6)) | (0x80 | (c & 0x3F)) << 8, n = 2;
    } else {
      b = (0xE0 | (c >> 12)) | (0x80 | ((c >> 6) & 0x3F)) << 8 | (0x80 | (c & 0x3F)) << 16, n = 3;
    }
    codes.bytes[code] = b;
    codes.length[code] = n;
  }
  return codes;
}();

inline char* putCode(uint8_t code, char* out) {
  std::memcpy(out, &kCodes.bytes[code], 4);
  return out + kCodes.length[code];
}

// Past `printable` bytes, each as it is, to the code after them, which goes out from
// the table.
inline void passToOther(const char* s, size_t& i, char*& out, size_t printable) {
  i += printable, out += printable;
  out = putCode(uint8_t(s[i++]), out);
}

// Printable ASCII (0x20 to 0x7E) in the eight bytes of a word: a high bit set in each
// byte that is not.
inline uint64_t notPrintable8(uint64_t x) {
  constexpr uint64_t kOnes = 0x0101010101010101, kHigh = 0x8080808080808080;
  const uint64_t low = x & ~kHigh;  // no byte carries into the next below
  return (x | (low + kOnes) | ~(low + 0x60 * kOnes)) & kHigh;
}

inline uint64_t load8(const char* s) {
  uint64_t word;
  std::memcpy(&word, s, 8);
  return word;
}

// The bytes from `i` on, eight at a time, then one.
inline char* writeTail(const char* s, size_t i, size_t n, char* out) {
  while (i + 8 <= n) {
    const uint64_t word = load8(s + i);
    std::memcpy(out, &word, 8);
    const uint64_t others = notPrintable8(word);
    if (others == 0) {
      i += 8, out += 8;
      continue;
    }
    passToOther(s, i, out, size_t(std::countr_zero(others)) / 8);
  }
  while (i < n) out = putCode(uint8_t(s[i++]), out);
  return out;
}

// A text of 8 to 16 bytes that is printable ASCII as two words, the second ending
// where the text does; false, and nothing written, when it is not.
inline bool shortPrintable(const char* s, size_t n, char*& out) {
  const uint64_t head = load8(s), tail = load8(s + n - 8);
  if ((notPrintable8(head) | notPrintable8(tail)) != 0) return false;
  std::memcpy(out, &head, 8);
  std::memcpy(out + n - 8, &tail, 8);
  out += n;
  return true;
}

#if defined(__x86_64__)
// Each vector is stored whole; the first code that is not printable ASCII ends what
// counts of it, and goes out from the table. The last bytes, fewer than a vector, go
// as the vector that ends where the text does when that one is all printable: what it
// stores again over the bytes before them is what they were.
inline uint32_t others16(__m128i v) {
  // Signed: the bytes from 0x80 up are below 0x1F.
  const __m128i printable = _mm_and_si128(_mm_cmpgt_epi8(v, _mm_set1_epi8(0x1F)), _mm_cmplt_epi8(v, _mm_set1_epi8(0x7F)));
  return uint32_t(~_mm_movemask_epi8(printable)) & 0xFFFF;
}

inline __m128i load16(const char* s) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(s)); }
inline void store16(char* out, __m128i v) { _mm_storeu_si128(reinterpret_cast<__m128i*>(out), v); }

char* writeBy16(const char* s, size_t n, char* out) {
  if (n < 16) {
    if (n >= 8 && shortPrintable(s, n, out)) return out;
    return writeTail(s, 0, n, out);
  }
  size_t i = 0;
  while (i + 16 <= n) {
    const __m128i v = load16(s + i);
    store16(out, v);
    const uint32_t others = others16(v);
    if (others == 0) {
      i += 16, out += 16;
      continue;
    }
    passToOther(s, i, out, size_t(std::countr_zero(others)));
  }
  const size_t left = n - i;
  if (left == 0) return out;
  if (n >= 16) {
    const __m128i last = load16(s + n - 16);
    if (others16(last) == 0) {
      store16(out + left - 16, last);
      return out + left;
    }
  }
  return writeTail(s, i, n, out);
}

__attribute__((target("avx2"))) inline uint32_t others32(__m256i v) {
  const __m256i printable =
      _mm256_and_si256(_mm256_cmpgt_epi8(v, _mm256_set1_epi8(0x1F)), _mm256_cmpgt_epi8(_mm256_set1_epi8(0x7F), v));
  return ~uint32_t(_mm256_movemask_epi8(printable));
}

__attribute__((target("avx2"))) char* writeBy32(const char* s, size_t n, char* out) {
  if (n < 32) return writeBy16(s, n, out);
  size_t i = 0;
  while (i + 32 <= n) {
    const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + i));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out), v);
    const uint32_t others = others32(v);
    if (others == 0) {
      i += 32, out += 32;
      continue;
    }
    passToOther(s, i, out, size_t(std::countr_zero(others)));
  }
  const size_t left = n - i;
  if (left == 0) return out;
  const __m256i last = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + n - 32));
  if (others32(last) == 0) {
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + left - 32), last);
    return out + left;
  }
  return writeBy16(s + i, left, out);
}

// The bytes past the text masked off, loaded as nothing: a line shorter than a vector
// takes one step.
__attribute__((target("avx512f,avx512bw,bmi2"))) char* writeBy64(const char* s, size_t n, char* out) {
  const __m512i low = _mm512_set1_epi8(0x1F), high = _mm512_set1_epi8(0x7F);
  size_t i = 0;
  for (;;) {
    const size_t left = n - i;
    const __mmask64 take = left >= 64 ? ~__mmask64(0) : _bzhi_u64(~uint64_t(0), unsigned(left));
    const __m512i v = _mm512_maskz_loadu_epi8(take, s + i);
    _mm512_storeu_si512(out, v);  // the bytes past the text as zeros, in the room after it
    const uint64_t others =
        ~uint64_t(_mm512_cmpgt_epi8_mask(v, low) & _mm512_cmplt_epi8_mask(v, high)) & uint64_t(take);
    if (others == 0) {
      if (left <= 64) return out + left;
      i += 64, out += 64;
      continue;
    }
    passToOther(s, i, out, size_t(std::countr_zero(others)));
  }
}

Cp437Writer writer() {
  __builtin_cpu_init();
  if (vectorWidthAllowed(VectorWidth::bits512) && __builtin_cpu_supports("avx512bw") &&
      __builtin_cpu_supports("bmi2"))
    return &writeBy64;
  if (vectorWidthAllowed(VectorWidth::bits256) && __builtin_cpu_supports("avx2")) return &writeBy32;
  return &writeBy16;
}
#endif

}  // namespace

Cp437Writer cp437Writer() {
#if defined(__x86_64__)
  static const Cp437Writer chosen = writer();
  return chosen;
#else
  return [](const char* s, size_t n, char* out) { return writeTail(s, 0, n, out); };
#endif
}

char* writeCp437AsUtf8(std::string_view bytes, char* out) { return cp437Writer()(bytes.data(), bytes.size(), out); }

void appendCp437AsUtf8(std::string& out, std::string_view bytes) {
  const size_t at = out.size();
  out.resize(at + 3 * bytes.size() + kCp437WriteSlack);
  out.resize(size_t(writeCp437AsUtf8(bytes, out.data() + at) - out.data()));
}

}  // namespace ms
