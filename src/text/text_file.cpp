// 64-bit file offsets on every target, so files over 2 GiB read to their end.
#define _FILE_OFFSET_BITS 64

#include "text/text_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string_view>
#include <utility>

#if defined(__x86_64__)
#include <immintrin.h>
#elif defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/compressed_file.h"
#include "platform/dos_error.h"
#include "platform/files.h"
#include "platform/unique_fd.h"

namespace ms {
namespace {

static_assert(sizeof(off_t) == 8, "file offsets must be 64-bit");

// Room past a full block, so the scanner may load whole vectors at its end.
constexpr size_t kSlack = 64;
constexpr size_t kUnixProbe = 64 * 1024;
constexpr char kCr = 13;
constexpr char kLf = 10;
constexpr char kCtrlZ = 26;

// Bit k of stops[k / 64] is set when p[k] stops a stretch of line bytes: the line
// end, a NUL or a Ctrl-Z. Bit n is set as a sentinel; later bits are clear. Reads
// whole 64-byte chunks, up to 63 bytes past n, which the slack keeps in the buffer.
using MarkStops = void (*)(const char* p, size_t n, char lineEnd, uint64_t* stops);

void finishStops(size_t n, uint64_t* stops) {
  uint64_t sentinel = uint64_t(1) << (n % 64);
  stops[n / 64] = (stops[n / 64] & (sentinel - 1)) | sentinel;
  stops[n / 64 + 1] = 0;
}

void markStopsBytes(const char* p, size_t n, char lineEnd, uint64_t* stops) {
  for (size_t w = 0; w <= n / 64; ++w) {
    const char* chunk = p + w * 64;
    uint64_t bits = 0;
    for (int k = 0; k < 64; ++k)
      if (chunk[k] == lineEnd || chunk[k] == 0 || chunk[k] == kCtrlZ) bits |= uint64_t(1) << k;
    stops[w] = bits;
  }
  finishStops(n, stops);
}

#if defined(__SSE2__)
void markStopsSse2(const char* p, size_t n, char lineEnd, uint64_t* stops) {
  const __m128i end = _mm_set1_epi8(lineEnd);
  const __m128i nul = _mm_setzero_si128();
  const __m128i ctrlZ = _mm_set1_epi8(kCtrlZ);
  for (size_t w = 0; w <= n / 64; ++w) {
    const char* chunk = p + w * 64;
    uint64_t bits = 0;
    for (int q = 0; q < 4; ++q) {
      __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(chunk + 16 * q));
      __m128i hit = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, end), _mm_cmpeq_epi8(v, nul)),
                                 _mm_cmpeq_epi8(v, ctrlZ));
      bits |= uint64_t(uint32_t(_mm_movemask_epi8(hit))) << (16 * q);
    }
    stops[w] = bits;
  }
  finishStops(n, stops);
}
#endif

#if defined(__x86_64__)
__attribute__((target("avx2"))) void markStopsAvx2(const char* p, size_t n, char lineEnd,
                                                    uint64_t* stops) {
  const __m256i end = _mm256_set1_epi8(lineEnd);
  const __m256i nul = _mm256_setzero_si256();
  const __m256i ctrlZ = _mm256_set1_epi8(kCtrlZ);
  for (size_t w = 0; w <= n / 64; ++w) {
    uint64_t bits = 0;
    for (int h = 0; h < 2; ++h) {
      __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + w * 64 + 32 * h));
      __m256i hit = _mm256_or_si256(
          _mm256_or_si256(_mm256_cmpeq_epi8(v, end), _mm256_cmpeq_epi8(v, nul)),
          _mm256_cmpeq_epi8(v, ctrlZ));
      bits |= uint64_t(uint32_t(_mm256_movemask_epi8(hit))) << (32 * h);
    }
    stops[w] = bits;
  }
  finishStops(n, stops);
}
#endif

