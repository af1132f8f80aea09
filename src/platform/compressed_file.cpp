/*
 * Tells a file's compression from its first bytes and decodes it as one continuous text. A Codec
 * hides each library behind one step call; a Stream feeds it from a buffer of compressed bytes,
 * joins members that follow one another, and counts the decoded bytes. DecompressedFile keeps one
 * Stream between reads, so reading forwards is cheap, while going back builds a new one. Damage is
 * only noted while decoding, and becomes an exception when a read has no byte to give.
 */
#include "platform/compressed_file.h"

#include <bzlib.h>
#include <fcntl.h>
#include <lzma.h>
#include <unistd.h>
#include <zlib.h>
#include <zstd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <new>
#include <vector>

#include "platform/ascii.h"
#include "platform/dos_error.h"
#include "platform/files.h"

namespace ms {

Compression compressionOf(std::string_view b) {
  auto begins = [&](std::string_view magic) { return b.substr(0, magic.size()) == magic; };
  if (begins("\x1f\x8b")) return Compression::gzip;
  if (begins("BZh") && b.size() > 3 && b[3] >= '1' && b[3] <= '9') return Compression::bzip2;
  // The length is given because the magic ends in a zero byte, which a plain literal would lose as
  // its terminator.
  if (begins(std::string_view("\xfd" "7zXZ\0", 6))) return Compression::xz;
  if (begins("\x28\xb5\x2f\xfd")) return Compression::zstd;
  // The second signature is that of an archive with no entries, which has no local file header to
  // begin with.
  if (begins("PK\x03\x04") || begins("PK\x05\x06")) return Compression::zip;
  return Compression::none;
}

std::string_view withoutCompressionSuffix(std::string_view path) {
  for (std::string_view suffix : {".GZ", ".BZ2", ".XZ", ".ZST"}) {
    // The path must be longer than the suffix, so a file named just ".gz" keeps its name. Only one
    // suffix goes: "a.gz.gz" gives "a.gz".
    if (path.size() > suffix.size() && upperCasedAscii(path.substr(path.size() - suffix.size())) == suffix)
      return path.substr(0, path.size() - suffix.size());
  }
  return path;
}

const char* compressionName(Compression kind) {
  switch (kind) {
    case Compression::gzip: return "gzip";
    case Compression::bzip2: return "bzip2";
    case Compression::xz: return "xz";
    case Compression::zstd: return "zstd";
    case Compression::zip: return "zip";
    case Compression::none: break;
  }
  return "plain";
}

namespace {

// One decoder of one kind. step() decodes what it can of [in, in + inLeft) into
// [out, out + outLeft), moving both on.
struct Codec {
  // `memberEnd` is the end of one compressed member, not of the file: the caller looks for
  // another. `more` covers a step without progress too, so the caller has to watch for standstill.
  enum class Status { more, memberEnd, damaged };
  virtual ~Codec() = default;
  virtual Status step(const uint8_t*& in, size_t& inLeft, uint8_t*& out, size_t& outLeft) = 0;
  // Ready for the next member of a file of several, or for a new start.
  virtual void restart() = 0;
};

// No decoder may take more memory than this for its window, whatever a damaged
// header claims.
constexpr uint64_t kDecoderMemory = uint64_t(512) << 20;

struct GzipCodec final : Codec {
  z_stream z{};
  GzipCodec() {
    // 15 is the largest window, and the added 16 makes zlib accept a gzip wrapper only.
    if (inflateInit2(&z, 15 + 16) != Z_OK) throw std::bad_alloc();
  }
  ~GzipCodec() override { inflateEnd(&z); }
  Status step(const uint8_t*& in, size_t& inLeft, uint8_t*& out, size_t& outLeft) override {
    z.next_in = const_cast<Bytef*>(in);
    // zlib counts in 32 bits, so a larger span is offered in part. The progress below is measured
    // from the clamped counts, not from the caller's.
    z.avail_in = uInt(std::min<size_t>(inLeft, UINT32_MAX));
    z.next_out = out;
    z.avail_out = uInt(std::min<size_t>(outLeft, UINT32_MAX));
    const size_t inBefore = z.avail_in, outBefore = z.avail_out;
    const int rc = inflate(&z, Z_NO_FLUSH);
    in += inBefore - z.avail_in;
    inLeft -= inBefore - z.avail_in;
    out += outBefore - z.avail_out;
    outLeft -= outBefore - z.avail_out;
    if (rc == Z_STREAM_END) return Status::memberEnd;
    // Z_BUF_ERROR only says that no progress was possible with these buffers; decoding can go on
    // with more input or room.
    if (rc == Z_OK || rc == Z_BUF_ERROR) return Status::more;
    return Status::damaged;
  }
  void restart() override { inflateReset(&z); }
};

struct Bzip2Codec final : Codec {
  bz_stream b{};
  // Whether `b` holds an initialised decoder, and so whether an end call is due.
  bool live = false;
  Bzip2Codec() { restart(); }
  ~Bzip2Codec() override {
    if (live) BZ2_bzDecompressEnd(&b);
  }
  Status step(const uint8_t*& in, size_t& inLeft, uint8_t*& out, size_t& outLeft) override {
    b.next_in = reinterpret_cast<char*>(const_cast<uint8_t*>(in));
    b.avail_in = unsigned(std::min<size_t>(inLeft, UINT32_MAX));
    b.next_out = reinterpret_cast<char*>(out);
    b.avail_out = unsigned(std::min<size_t>(outLeft, UINT32_MAX));
    const size_t inBefore = b.avail_in, outBefore = b.avail_out;
    const int rc = BZ2_bzDecompress(&b);
    in += inBefore - b.avail_in;
    inLeft -= inBefore - b.avail_in;
    out += outBefore - b.avail_out;
    outLeft -= outBefore - b.avail_out;
    if (rc == BZ_STREAM_END) return Status::memberEnd;
    return rc == BZ_OK ? Status::more : Status::damaged;
  }
  void restart() override {
    // bzip2 has no reset call, so the old decoder is released and a new one made. The constructor
    // comes this way too, with nothing yet to release.
    if (live) BZ2_bzDecompressEnd(&b);
    b = bz_stream{};
    live = BZ2_bzDecompressInit(&b, 0, 0) == BZ_OK;
    if (!live) throw std::bad_alloc();
  }
};

struct XzCodec final : Codec {
  lzma_stream s = LZMA_STREAM_INIT;
  XzCodec() { restart(); }
  ~XzCodec() override { lzma_end(&s); }
  Status step(const uint8_t*& in, size_t& inLeft, uint8_t*& out, size_t& outLeft) override {
    s.next_in = in;
    s.avail_in = inLeft;
    s.next_out = out;
    s.avail_out = outLeft;
    const lzma_ret rc = lzma_code(&s, LZMA_RUN);
    in = s.next_in;
    inLeft = s.avail_in;
    out = s.next_out;
    outLeft = s.avail_out;
    if (rc == LZMA_STREAM_END) return Status::memberEnd;
    // A header asking for more than the memory limit also ends up as damaged, since liblzma
    // reports it with another code.
    return rc == LZMA_OK || rc == LZMA_BUF_ERROR ? Status::more : Status::damaged;
  }
  void restart() override {
    lzma_end(&s);
    s = LZMA_STREAM_INIT;
    // Without flags the decoder stops after one stream, which leaves joined streams to nextMember,
    // as with the other kinds.
    if (lzma_stream_decoder(&s, kDecoderMemory, 0) != LZMA_OK) throw std::bad_alloc();
  }
};

struct ZstdCodec final : Codec {
  ZSTD_DCtx* d = ZSTD_createDCtx();
  ZstdCodec() {
    if (!d) throw std::bad_alloc();
  }
  ~ZstdCodec() override { ZSTD_freeDCtx(d); }
  Status step(const uint8_t*& in, size_t& inLeft, uint8_t*& out, size_t& outLeft) override {
    ZSTD_inBuffer i{in, inLeft, 0};
    ZSTD_outBuffer o{out, outLeft, 0};
    const size_t rc = ZSTD_decompressStream(d, &o, &i);
    in += i.pos;
    inLeft -= i.pos;
    out += o.pos;
    outLeft -= o.pos;
    if (ZSTD_isError(rc)) return Status::damaged;
    // Zero means that a frame is fully decoded and flushed; any other value that is no error is a
    // hint for the next input size.
    return rc == 0 ? Status::memberEnd : Status::more;
  }
  // Resets the session only, keeping the context and its parameters.
  void restart() override { ZSTD_DCtx_reset(d, ZSTD_reset_session_only); }
};

std::unique_ptr<Codec> codecFor(Compression kind) {
  switch (kind) {
    case Compression::gzip: return std::make_unique<GzipCodec>();
    case Compression::bzip2: return std::make_unique<Bzip2Codec>();
    case Compression::xz: return std::make_unique<XzCodec>();
    case Compression::zstd: return std::make_unique<ZstdCodec>();
    default: break;
  }
  // Callers must sort out plain files and zip archives beforehand; reaching this is a programming
  // error, not a bad file.
  throw std::logic_error("no decoder for this kind of file");
}

constexpr size_t kInputBytes = size_t(256) << 10;

}  // namespace

// One pass of decoding from the file's start.
struct DecompressedFile::Stream {
  int fd;
  Compression kind;
  // Members are initialised in the order they are declared, so `kind` has to stand before this,
  // and `input` before `in`.
  std::unique_ptr<Codec> codec = codecFor(kind);
  std::vector<uint8_t> input = std::vector<uint8_t>(kInputBytes);
  const uint8_t* in = input.data();
  size_t inLeft = 0;
  int64_t readFrom = 0;      // where the next read of compressed bytes begins
  bool inputEnded = false;
  bool inMember = false;     // a member begun and not ended: its end is still due
  bool ended = false;
  bool damaged = false;
  int64_t at = 0;            // decoded bytes produced so far

