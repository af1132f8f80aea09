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
// system call a byte. The parts it is built from: the stop scan of a block
// (stop_scan.h), the block and its listed stops (reading_block.h), the walk over the
// lines whole in it (block_walk.h), and the wait at the end of a file still written
// (follow_wait.h).

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/compressed_file.h"
#include "platform/dos_error.h"
#include "platform/file_identity.h"
#include "platform/unique_fd.h"
#include "text/block_walk.h"
#include "text/stop_scan.h"

namespace ms {

// What a line read brought.
enum class LineRead : uint8_t {
  none,   // no byte before the end of the file or a Ctrl-Z (error 62 to a caller that wants one)
  whole,  // a whole line; its line end is not part of it
  cut,    // the first maxKeep bytes of a longer line (truncated())
  // The long-line hook gave the read up: the file stands as after a cut read, with
  // the bytes kept so far in the line.
  givenUp,
};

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

  // The one line read: the next line, or its first maxKeep bytes, in `line`. A line
  // that lies whole in the block is a view into it; one that crosses a block end or
  // had NULs dropped is gathered in `*gather` (its capacity reused), or in a buffer
  // of the file's own when null, and `line` views that. Valid until the next call
  // that reads or moves the file (a read, skipRestOfLine, atEndOrCtrlZ, seek, walk,
  // close). A cut line leaves `truncated()` true and the position right after the
  // kept bytes, so the caller can skip the rest (skipRestOfLine) or read on from
  // there: the next piece goes on with the same text line, so a CR after a kept LF
  // still stays in it.
  LineRead read(std::string_view& line, size_t maxKeep = SIZE_MAX, std::string* gather = nullptr);
  // Error 62, for a caller to whom no line is a failure.
  DosError readPastEnd() const;

  // A walk over the lines ahead that lie whole in the block (see BlockWalk), from
  // the position; the file does not move. The walk is valid until the file is next
  // read or moved.
  BlockWalk walk();
  // The file moves to where `walk`, taken since the file was last read or moved,
  // stands: as if its lines had been read.
  void passWalk(const BlockWalk& walk);
  bool truncated() const;
  // Reads past the rest of a cut line; false when the long-line hook gave it up.
  bool skipRestOfLine();

  // Called at each block end a line runs past once it has taken a whole block (a run
  // of NULs, text without a line end), so that its reader can answer keys inside it
  // or stop at a place: true reads on, false gives the read up (LineRead::givenUp).
  // The hook may instead throw, for a reader whose give-up is caught several steps
  // above the read, in steps that have no status to pass it up in: the file then
  // stands as with false, unless the hook moved it; a hook that moves the file must
  // throw. An empty hook is never called.
  void setLongLineHook(std::function<bool()> hook);

  // For a file still being written: called where a read meets the end of the file,
  // with the bytes read so far, instead of ending there. The hook returns once the
  // file may hold more (the read is tried again, the length looked at anew) or throws
  // to give the read up, which leaves the file as it stood: whatever ends a follow
  // (the file changed, a stop, a key) is caught where the file is opened again, well
  // above the read. Meanwhile a line is not ended by the end of the file: a last line
  // without its line end waits for it, and a LF that comes after the CR that ended a
  // line goes with that line end. An empty hook lets the end end the file.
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
  LineRead readSlowly(std::string_view& out, size_t maxKeep, std::string* gather);

  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// The one read for a caller that keeps the line in a string of its own: a line
// gathered there is not copied again, so a long line is held once.
inline LineRead readLine(TextFile& file, std::string& into, size_t maxKeep = SIZE_MAX) {
  std::string_view line;
  const LineRead got = file.read(line, maxKeep, &into);
  if (line.data() != into.data()) into.assign(line);
  return got;
}

}  // namespace ms