// The scan asked for, or null when this build or machine lacks it.
MarkStops markStopsFor(StopScan scan) {
  switch (scan) {
    case StopScan::best:
      return nullptr;
    case StopScan::avx2:
#if defined(__x86_64__)
      __builtin_cpu_init();
      if (__builtin_cpu_supports("avx2")) return markStopsAvx2;
#endif
      return nullptr;
    case StopScan::sse2:
#if defined(__SSE2__)
      return markStopsSse2;
#else
      return nullptr;
#endif
    case StopScan::bytes:
      return markStopsBytes;
  }
  return nullptr;
}

// Chosen once, at the first file, so no order of start-up can meet it unset.
MarkStops bestMarkStops() {
  static const MarkStops best = [] {
    for (StopScan scan : {StopScan::avx2, StopScan::sse2})
      if (MarkStops found = markStopsFor(scan)) return found;
    return markStopsBytes;
  }();
  return best;
}

// The first stop at or after `from` (at most the sentinel). Two words are looked at
// without a branch, which covers nearly every line.
inline size_t nextStop(const uint64_t* stops, size_t from) {
  size_t i = from / 64;
  uint64_t w0 = stops[i] & (~uint64_t(0) << (from % 64));
  uint64_t w1 = stops[i + 1];
  // w0 when it has a stop, else w1 and 64 more, by masks: a branch here would be
  // mispredicted on every other line.
  uint64_t second = uint64_t(0) - uint64_t(w0 == 0);
  uint64_t w = w0 | (w1 & second);
  if (w == 0) [[unlikely]] {
    i += 2;
    while (!stops[i]) ++i;
    return i * 64 + size_t(std::countr_zero(stops[i]));
  }
  return i * 64 + (second & 64) + size_t(std::countr_zero(w));
}

// The positions of the stops in words [from / 64, last] of `stops`, from bit `from`
// of the first word on, into `out` (which has room for 8 past them); returns the end
// of the list.
using ListStops = uint32_t* (*)(const uint64_t* stops, size_t from, size_t last, uint32_t* out);

uint32_t* listStopsPlain(const uint64_t* stops, size_t from, size_t last, uint32_t* out) {
  uint64_t bits = stops[from / 64] & (~uint64_t(0) << (from % 64));
  for (size_t w = from / 64;;) {
    for (; bits; bits &= bits - 1) *out++ = uint32_t(w * 64) + uint32_t(std::countr_zero(bits));
    if (++w > last) return out;
    bits = stops[w];
  }
}

#if defined(__x86_64__)
// A few positions a word are written whether the word holds them or not (tzcnt of
// no bits is 64), so that how many it holds costs no branch.
__attribute__((target("popcnt,bmi"))) uint32_t* listStopsBmi(const uint64_t* stops, size_t from, size_t last,
                                                              uint32_t* out) {
  uint64_t bits = stops[from / 64] & (~uint64_t(0) << (from % 64));
  for (size_t w = from / 64;;) {
    const uint32_t base = uint32_t(w * 64);
    const int count = int(_mm_popcnt_u64(bits));
    for (int k = 0; k < 4; ++k) {
      out[k] = base + uint32_t(_tzcnt_u64(bits));
      bits = _blsr_u64(bits);
    }
    for (int k = 4; k < count; ++k) {
      out[k] = base + uint32_t(_tzcnt_u64(bits));
      bits = _blsr_u64(bits);
    }
    out += count;
    if (++w > last) return out;
    bits = stops[w];
  }
}
#endif

ListStops bestListStops() {
  static const ListStops best = [] {
#if defined(__x86_64__)
    __builtin_cpu_init();
    if (__builtin_cpu_supports("popcnt") && __builtin_cpu_supports("bmi")) return listStopsBmi;
#endif
    return listStopsPlain;
  }();
  return best;
}

// How many NUL bytes begin p[0, n), 32 bytes a step: a sparse file or a tail of
// zeros passes at memory speed, not at a stop a byte.
size_t zeroRun(const char* p, size_t n) {
  size_t i = 0;
  for (; i + 32 <= n; i += 32) {
    uint64_t w[4];
    std::memcpy(w, p + i, sizeof w);
    if ((w[0] | w[1] | w[2] | w[3]) != 0) break;
  }
  while (i < n && p[i] == 0) ++i;
  return i;
}