  Stream(int f, Compression k) : fd(f), kind(k) {}

  // More compressed bytes behind what is left; false at the end of the file.
  bool moreInput(const std::string& path) {
    // A full buffer also gives false, though the file may go on.
    if (inputEnded || inLeft == input.size()) return false;
    // What is left moves to the front to make room behind it; the two ranges may overlap, hence
    // memmove.
    std::memmove(input.data(), in, inLeft);
    in = input.data();
    ssize_t n;
    do {
      // pread leaves the descriptor's own position alone, so two Streams can read the same file
      // side by side, each from its own `readFrom`.
      n = ::pread(fd, input.data() + inLeft, input.size() - inLeft, off_t(readFrom));
    } while (n < 0 && errno == EINTR);
    if (n < 0) throwErrno(errno, path);
    if (n == 0) inputEnded = true;
    readFrom += n;
    inLeft += size_t(n);
    return n > 0;
  }

  // After a member's end: another member of the same kind goes on with the text;
  // anything else (padding, trailing bytes) is no text and ends it.
  bool nextMember(const std::string& path) {
    // A magic may be split across two reads, so the buffer is filled until the probe has enough
    // bytes or the file ends.
    while (inLeft < kCompressionProbeBytes && moreInput(path)) {
    }
    // A member of another kind ends the text as well: the codec can only go on with its own.
    if (compressionOf(std::string_view(reinterpret_cast<const char*>(in), inLeft)) != kind) return false;
    codec->restart();
    return true;
  }

