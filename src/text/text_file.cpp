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
#include <vector>

#include "platform/compressed_file.h"
#include "platform/dos_error.h"
#include "platform/files.h"
#include "platform/unique_fd.h"
#include "text/follow_wait.h"
#include "text/reading_block.h"

namespace ms {
namespace {

static_assert(sizeof(off_t) == 8, "file offsets must be 64-bit");

// Room past a full block, so the scanner may load whole vectors at its end.
constexpr size_t kSlack = 64;
// The first bytes, which tell how the lines end (and a compressed file).
constexpr size_t kUnixProbe = 64 * 1024;

}  // namespace

// The file's reading block (buf, stops, bufStart, bufLen, unixLineEnds) with the
// state of the read around it.
struct TextFile::Impl : ReadingBlock {
  UniqueFd fd;
  std::unique_ptr<DecompressedFile> unpacked;  // a compressed file: its text
  std::string path;
  size_t block = TextFile::kBlockBytes;
  MarkStops markStops = bestMarkStops();
  size_t cur = 0;          // next byte: buf[cur], file offset bufStart + cur
  char byteBeforeBuf = 0;  // the byte at bufStart - 1 after a sequential refill
  int64_t length = 0;
  int64_t textLineBegin = 0;  // offset where the text line being read began
  bool atLineStart = true;    // no piece of a line read yet: the line begins at cur
  std::string own;            // a line that crosses a block end, or has NULs dropped
  // The stops ahead of the quick path; a new block empties it.
  StopList quick;
  int64_t lastLineStart = 0;  // 1-based
  bool truncated = false;
  std::function<bool()> longLineHook;
  FollowWait follow;  // the end hook
  int64_t lateLfAt = -1;  // see takeLateLf
  // buf[0, ahead) holds the first bytes of the file, read at open for what they
  // tell: the block at 0 reads only the rest, and none when `aheadIsAll`. A file
  // moved away at once (a job's piece) reads no more than these.
  size_t ahead = 0;
  bool aheadIsAll = false;
  size_t made = 0;  // buf[0, made) has been written: its pages are there