// How many words of stops one list covers: its positions fit in kListRoom.
constexpr size_t kListWords = 256;
constexpr size_t kListRoom = kListWords * 64 + 8;

}  // namespace

struct TextFile::Impl {
  UniqueFd fd;
  std::unique_ptr<DecompressedFile> unpacked;  // a compressed file: its text
  std::string path;
  size_t block = TextFile::kBlockBytes;
  char* buf = nullptr;     // block + kSlack bytes, page-aligned
  uint64_t* stops = nullptr;  // the stop bits of the block (markStops)
  MarkStops markStops = bestMarkStops();
  ListStops listStops = bestListStops();
  int64_t bufStart = 0;    // file offset of buf[0]
  size_t bufLen = 0;
  size_t cur = 0;          // next byte: buf[cur], file offset bufStart + cur
  char byteBeforeBuf = 0;  // the byte at bufStart - 1 after a sequential refill
  int64_t length = 0;
  int64_t textLineBegin = 0;  // offset where the text line being read began
  bool atLineStart = true;    // no piece of a line read yet: the line begins at cur
  std::string own;            // a line that crosses a block end, or has NULs dropped
  // The stops ahead of the quick path as a list, so that finding a line's end does
  // not wait on the end of the line before. Valid while cur is listCur; a new block
  // empties it (dropList).
  uint32_t* list = nullptr;
  const uint32_t* listNext = nullptr;
  const uint32_t* listEnd = nullptr;
  size_t listCur = SIZE_MAX;
  uint64_t listsMade = 0;  // tells a quick mark whether its list is still the one
  int64_t lastLineStart = 0;  // 1-based
  bool unixLineEnds = false;
  bool truncated = false;
  std::function<void()> longLineHook;
  std::function<void(int64_t)> endHook;
  int64_t lateLfAt = -1;  // see takeLateLf

  void allocate() {
    if (buf) return;
    size_t bytes = (block + kSlack + 4095) / 4096 * 4096;
    buf = static_cast<char*>(std::aligned_alloc(4096, bytes));
    if (!buf) throw std::bad_alloc();
    // Defined bytes throughout, so vector loads past the data read no garbage.
    std::memset(buf, 0, bytes);
    size_t words = block / 64 + 2;  // one bit a byte, the sentinel, a spare word
    stops = static_cast<uint64_t*>(std::aligned_alloc(64, (words * 8 + 63) / 64 * 64));
    list = static_cast<uint32_t*>(std::malloc(kListRoom * sizeof(uint32_t)));
    if (!stops || !list) throw std::bad_alloc();
  }
  ~Impl() {
    closeFd();
    std::free(buf);
    std::free(stops);
    std::free(list);
  }

  int64_t offset() const { return bufStart + int64_t(cur); }

  void closeFd() {
    unpacked.reset();
    fd.reset();
  }

  // Up to n bytes of the text from 0-based `at`: the file's own, or those a
  // compressed file decodes to.
  ssize_t readAt(char* to, size_t n, int64_t at) {
    if (unpacked) return ssize_t(unpacked->readAt(to, n, at));
    ssize_t got;
    do {
      got = ::pread(fd.get(), to, n, off_t(at));
    } while (got < 0 && errno == EINTR);
    if (got < 0) throwErrno(errno, path);
    return got;
  }

  // A read short of the length seen so far: the file has shrunk. It now ends where
  // it ends, so the bytes that are gone are not walked one by one as Ctrl-Z stops.
  void lookAtLengthAgain() {
    if (unpacked) return;  // its text has the length it decodes to
    struct stat st;
    if (::fstat(fd.get(), &st) == 0) length = st.st_size;
  }

