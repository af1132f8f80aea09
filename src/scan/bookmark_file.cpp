#include "scan/bookmark_file.h"

#include <limits>
#include <system_error>
#include <filesystem>

#include "platform/files.h"

namespace ms {

bool bookmarkCanHold(int64_t messageStart) {
  constexpr int64_t most = std::numeric_limits<int32_t>::max();
  return messageStart >= -most && messageStart <= most;
}

BookmarkWrite writeBookmark(std::string_view bookmarkDosName, int64_t messageStart) {
  if (!bookmarkCanHold(messageStart)) return BookmarkWrite::positionTooLarge;
  writeInt32(bookmarkDosName, static_cast<int32_t>(messageStart));
  return BookmarkWrite::written;
}

int32_t readBookmark(std::string_view bookmarkDosName) {
  const int32_t value = readInt32(bookmarkDosName);  // raises the open errors
  std::error_code ec;
  const auto size = std::filesystem::file_size(hostPath(bookmarkDosName), ec);
  // A cut-short file holds no whole position: 0 sends the pass to the beginning.
  if (ec || size < 4) return 0;
  return value;
}

}  // namespace ms
