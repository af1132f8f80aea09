#pragma once
// A file read as text lines under the one rule that the configuration and the
// download files share:
//   - a CR ends a line and is not part of it; a LF right after it goes with it;
//   - any other LF stays in the line, and so does a CR right after such LF (or run
//     of them): the line goes on to the next CR;
//   - NUL bytes are dropped; every other byte stays; there is no length limit;
//   - the end of the file or a Ctrl-Z ends the last line; a read with no byte left
//     before the end or the Ctrl-Z fails (error 62), and the position stays at the
//     Ctrl-Z, so the caller decides whether to skip it.
// "Right after" means the next byte in the file: a NUL between LF and CR, or between
// CR and LF, separates them although it is dropped; a line of NULs only is empty.
// A file whose first 64 KiB hold more LF that follow no CR than CR was written on
// Unix: it is read with LF as its line end, and CR is then a byte like any other (a
// stray CR in a LF file stays in its line). Otherwise, a few lone LF in a CR LF file
// included, the rule above holds. Positions are 1-based byte positions, 64-bit.
// Reading goes through large page-aligned blocks scanned a vector at a time, never a
// system call a byte.

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/compressed_file.h"
#include "platform/file_identity.h"
#include "platform/unique_fd.h"

namespace ms {

// How a block is scanned for the bytes that stop a stretch of line bytes. `best` is
// the fastest this machine has; the others exist so that tests can hold each one
// against the line rule whatever machine they run on.
enum class StopScan { best, avx2, sse2, bytes };

class TextFile {
 public:
  // The reading block: one read() call brings this many bytes.
  static constexpr size_t kBlockBytes = size_t(1) << 20;

  // A smaller block, or a named scan, only serves tests, which put many block edges
  // in a small file (a block is at most 1 GiB). A scan the machine lacks
  // (hasStopScan) is taken as `best`.
  explicit TextFile(size_t blockBytes = kBlockBytes, StopScan scan = StopScan::best);
  static bool hasStopScan(StopScan scan);
  ~TextFile();
  TextFile(TextFile&&) noexcept;
  TextFile& operator=(TextFile&&) noexcept;

  // Opens a DOS name (see hostPath); throws DosError (53, 76, 70, ...): a drive
  // letter is 76, a directory, pipe or device 64, a zip archive 64 with kZipRefusal.
  // A file in gzip, bzip2, xz or zstd (told by its first bytes) is read as the text
  // it decodes to: positions and length are those of that text. Reading a closed file is a
  // programming error (std::logic_error).
  void open(const std::string& dosName);
  // Opens a host path as it stands.
  void openHost(const std::string& hostPath);
  // Reads the regular file `fd` is open on (a copy with no name); `shownPath` names
  // it in errors.
  void openDescriptor(UniqueFd fd, const std::string& shownPath);
  void close();
  bool isOpen() const;

  // The next line. Throws DosError 62 when no byte is left before the end or a Ctrl-Z.
  std::string readLine();
  // The fast form: the line into `out` (its capacity reused); false instead of the
  // error. At most `maxKeep` bytes are kept: a longer line leaves `truncated()` true
  // and the position right after the kept bytes, so the caller can skip the rest
  // (skipRestOfLine) or read on from there: the next piece goes on with the same
  // text line, so a CR after a kept LF still stays in it.
  bool readLine(std::string& out, size_t maxKeep = SIZE_MAX);
  // The same without a copy: a view into the reading block, or, for a line that
  // crosses a block end or had NULs dropped, into a buffer of the file's own. Valid
  // until the next call that reads or moves the file (a read, skipRestOfLine,
  // atEndOrCtrlZ, seek, close).
  bool readLineView(std::string_view& out, size_t maxKeep = SIZE_MAX);
  // readLineView for a line that lies whole in the reading block, is no longer than
  // maxKeep, holds no NUL and ends in a line end that is not kept; anything else is
  // false and leaves the file as it stood. The views of such reads, one after another,
  // stay valid together and lie one after another in the block, each line end between
  // them, until a read that is not of this kind.
  bool readQuickLine(std::string_view& out, size_t maxKeep = SIZE_MAX);
  // Which lines a reader takes as they stand, without a look at each: lines no
  // longer than maxLength that begin with no byte `looked` marks (an empty line
  // begins with none).
  struct PlainLineRule {
    size_t maxLength = SIZE_MAX;
    std::array<bool, 256> looked{};
  };
  // Quick reads of at most `most` such lines, up to the first line that is not one
  // (not read): how many. Each line's start and length go to start[] and length[],
  // as offsets from `base`; a null `base` becomes the first line's start.
  size_t readPlainLines(const PlainLineRule& rule, const char*& base, uint32_t* start, uint32_t* length,
                        size_t most);
  // Where quick reads may come back to: the position, and the stops already found
  // ahead of it, so that going back costs no second look for them.
  struct QuickMark {
    int64_t position = 0;
    const void* stopsAhead = nullptr;
    uint64_t stopsListed = 0;
  };
  QuickMark quickMark() const;
  // Back to `mark`, taken before quick reads alone (anything else read since: as seek).
  void backToQuickMark(const QuickMark& mark);
  bool truncated() const;
  void skipRestOfLine();

  // Called at each block end a line runs past once it has taken a whole block (a run
  // of NULs, text without a line end), so that its reader can answer keys inside it.
  // The hook may throw to give the read up: the file then stands as after a read cut
  // by maxKeep (truncated(), the position after the bytes read), unless the hook moved
  // it; a hook that moves the file must throw. An empty hook is never called.
  void setLongLineHook(std::function<void()> hook);

  // For a file still being written: called where a read meets the end of the file,
  // with the bytes read so far, instead of ending there. The hook returns once the
  // file may hold more (the read is tried again, the length looked at anew) or throws
  // to give the read up, which leaves the file as it stood. Meanwhile a line is not
  // ended by the end of the file: a last line without its line end waits for it, and
  // a LF that comes after the CR that ended a line goes with that line end. An empty
  // hook lets the end end the file.
  void setEndHook(std::function<void(int64_t bytesRead)> hook);
  // At a Ctrl-Z with an end hook: waits until the file holds a byte past it (it is
  // then inside the file) and says true; false at once otherwise.
  bool awaitBytesAfterPosition();
  // The device, inode and size of the open file now.
  FileIdentity identity() const;

  // 1-based position of the next byte to read.
  int64_t position() const;
  // 1-based position of the first byte of the last line (or piece) read.
  int64_t lineStart() const;
  // Moves the read position; throws DosError 63 for a position of 0 or less. A
  // position past the end makes the next read fail as at the end.
  void seek(int64_t position);
  // The size of the file when it was opened, or, once a read came back short of it
  // (the file shrank while read), the size it had then.
  int64_t length() const;
  // True when the next read would meet the end of the file or a Ctrl-Z.
  bool atEndOrCtrlZ();
  bool unixLineEnds() const;
  // How the open file is stored: `none` for a plain file.
  Compression compression() const;

 private:
  bool readLineSlowly(std::string_view& out, size_t maxKeep);
  bool scanLineInto(std::string& into, size_t maxKeep);

  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace ms