  // Moves the block on; false at the end of the file (the block is kept then). At
  // the end of a file still written (an end hook), waits for more when `mayWait`.
  bool refill(bool mayWait = true) {
    int64_t next = bufStart + int64_t(bufLen);
    char lastByte = bufLen > 0 ? buf[bufLen - 1] : byteBeforeBuf;
    ssize_t n;
    for (;;) {
      n = readAt(buf, block, next);
      // A compressed file is read as it stands: its end is no place to wait.
      if (n > 0 || !mayWait || !endHook || unpacked) break;
      waitAtEnd(next);
    }
    if (next + n < length && size_t(n) < block) lookAtLengthAgain();
    // A file still written has grown past the length last seen.
    if (endHook && !unpacked && next + n > length) length = next + n;
    if (n == 0) return false;
    byteBeforeBuf = lastByte;
    bufStart = next;
    bufLen = size_t(n);
    cur = 0;
    dropList();
    markStops(buf, bufLen, unixLineEnds ? kLf : kCr, stops);
    return true;
  }

  // More LF that follow no CR than CR in the first 64 KiB: the evidence, not one
  // stray byte, decides. Read apart from the block when it is smaller.
  bool writtenOnUnix() {
    std::string own;
    const char* probe = buf;
    size_t n = bufLen < kUnixProbe ? bufLen : kUnixProbe;
    if (block < kUnixProbe && int64_t(bufLen) < textLength()) {
      own.resize(kUnixProbe);
      ssize_t got = readAt(own.data(), kUnixProbe, 0);
      probe = own.data();
      n = size_t(got);
    }
    size_t crs = 0, loneLfs = 0;
    for (size_t i = 0; i < n; ++i) {
      crs += probe[i] == kCr;
      loneLfs += probe[i] == kLf && (i == 0 || probe[i - 1] != kCr);
    }
    return loneLfs > crs;
  }

  // The length of the text: a compressed file's decodes to it only when first asked.
  int64_t textLength() {
    if (length < 0) length = unpacked->length();
    return length;
  }

  void waitAtEnd(int64_t bytesRead) {
    endHook(bytesRead);
    lookAtLengthAgain();
  }

  bool haveByte() { return cur < bufLen || refill(); }

  // A CR that ended a line was the last byte there was, and a line read from right
  // after it now: a LF that came after the CR since is part of that line end.
  void takeLateLf() {
    if (lateLfAt != offset()) return;
    lateLfAt = -1;
    if (haveByte() && buf[cur] == kLf) ++cur;
  }

  bool atEndOrCtrlZ() { return !haveByte() || buf[cur] == kCtrlZ; }

  // A CR right after a LF of the line being read (not the LF of a CR LF) stays in it.
  bool crStaysInLine() const {
    if (offset() - 1 < textLineBegin) return false;
    char before = cur > 0 ? buf[cur - 1] : byteBeforeBuf;
    return before == kLf;
  }

  void endLine() {
    textLineBegin = offset();
    atLineStart = true;
  }

  // Most lines lie whole in the block and end in a line end that is not kept: they
  // take this path, with no loop and no copy. False leaves everything to scanLine.
  bool quickLine(std::string_view& out, size_t maxKeep) {
    const size_t from = cur;
    if (!atLineStart) return false;
    if (listNext == listEnd || listCur != from) [[unlikely]] {
      if (!newList()) return false;
    }
    const size_t end = *listNext;
    if (end + 1 >= bufLen || end - from > maxKeep) return false;
    const char c = buf[end];
    if (unixLineEnds ? c != kLf : c != kCr || (end > from && buf[end - 1] == kLf)) return false;
    out = std::string_view(buf + from, end - from);
    cur = listCur = end + 1 + size_t(!unixLineEnds && buf[end + 1] == kLf);
    ++listNext;
    lastLineStart = bufStart + int64_t(from) + 1;
    return true;
  }

  // The stops from cur on, for up to kListWords words; false when there are none.
  bool newList() {
    if (cur >= bufLen) return false;
    const size_t last = std::min(bufLen / 64, cur / 64 + kListWords - 1);
    ++listsMade;
    listNext = list;
    listEnd = listStops(stops, cur, last, list);
    listCur = cur;
    return listNext != listEnd;
  }
  void dropList() {
    listNext = listEnd;
    ++listsMade;
  }

