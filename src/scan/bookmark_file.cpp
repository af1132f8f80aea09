#include "scan/bookmark_file.h"

#include <limits>
#include <string>

#include "platform/files.h"

namespace ms {
namespace {

constexpr size_t kShortBookmark = 4;
constexpr size_t kLongBookmark = 8;

}  // namespace

bool bookmarkFitsFourBytes(int64_t messageStart) {
  constexpr int64_t most = std::numeric_limits<int32_t>::max();
  return messageStart >= -most && messageStart <= most;
}

void writeBookmark(std::string_view bookmarkDosName, int64_t messageStart) {
  const size_t size = bookmarkFitsFourBytes(messageStart) ? kShortBookmark : kLongBookmark;
  const uint64_t v = static_cast<uint64_t>(messageStart);
  std::string bytes(size, '\0');
  for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>(v >> (8 * i) & 0xff);
  replaceFileWhole(bookmarkDosName, bytes);
}

int64_t readBookmark(std::string_view bookmarkDosName) {
  // One byte more than the long form tells a longer file (an old 4-byte bookmark
  // written into a longer file) from the long form.
  const std::string bytes = readFileStart(bookmarkDosName, kLongBookmark + 1);
  // A cut-short file holds no whole position: 0 sends the pass to the beginning.
  if (bytes.size() < kShortBookmark) return 0;
  const size_t size = bytes.size() == kLongBookmark ? kLongBookmark : kShortBookmark;
  uint64_t v = 0;
  for (size_t i = 0; i < size; ++i) v |= uint64_t(static_cast<uint8_t>(bytes[i])) << (8 * i);
  if (size == kShortBookmark) return static_cast<int32_t>(static_cast<uint32_t>(v));
  return static_cast<int64_t>(v);
}

}  // namespace ms
