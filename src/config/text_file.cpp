// 64-bit file offsets on every target, so files over 2 GiB read to their end.
#define _FILE_OFFSET_BITS 64

#include "config/text_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "console/dos_error.h"
#include "console/files.h"

namespace ms {
namespace {

static_assert(sizeof(off_t) == 8, "file offsets must be 64-bit");

constexpr size_t kBlock = TextFile::kBlockBytes;
// Room past a full block, so the scanner may load whole vectors at its end.
constexpr size_t kSlack = 64;
constexpr size_t kUnixProbe = 64 * 1024;
constexpr char kCr = 13;
constexpr char kLf = 10;
constexpr char kCtrlZ = 26;

// The first byte of p[0, n) that is the line end, a NUL or a Ctrl-Z; n when none is.
// May look at up to 15 bytes past n, which the slack keeps inside the buffer.
size_t findStop(const char* p, size_t n, char lineEnd) {
#if defined(__SSE2__)
  const __m128i end = _mm_set1_epi8(lineEnd);
  const __m128i nul = _mm_setzero_si128();
  const __m128i ctrlZ = _mm_set1_epi8(kCtrlZ);
  for (size_t i = 0; i < n; i += 16) {
    __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
    __m128i hit = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, end), _mm_cmpeq_epi8(v, nul)),
                               _mm_cmpeq_epi8(v, ctrlZ));
    if (unsigned bits = unsigned(_mm_movemask_epi8(hit))) {
      size_t k = i + size_t(__builtin_ctz(bits));
      return k < n ? k : n;
    }
  }
  return n;
#else
  for (size_t i = 0; i < n; ++i)
    if (p[i] == lineEnd || p[i] == 0 || p[i] == kCtrlZ) return i;
  return n;
#endif
}

}  // namespace

struct TextFile::Impl {
  int fd = -1;
  std::string path;
  char* buf = nullptr;     // kBlock + kSlack bytes, page-aligned
  int64_t bufStart = 0;    // file offset of buf[0]
  size_t bufLen = 0;
  size_t cur = 0;          // next byte: buf[cur], file offset bufStart + cur
  char byteBeforeBuf = 0;  // the byte at bufStart - 1 after a sequential refill
  int64_t length = 0;
  int64_t textLineBegin = 0;  // offset where the text line being read began
  int64_t lastLineStart = 0;  // 1-based
  bool unixLineEnds = false;
  bool truncated = false;

  void allocate() {
    if (buf) return;
    buf = static_cast<char*>(std::aligned_alloc(4096, kBlock + 4096));
    if (!buf) throw std::bad_alloc();
    // Defined bytes throughout, so vector loads past the data read no garbage.
    std::memset(buf, 0, kBlock + kSlack);
  }
  ~Impl() {
    closeFd();
    std::free(buf);
  }

  int64_t offset() const { return bufStart + int64_t(cur); }

  void closeFd() {
    if (fd >= 0) ::close(fd);
    fd = -1;
  }

  // Moves the block on; false at the end of the file (the block is kept then).
  bool refill() {
    int64_t next = bufStart + int64_t(bufLen);
    ssize_t n;
    do {
      n = ::pread(fd, buf, kBlock, off_t(next));
    } while (n < 0 && errno == EINTR);
    if (n < 0) throwErrno(errno, path);
    if (n == 0) return false;
    if (bufLen > 0) byteBeforeBuf = buf[bufLen - 1];
    bufStart = next;
    bufLen = size_t(n);
    cur = 0;
    return true;
  }

  bool haveByte() { return cur < bufLen || refill(); }

  bool atEndOrCtrlZ() { return !haveByte() || buf[cur] == kCtrlZ; }

  // A CR right after a LF of the line being read (not the LF of a CR LF) stays in it.
  bool crStaysInLine() const {
    if (offset() - 1 < textLineBegin) return false;
    char before = cur > 0 ? buf[cur - 1] : byteBeforeBuf;
    return before == kLf;
  }

  void endLine() { textLineBegin = offset(); }

  // Reads on to the line end, keeping at most maxKeep bytes in *out (none when null).
  bool scanLine(std::string* out, size_t maxKeep) {
    if (atEndOrCtrlZ()) return false;
    size_t kept = 0;
    const char lineEnd = unixLineEnds ? kLf : kCr;
    for (;;) {
      if (cur == bufLen && !refill()) break;
      const char* p = buf + cur;
      size_t stop = findStop(p, bufLen - cur, lineEnd);
      size_t room = maxKeep - kept;
      if (stop > room) {
        if (out) out->append(p, room);
        cur += room;
        truncated = true;
        return true;
      }
      if (out) out->append(p, stop);
      kept += stop;
      cur += stop;
      if (cur == bufLen) continue;
      char c = buf[cur];
      if (c == 0) {
        ++cur;
        continue;
      }
      if (c == kCtrlZ) break;  // left for the caller, which may skip it
      if (!unixLineEnds && crStaysInLine()) {
        if (kept == maxKeep) {
          truncated = true;
          return true;
        }
        if (out) out->push_back(kCr);
        ++kept;
        ++cur;
        continue;
      }
      ++cur;
      if (!unixLineEnds && haveByte() && buf[cur] == kLf) ++cur;
      break;
    }
    endLine();
    return true;
  }
};

TextFile::TextFile() : impl_(std::make_unique<Impl>()) {}
TextFile::~TextFile() = default;
TextFile::TextFile(TextFile&&) noexcept = default;
TextFile& TextFile::operator=(TextFile&&) noexcept = default;

void TextFile::open(const std::string& dosName) {
  std::string host = hostPath(dosName);
  if (host.empty()) throw DosError(err::pathNotFound, dosName + ": no such drive");
  openHost(host);
}

void TextFile::openHost(const std::string& hostPath) {
  if (!impl_) impl_ = std::make_unique<Impl>();
  close();
  Impl& f = *impl_;
  f.allocate();
  // Non-blocking, so a named pipe cannot hang the open; it is refused below.
  int fd = ::open(hostPath.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) throwPathError(errno, hostPath);
  struct stat st;
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    throw DosError(err::badFileName, hostPath + ": not a file");
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  ::posix_fadvise(fd, 0, 0, POSIX_FADV_SEQUENTIAL);
  f.fd = fd;
  f.path = hostPath;
  f.length = st.st_size;
  f.refill();
  size_t probe = f.bufLen < kUnixProbe ? f.bufLen : kUnixProbe;
  f.unixLineEnds = probe > 0 && !std::memchr(f.buf, kCr, probe) && std::memchr(f.buf, kLf, probe);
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
}

bool TextFile::isOpen() const { return impl_ && impl_->fd >= 0; }

namespace {
void requireOpen(const TextFile& file) {
  if (!file.isOpen()) throw std::logic_error("text file used while not open");
}
}  // namespace

std::string TextFile::readLine() {
  std::string line;
  if (!readLine(line)) throw DosError(err::readPastEnd, impl_->path + ": read past the end");
  return line;
}

bool TextFile::readLine(std::string& out, size_t maxKeep) {
  requireOpen(*this);
  out.clear();
  Impl& f = *impl_;
  f.truncated = false;
  int64_t start = f.offset() + 1;
  if (!f.scanLine(&out, maxKeep)) return false;
  f.lastLineStart = start;
  return true;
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
  f.truncated = false;
}

int64_t TextFile::length() const { return isOpen() ? impl_->length : 0; }

bool TextFile::atEndOrCtrlZ() {
  requireOpen(*this);
  return impl_->atEndOrCtrlZ();
}

bool TextFile::unixLineEnds() const { return impl_ && impl_->unixLineEnds; }

}  // namespace ms