  // Up to n decoded bytes into `to` (null: dropped); fewer only at the end or at damage.
  size_t decode(uint8_t* to, size_t n, const std::string& path) {
    std::vector<uint8_t> scratch;
    size_t done = 0;
    while (done < n && !ended && !damaged) {
      if (inLeft == 0 && !moreInput(path)) {
        // Cut short: the member's end never came.
        if (inMember) damaged = true;
        ended = true;
        break;
      }
      uint8_t* out = to ? to + done : nullptr;
      if (!to) {
        if (scratch.empty()) scratch.resize(kInputBytes);
        out = scratch.data();
      }
      // Dropping stops at exactly n bytes, so a skip lands on the wanted offset and not past it.
      size_t outLeft = to ? n - done : std::min(n - done, scratch.size());
      const size_t outBefore = outLeft, inBefore = inLeft;
      inMember = true;
      const Codec::Status status = codec->step(in, inLeft, out, outLeft);
      // Counted before the status is looked at, so bytes decoded just ahead of damage still reach
      // the caller.
      done += outBefore - outLeft;
      if (status == Codec::Status::damaged) {
        damaged = true;
      } else if (status == Codec::Status::memberEnd) {
        inMember = false;
        if (!nextMember(path)) ended = true;
      } else if (outLeft == outBefore && inLeft == inBefore && inLeft > 0 && !moreInput(path)) {
        // A decoder that takes nothing and gives nothing with room on both sides is
        // stuck on bytes it cannot read: never a loop.
        damaged = true;
      }
    }
    at += int64_t(done);
    return done;
  }
};

DecompressedFile::DecompressedFile(int fd, Compression kind, std::string shownPath)
    : fd_(fd), kind_(kind), path_(std::move(shownPath)) {}

DecompressedFile::~DecompressedFile() = default;

Compression DecompressedFile::kind() const { return kind_; }

size_t DecompressedFile::readAt(char* to, size_t n, int64_t offset) {
  // After reading up to byte 100, a read at 40 starts again from the beginning, while one at 300
  // goes on and drops 200 bytes.
  if (!reading_ || offset < reading_->at) reading_ = std::make_unique<Stream>(fd_, kind_);
  Stream& s = *reading_;
  while (s.at < offset && !s.ended && !s.damaged) s.decode(nullptr, size_t(offset - s.at), path_);
  // If the text ended or broke off before `offset`, there is nothing to give.
  size_t got = s.at == offset ? s.decode(reinterpret_cast<uint8_t*>(to), n, path_) : 0;
  // Reaching a proper end settles the length, which saves length() a pass of its own.
  if (s.ended && !s.damaged) length_ = s.at;
  // The good bytes before the damage are handed out first; the error waits for the read that gets
  // none.
  if (got == 0 && s.damaged)
    throw CompressedFileError(err::deviceIo, path_,
                              std::string("damaged or cut-short ") + compressionName(kind_) + " data after byte " +
                                  std::to_string(s.at) + " of its text");
  return got;
}

int64_t DecompressedFile::length() {
  if (length_ >= 0) return length_;
  if (reading_ && (reading_->ended || reading_->damaged)) return length_ = reading_->at;
  // A separate Stream counts, so the reading position is kept and the next read need not start
  // over. For damaged data the length is what decoded before it.
  Stream counting(fd_, kind_);
  while (!counting.ended && !counting.damaged) counting.decode(nullptr, kInputBytes, path_);
  return length_ = counting.at;
}

std::string readOpenTextStart(int fd, size_t most, const std::string& hostPath) {
  // Reads enough to tell the kind even when the caller wants fewer bytes; a plain file is cut back
  // to `most` below.
  std::string bytes = readOpenFileStart(fd, std::max(most, kCompressionProbeBytes), hostPath);
  const Compression kind = compressionOf(bytes);
  // A zip archive comes back as its raw bytes, so the caller can recognise it by them.
  if (kind == Compression::none || kind == Compression::zip) {
    if (bytes.size() > most) bytes.resize(most);
    return bytes;
  }
  DecompressedFile text(fd, kind, hostPath);
  bytes.assign(most, '\0');
  size_t got = 0;
  // A short read is not taken for the end: the next one returns 0 there, or throws if damage came
  // before `most` bytes.
  while (got < most) {
    const size_t n = text.readAt(bytes.data() + got, most - got, int64_t(got));
    if (n == 0) break;
    got += n;
  }
  bytes.resize(got);
  return bytes;
}

std::string readHostTextStart(const std::string& hostPath, size_t most) {
  // The opened file is a temporary that lasts until the whole expression is done, so the
  // descriptor serves the entire read.
  return readOpenTextStart(openRegularFile(hostPath, O_RDONLY).get(), most, hostPath);
}

}  // namespace ms