  void allocate() {
    if (buf) return;
    size_t bytes = (block + kSlack + 4095) / 4096 * 4096;
    buf = static_cast<char*>(std::aligned_alloc(4096, bytes));
    if (!buf) throw std::bad_alloc();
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

  // Up to n bytes of the text from `at` into buf[to]. The pages the read should fill
  // are written first, once: with many jobs at once, a read that faults them in a
  // page at a time inside the system call takes longer. A small file makes no more
  // than it holds.
  ssize_t readIntoBlock(size_t to, size_t n, int64_t at) {
    size_t expected = n;
    if (!unpacked) expected = std::min(n, size_t(std::max<int64_t>(length - at, 0)));
    if (to + expected > made) {
      std::memset(buf + made, 0, to + expected - made);
      made = to + expected;
    }
    return readAt(buf + to, n, at);
  }

  // The block at `next` into buf: what open read there is not read again.
  ssize_t readBlock(int64_t next) {
    const size_t kept = std::exchange(ahead, 0);  // a read elsewhere writes over them
    if (next != 0 || kept == 0) return readIntoBlock(0, block, next);
    if (aheadIsAll || kept == block) return ssize_t(kept);
    return ssize_t(kept) + readIntoBlock(kept, block - kept, int64_t(kept));
  }

  // Moves the block on; false at the end of the file (the block is kept then). At
  // the end of a file still written (an end hook), waits for more when `mayWait`.
  bool refill(bool mayWait = true) {
    int64_t next = bufStart + int64_t(bufLen);
    char lastByte = bufLen > 0 ? buf[bufLen - 1] : byteBeforeBuf;
    ssize_t n;
    for (;;) {
      n = readBlock(next);
      // A compressed file is read as it stands: its end is no place to wait.
      if (n > 0 || !mayWait || !follow.on() || unpacked) break;
      follow.wait(fd.get(), next, length);
    }
    // A compressed file's text has the length it decodes to.
    if (!unpacked) follow.lookAtLength(fd.get(), next, n, block, length);
    if (n == 0) return false;
    byteBeforeBuf = lastByte;
    bufStart = next;
    bufLen = size_t(n);
    cur = 0;
    quick.drop();
    // The block is not cleared: only the bytes the stop scan loads past the data are.
    std::memset(buf + bufLen, 0, kSlack);
    markStops(buf, bufLen, unixLineEnds ? kLf : kCr, stops);
    return true;
  }

  // The first kUnixProbe bytes of the text: read into the block and kept there for
  // its first read, or into `apart` when the block is smaller.
  std::string_view readStart(std::string& apart) {
    char* to = buf;
    if (block < kUnixProbe) {
      apart.resize(kUnixProbe + kSlack);
      to = apart.data();
    }
    const auto got = size_t(to == buf ? readIntoBlock(0, kUnixProbe, 0) : readAt(to, kUnixProbe, 0));
    std::memset(to + got, 0, kSlack);  // loaded by the stop scan
    if (to == buf) {
      ahead = got;
      aheadIsAll = got < kUnixProbe;
    }
    return {to, got};
  }

  // More LF that follow no CR than CR in the first 64 KiB: the evidence, not one
  // stray byte, decides. Counted in the stop bits of the bytes scanned for CR and
  // for LF: a NUL or Ctrl-Z stops both scans and so drops out.
  bool writtenOnUnix(std::string_view probe) const {
    const size_t words = probe.size() / 64 + 1;
    std::vector<uint64_t> atCr(words + 1), atLf(words + 1);
    markStops(probe.data(), probe.size(), kCr, atCr.data());
    markStops(probe.data(), probe.size(), kLf, atLf.data());
    size_t crs = 0, loneLfs = 0;
    uint64_t crBefore = 0;  // the byte before the word is a CR
    for (size_t w = 0; w < words; ++w) {
      const uint64_t cr = atCr[w] & ~atLf[w];
      const uint64_t lf = atLf[w] & ~atCr[w];
      crs += size_t(std::popcount(cr));
      loneLfs += size_t(std::popcount(lf & ~(cr << 1 | crBefore)));
      crBefore = cr >> 63;
    }
    return loneLfs > crs;
  }

  // The length of the text: a compressed file's decodes to it only when first asked.
  int64_t textLength() {
    if (length < 0) length = unpacked->length();
    return length;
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
    if (!atLineStart || !ReadingBlock::quickLine(cur, quick, out, maxKeep)) return false;
    lastLineStart = bufStart + int64_t(from) + 1;
    return true;
  }

  // The file stands as after a cut read while the hook runs, so that a hook that
  // gives the read up, or throws, leaves it so.
  bool readOnInLongLine() {
    truncated = true;
    atLineStart = false;
    if (!longLineHook()) return false;
    truncated = false;
    return true;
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
  LineRead scanLine(std::string* out, size_t maxKeep) {
    // The quick path leaves textLineBegin behind; at a line start it is the position.
    if (atLineStart) textLineBegin = offset();
    if (atEndOrCtrlZ()) return LineRead::none;
    size_t kept = 0;
    for (;;) {
      if (cur == bufLen) {
        if (longLineHook && offset() - textLineBegin > int64_t(block)) [[unlikely]] {
          if (!readOnInLongLine()) return LineRead::givenUp;
        }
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
        return LineRead::cut;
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
          return LineRead::cut;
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
    return LineRead::whole;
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
  // The first bytes tell a compressed file, which is then read as its text, and how
  // the lines end; the block is read when a line is.
  std::string apart;
  std::string_view start = f.readStart(apart);
  if (const Compression kind = compressionOf(start.substr(0, kCompressionProbeBytes)); kind != Compression::none) {
    if (kind == Compression::zip) {
      close();
      throw CompressedFileError(err::badFileName, shownPath, kZipRefusal);
    }
    f.unpacked = std::make_unique<DecompressedFile>(f.fd.get(), kind, shownPath);
    f.length = -1;  // told when asked for, or when a read meets the end
    start = f.readStart(apart);
    // The text is read again from its start: a damaged stream then fails where a
    // read of the whole block first meets the damage.
    f.ahead = 0;
  }
  f.unixLineEnds = f.writtenOnUnix(start);
  f.quick.drop();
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
  f.ahead = 0;
  f.atLineStart = true;
}

bool TextFile::isOpen() const { return impl_ && impl_->fd.valid(); }

namespace {
inline void requireOpen(const TextFile& file) {
  if (!file.isOpen()) [[unlikely]]
    throw std::logic_error("text file used while not open");
}
}  // namespace

LineRead TextFile::read(std::string_view& line, size_t maxKeep, std::string* gather) {
  // A closed file has no bytes in its block, so it never takes the quick path; nor
  // does a file with a piece of a line read, so truncated() is false already.
  Impl* f = impl_.get();
  if (f && f->quickLine(line, maxKeep)) [[likely]]
    return LineRead::whole;
  return readSlowly(line, maxKeep, gather);
}

__attribute__((noinline)) LineRead TextFile::readSlowly(std::string_view& line, size_t maxKeep, std::string* gather) {
  requireOpen(*this);
  Impl& f = *impl_;
  // Straight into the caller's string: a long line is not held in the file's buffer
  // as well.
  std::string& into = gather ? *gather : f.own;
  line = {};
  f.truncated = false;
  f.takeLateLf();
  const int64_t start = f.offset() + 1;
  into.clear();
  const LineRead got = f.scanLine(&into, maxKeep);
  if (got == LineRead::none) return got;
  f.lastLineStart = start;
  line = into;
  return got;
}

DosError TextFile::readPastEnd() const {
  return DosError(err::readPastEnd, (impl_ ? impl_->path : std::string()) + ": read past the end");
}

BlockWalk TextFile::walk() {
  if (!impl_) impl_ = std::make_unique<Impl>();
  Impl& f = *impl_;
  return BlockWalk(f, f.cur, f.lastLineStart, f.atLineStart);
}

void TextFile::passWalk(const BlockWalk& walk) {
  Impl& f = *impl_;
  if (walk.cur_ == f.cur) return;  // no line walked
  f.quick.at = StopList::kAfterWalk;
  f.cur = walk.cur_;
  f.lastLineStart = walk.lineStart_;
}

void TextFile::setLongLineHook(std::function<bool()> hook) {
  if (!impl_) impl_ = std::make_unique<Impl>();
  impl_->longLineHook = std::move(hook);
}

bool TextFile::truncated() const { return impl_ && impl_->truncated; }

bool TextFile::skipRestOfLine() {
  requireOpen(*this);
  if (!impl_->truncated) return true;
  impl_->truncated = false;
  return impl_->scanLine(nullptr, SIZE_MAX) != LineRead::givenUp;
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
  impl_->follow.hook = std::move(hook);
}

bool TextFile::awaitBytesAfterPosition() {
  requireOpen(*this);
  Impl& f = *impl_;
  if (!f.follow.on() || f.unpacked || f.cur >= f.bufLen || f.buf[f.cur] != kCtrlZ) return false;
  while (f.length <= f.offset() + 1) f.follow.wait(f.fd.get(), f.offset() + 1, f.length);
  return true;
}

FileIdentity TextFile::identity() const {
  requireOpen(*this);
  return identityOfFd(impl_->fd.get(), impl_->path);
}

bool TextFile::unixLineEnds() const { return impl_ && impl_->unixLineEnds; }

}  // namespace ms