  // The file stands as after a cut read while the hook runs, so that a hook that
  // throws leaves it so.
  void callLongLineHook() {
    truncated = true;
    atLineStart = false;
    longLineHook();
    truncated = false;
  }

  // A line that runs past a block gets room for the rest of the file at once, rather
  // than doubling its room and copying itself each time: held once, not twice at each
  // step. The room is address space only until bytes go into it. A file that grows
  // while read, or room the system will not give, falls back to the doubling.
  void roomForRestOfLine(std::string& line, size_t maxKeep) const {
    if (line.capacity() - line.size() >= block) return;
    const auto rest = size_t(std::max<int64_t>(length - offset(), 0));
    const size_t wanted = std::min(maxKeep, line.size() + rest + 1);
    if (wanted <= line.capacity()) return;
    try {
      line.reserve(wanted);
    } catch (const std::bad_alloc&) {
    }
  }

  // Reads on to the line end, keeping at most maxKeep bytes in *out (none when null).
  bool scanLine(std::string* out, size_t maxKeep) {
    // The quick path leaves textLineBegin behind; at a line start it is the position.
    if (atLineStart) textLineBegin = offset();
    if (atEndOrCtrlZ()) return false;
    size_t kept = 0;
    for (;;) {
      if (cur == bufLen) {
        if (longLineHook && offset() - textLineBegin > int64_t(block)) [[unlikely]]
          callLongLineHook();
        if (out && out->size() >= block) [[unlikely]]
          roomForRestOfLine(*out, maxKeep);
        if (!refill()) break;
      }
      const char* p = buf + cur;
      size_t stop = nextStop(stops, cur) - cur;
      size_t room = maxKeep - kept;
      if (stop > room) {
        if (out) out->append(p, room);
        cur += room;
        truncated = true;
        atLineStart = false;
        return true;
      }
      if (out) out->append(p, stop);
      kept += stop;
      cur += stop;
      if (cur == bufLen) continue;
      char c = buf[cur];
      if (c == 0) {
        cur += zeroRun(buf + cur, bufLen - cur);
        continue;
      }
      if (c == kCtrlZ) break;  // left for the caller, which may skip it
      if (!unixLineEnds && crStaysInLine()) {
        if (kept == maxKeep) {
          truncated = true;
          atLineStart = false;
          return true;
        }
        if (out) out->push_back(kCr);
        ++kept;
        ++cur;
        continue;
      }
      ++cur;
      if (!unixLineEnds) {
        // Not waited for: the line is whole, and a LF still to come is taken later.
        if (cur < bufLen || refill(false)) {
          if (buf[cur] == kLf) ++cur;
        } else {
          lateLfAt = offset();
        }
      }
      break;
    }
    endLine();
    return true;
  }
};

TextFile::TextFile(size_t blockBytes, StopScan scan) : impl_(std::make_unique<Impl>()) {
  // Positions in a block are 32-bit in the list of its stops.
  impl_->block = std::clamp(blockBytes, size_t(1), size_t(1) << 30);
  if (MarkStops chosen = markStopsFor(scan)) impl_->markStops = chosen;
}

bool TextFile::hasStopScan(StopScan scan) { return scan == StopScan::best || markStopsFor(scan); }

TextFile::~TextFile() = default;
TextFile::TextFile(TextFile&&) noexcept = default;
TextFile& TextFile::operator=(TextFile&&) noexcept = default;

void TextFile::open(const std::string& dosName) {
  std::string host = hostPath(dosName);
  if (host.empty()) throw DosError(err::pathNotFound, dosName + ": no such drive");
  openHost(host);
}

void TextFile::openHost(const std::string& hostPath) {
  // A named pipe cannot hang the open: it is refused, as a device or directory is.
  openDescriptor(openRegularFile(hostPath, O_RDONLY), hostPath);
}

