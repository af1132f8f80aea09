#include "state/download_marks.h"

namespace ms {
namespace {

constexpr size_t kDosBaseLength = 8;

bool holds(std::string_view text, char c) { return text.find(c) != std::string_view::npos; }

// The one place the length of a marked name is decided: a base name of 8 characters
// gives up its last so that the marked name still fits 8.3. Longer host names fit no
// 8.3 name anyway and keep all they have.
std::string withRoomForMark(std::string_view baseName) {
  std::string base(baseName);
  if (base.size() == kDosBaseLength) base.pop_back();
  return base;
}

}  // namespace

bool carriesFileMenuMark(std::string_view baseName) { return holds(baseName, kFileMenuMark); }

bool carriesBookmarkMark(std::string_view baseName) { return holds(baseName, kBookmarkMark); }

bool endsInMark(std::string_view baseName, char mark) { return !baseName.empty() && baseName.back() == mark; }

bool isBookmarkFileName(std::string_view fileName) { return holds(fileName, kBookmarkFileMark); }

std::string fileMenuMarkedBaseName(std::string_view baseName) { return withRoomForMark(baseName) + kFileMenuMark; }

std::string bookmarkMarkedBaseName(std::string_view baseName) {
  std::string base;
  if (carriesFileMenuMark(baseName)) base = baseName.substr(0, baseName.size() - 1);
  else base = withRoomForMark(baseName);
  return base + kBookmarkMark;
}

std::string baseNameBeforeMark(std::string_view baseName) {
  if (endsInMark(baseName, kFileMenuMark) || endsInMark(baseName, kBookmarkMark))
    baseName.remove_suffix(1);
  return std::string(baseName);
}

std::string bookmarkFileName(std::string_view downloadFileName) {
  std::string name(downloadFileName);
  const auto mark = name.find(kBookmarkMark);
  if (mark != std::string::npos) name[mark] = kBookmarkFileMark;
  return name;
}

std::string bookmarkFilePath(const DownloadNames& names) {
  return names.downloadPath + bookmarkFileName(names.downloadFileName);
}

}  // namespace ms
