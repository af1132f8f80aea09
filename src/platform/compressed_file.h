#pragma once
// A capture kept compressed, read as the text it holds. The kind is told by the
// file's first bytes, never by its name. There is no index into a compressed stream:
// a read behind the last one starts the decoding again from the file's beginning, and
// a read ahead decodes and drops the bytes in between.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "platform/dos_error.h"

namespace ms {

enum class Compression { none, gzip, bzip2, xz, zstd, zip };

// A compressed file that cannot be read as text: damaged, cut short, or a zip
// archive. `reason` says which, for a note that names the file itself.
struct CompressedFileError : DosError {
  CompressedFileError(int number, const std::string& path, std::string why)
      : DosError(number, path + ": " + why), reason(std::move(why)) {}
  std::string reason;
};

// Why a zip archive is not read: it holds files, not one text.
constexpr const char* kZipRefusal = "a zip archive, not a capture: unpack it (unzip) and read the captures it holds";

// `path` without a compression suffix (".gz", ".bz2", ".xz", ".zst", in any case of
// letters) at its end: the name of the capture the file holds.
std::string_view withoutCompressionSuffix(std::string_view path);

// What the first bytes of a file say it is; `none` for anything else.
Compression compressionOf(std::string_view firstBytes);
// How many first bytes compressionOf looks at, at most.
constexpr size_t kCompressionProbeBytes = 6;
// The name that tells the user what the file is: "gzip", "bzip2", ...
const char* compressionName(Compression kind);

// Up to `most` first bytes of the text of the file `fd` is open on: decoded when it
// is compressed. Throws DosError as a read does.
std::string readOpenTextStart(int fd, size_t most, const std::string& hostPath);
// The same for the regular file at `hostPath`.
std::string readHostTextStart(const std::string& hostPath, size_t most);

// The decoded text of the compressed file `fd` is open on (the descriptor stays the
// caller's). Damaged or cut-short data ends the bytes that decode well; the read
// after them throws CompressedFileError 57 (device I/O) naming `shownPath`.
class DecompressedFile {
 public:
  DecompressedFile(int fd, Compression kind, std::string shownPath);
  ~DecompressedFile();
  DecompressedFile(const DecompressedFile&) = delete;
  DecompressedFile& operator=(const DecompressedFile&) = delete;

  // Up to `n` decoded bytes from 0-based `offset` into `to`: fewer only at the end.
  size_t readAt(char* to, size_t n, int64_t offset);
  // The length of the decoded text. Unless a read met the end already, this decodes
  // the whole file once (apart from the reads) and keeps the answer.
  int64_t length();
  Compression kind() const;

  struct Stream;

 private:
  int fd_;
  Compression kind_;
  std::string path_;
  std::unique_ptr<Stream> reading_;
  int64_t length_ = -1;
};

}  // namespace ms