void TextFile::openDescriptor(UniqueFd fd, const std::string& shownPath) {
  if (!impl_) impl_ = std::make_unique<Impl>();
  close();
  Impl& f = *impl_;
  f.allocate();
  f.fd = std::move(fd);
  struct stat st;
  if (::fstat(f.fd.get(), &st) != 0) throwPathError(errno, shownPath);
  ::posix_fadvise(f.fd.get(), 0, 0, POSIX_FADV_SEQUENTIAL);
  f.path = shownPath;
  f.length = st.st_size;
  f.refill();
  // The first block tells a compressed file, which is then read as its text.
  if (const Compression kind = compressionOf(std::string_view(f.buf, std::min(f.bufLen, kCompressionProbeBytes)));
      kind != Compression::none) {
    if (kind == Compression::zip) {
      close();
      throw CompressedFileError(err::badFileName, shownPath, kZipRefusal);
    }
    f.unpacked = std::make_unique<DecompressedFile>(f.fd.get(), kind, shownPath);
    f.length = -1;  // told when asked for, or when a read meets the end
    f.bufLen = 0;
    f.refill();
  }
  f.unixLineEnds = f.writtenOnUnix();
  if (f.unixLineEnds) f.markStops(f.buf, f.bufLen, kLf, f.stops);
  f.dropList();
}

void TextFile::close() {
  if (!impl_) return;
  Impl& f = *impl_;
  f.closeFd();
  f.path.clear();
  f.bufStart = f.length = f.textLineBegin = f.lastLineStart = 0;
  f.bufLen = f.cur = 0;
  f.byteBeforeBuf = 0;
  f.unixLineEnds = f.truncated = false;
  f.lateLfAt = -1;
  f.atLineStart = true;
}

bool TextFile::isOpen() const { return impl_ && impl_->fd.valid(); }

namespace {
inline void requireOpen(const TextFile& file) {
  if (!file.isOpen()) [[unlikely]]
    throw std::logic_error("text file used while not open");
}
}  // namespace

std::string TextFile::readLine() {
  std::string line;
  if (!readLine(line)) throw DosError(err::readPastEnd, impl_->path + ": read past the end");
  return line;
}

bool TextFile::readLine(std::string& out, size_t maxKeep) {
  std::string_view line;
  Impl* f = impl_.get();
  if (f && f->quickLine(line, maxKeep)) [[likely]] {
    out.assign(line);
    return true;
  }
  // Straight into `out`: a long line is not held in the file's buffer as well.
  return scanLineInto(out, maxKeep);
}

bool TextFile::readLineView(std::string_view& out, size_t maxKeep) {
  // A closed file has no bytes in its block, so it never takes the quick path; nor
  // does a file with a piece of a line read, so truncated() is false already.
  Impl* f = impl_.get();
  if (f && f->quickLine(out, maxKeep)) [[likely]]
    return true;
  return readLineSlowly(out, maxKeep);
}

bool TextFile::readQuickLine(std::string_view& out, size_t maxKeep) {
  return impl_ && impl_->quickLine(out, maxKeep);
}

size_t TextFile::readPlainLines(const PlainLineRule& rule, const char*& base, uint32_t* start, uint32_t* length,
                                size_t most) {
  if (!impl_) return 0;
  Impl& f = *impl_;
  if (!f.atLineStart) return 0;
  if (f.listNext == f.listEnd || f.listCur != f.cur) {
    if (!f.newList()) return 0;
  }
  // Held in locals, so the loop keeps them in registers.
  const char* const buf = f.buf;
  const size_t bufLen = f.bufLen;
  const bool unixLineEnds = f.unixLineEnds;
  const uint32_t* next = f.listNext;
  const uint32_t* const end = std::min(f.listEnd, next + most);
  size_t from = f.cur, last = from;
  if (!base) base = buf + from;
  const size_t baseAt = size_t(base - buf);
  size_t got = 0;
  for (; next != end; ++next) {
    const size_t stop = *next;
    if (stop + 1 >= bufLen || stop - from > rule.maxLength) break;
    const char c = buf[stop];
    if (unixLineEnds ? c != kLf : c != kCr || (stop > from && buf[stop - 1] == kLf)) break;
    if (stop > from && rule.looked[static_cast<unsigned char>(buf[from])]) break;
    start[got] = uint32_t(from - baseAt);
    length[got] = uint32_t(stop - from);
    ++got;
    last = from;
    from = stop + 1 + size_t(!unixLineEnds && buf[stop + 1] == kLf);
  }
  if (got == 0) return 0;
  f.listNext = next;
  f.cur = f.listCur = from;
  f.lastLineStart = f.bufStart + int64_t(last) + 1;
  return got;
}

