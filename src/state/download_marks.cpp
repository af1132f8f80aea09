#include "state/download_marks.h"

namespace ms {
namespace {

bool holds(std::string_view text, char c) { return text.find(c) != std::string_view::npos; }

// The one place a marked name is decided. Host names have no 8-character limit, so a
// mark never costs a character of the name: the base name stays whole, except that a
// bookmark takes the place of the "#" the file menu put at its end. A "#" elsewhere is
// a character of the user's name and stays.
std::string withRoomForMark(std::string_view baseName, char mark) {
  if (mark == kBookmarkMark && endsInMark(baseName, kFileMenuMark)) baseName.remove_suffix(1);
  return std::string(baseName);
}

}  // namespace

bool carriesFileMenuMark(std::string_view baseName) { return holds(baseName, kFileMenuMark); }

bool carriesBookmarkMark(std::string_view baseName) { return holds(baseName, kBookmarkMark); }

bool endsInMark(std::string_view baseName, char mark) { return !baseName.empty() && baseName.back() == mark; }

bool isBookmarkFileName(std::string_view fileName) { return holds(fileName, kBookmarkFileMark); }

std::string fileMenuMarkedBaseName(std::string_view baseName) {
  return withRoomForMark(baseName, kFileMenuMark) + kFileMenuMark;
}

std::string bookmarkMarkedBaseName(std::string_view baseName) {
  return withRoomForMark(baseName, kBookmarkMark) + kBookmarkMark;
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
  return filePathIn(names.downloadPath, bookmarkFileName(names.downloadFileName));
}

}  // namespace ms