TextFile::QuickMark TextFile::quickMark() const {
  if (!impl_) return {};
  const Impl& f = *impl_;
  return {f.offset() + 1, f.listCur == f.cur ? f.listNext : nullptr, f.listsMade};
}

void TextFile::backToQuickMark(const QuickMark& mark) {
  seek(mark.position);
  Impl& f = *impl_;
  if (mark.stopsAhead && mark.stopsListed == f.listsMade) {
    f.listNext = static_cast<const uint32_t*>(mark.stopsAhead);
    f.listCur = f.cur;
  }
}

__attribute__((noinline)) bool TextFile::readLineSlowly(std::string_view& out, size_t maxKeep) {
  requireOpen(*this);
  out = {};
  if (!scanLineInto(impl_->own, maxKeep)) return false;
  out = impl_->own;
  return true;
}

__attribute__((noinline)) bool TextFile::scanLineInto(std::string& into, size_t maxKeep) {
  requireOpen(*this);
  Impl& f = *impl_;
  f.truncated = false;
  f.takeLateLf();
  const int64_t start = f.offset() + 1;
  into.clear();
  if (!f.scanLine(&into, maxKeep)) return false;
  f.lastLineStart = start;
  return true;
}

void TextFile::setLongLineHook(std::function<void()> hook) {
  if (!impl_) impl_ = std::make_unique<Impl>();
  impl_->longLineHook = std::move(hook);
}

bool TextFile::truncated() const { return impl_ && impl_->truncated; }

void TextFile::skipRestOfLine() {
  requireOpen(*this);
  if (!impl_->truncated) return;
  impl_->truncated = false;
  impl_->scanLine(nullptr, SIZE_MAX);
}

int64_t TextFile::position() const { return impl_ ? impl_->offset() + 1 : 1; }

int64_t TextFile::lineStart() const { return impl_ ? impl_->lastLineStart : 0; }

void TextFile::seek(int64_t position) {
  requireOpen(*this);
  if (position <= 0)
    throw DosError(err::badRecordNumber, impl_->path + ": bad position " + std::to_string(position));
  Impl& f = *impl_;
  int64_t target = position - 1;
  if (target >= f.bufStart && target <= f.bufStart + int64_t(f.bufLen)) {
    f.cur = size_t(target - f.bufStart);
  } else {
    f.bufStart = target;
    f.bufLen = 0;
    f.cur = 0;
  }
  f.textLineBegin = target;
  f.atLineStart = true;
  f.truncated = false;
}

int64_t TextFile::length() const { return isOpen() ? impl_->textLength() : 0; }

Compression TextFile::compression() const {
  return isOpen() && impl_->unpacked ? impl_->unpacked->kind() : Compression::none;
}

bool TextFile::atEndOrCtrlZ() {
  requireOpen(*this);
  impl_->takeLateLf();
  return impl_->atEndOrCtrlZ();
}

void TextFile::setEndHook(std::function<void(int64_t)> hook) {
  if (!impl_) impl_ = std::make_unique<Impl>();
  impl_->endHook = std::move(hook);
}

bool TextFile::awaitBytesAfterPosition() {
  requireOpen(*this);
  Impl& f = *impl_;
  if (!f.endHook || f.unpacked || f.cur >= f.bufLen || f.buf[f.cur] != kCtrlZ) return false;
  while (f.textLength() <= f.offset() + 1) f.waitAtEnd(f.offset() + 1);
  return true;
}

FileIdentity TextFile::identity() const {
  requireOpen(*this);
  return identityOfFd(impl_->fd.get(), impl_->path);
}

bool TextFile::unixLineEnds() const { return impl_ && impl_->unixLineEnds; }

}  // namespace ms
