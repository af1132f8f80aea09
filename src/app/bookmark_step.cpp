#include "app/bookmark_step.h"

#include "state/download_marks.h"
#include "platform/files.h"

namespace ms {
namespace {

// 0 for a bookmark file that is missing, shorter than its 4 bytes, or unreadable
// (the failure reported): a position that cannot be used.
int64_t readPosition(const std::string& bookmark, const ErrorRoute& errors) {
  if (!fileExists(bookmark)) return 0;
  int64_t position = 0;
  runStep([&] { position = guarded(errors, [&] { return readBookmark(bookmark); }); });
  return position;
}

void deleteIfThere(const std::string& dosName, const ErrorRoute& errors) {
  // A pipe or device of the bookmark file's name is no bookmark file: not ours to remove.
  if (!regularFileExists(dosName)) return;
  // A bookmark file that cannot be deleted was reported; reading goes on without it.
  runStep([&] { guarded(errors, [&] { deleteFile(dosName); }); });
}

void takeMarkOff(DownloadNames& names, const ErrorRoute& errors) {
  if (!endsInMark(names.baseName, kBookmarkMark)) return;
  std::string unmarkedBase = baseNameBeforeMark(names.baseName);
  std::string unmarkedName = joinFileName(unmarkedBase, names.extension);
  std::string target = filePathIn(names.downloadPath, unmarkedName);
  // Another file has the unmarked name: keep the marked one rather than touch it.
  if (fileExists(target)) return;
  if (!renameWithoutReplacing(errors, names.downloadFilePath, target)) return;
  names.baseName = unmarkedBase;
  names.downloadFileName = unmarkedName;
  names.downloadFilePath = target;
}

}  // namespace

void markBookmarkedFile(DownloadNames& names, Settings& settings, const ErrorRoute& errors) {
  // Key B left the name of a file that carries the mark as it was.
  bool alreadyMarked = carriesBookmarkMark(names.baseName) &&
                       joinFileName(names.baseName, names.extension) == names.downloadFileName;
  if (alreadyMarked) {
    settings.findBookmark = FindBookmark::yes;
    return;
  }
  std::string oldFileName = names.downloadFileName;
  names.baseName += kBookmarkMark;
  names.downloadFileName = joinFileName(names.baseName, names.extension);
  std::string target = filePathIn(names.downloadPath, names.downloadFileName);
  if (renameWithoutReplacing(errors, names.downloadFilePath, target)) {
    names.downloadFilePath = target;
    settings.findBookmark = FindBookmark::yes;
    return;
  }
  // Key B wrote the bookmark file once the marked name was free: with no marked file
  // to point to it, it goes. Should another file have taken the marked name meanwhile,
  // the bookmark file is taken for that one's and stays.
  if (!fileExists(target)) deleteIfThere(bookmarkFilePath(names), errors);
  // The names follow the file, which kept its old name.
  names.downloadFileName = oldFileName;
  names.baseName = oldFileName.substr(0, oldFileName.rfind('.'));
  settings.findBookmark = FindBookmark::none;
}

int64_t takeBookmark(DownloadNames& names, Settings& settings, const ErrorRoute& errors) {
  int64_t position = 0;
  // A name without the mark has no bookmark file: its "bookmark file" would be the
  // download file itself, which must never be read as one and deleted.
  if (carriesBookmarkMark(names.baseName)) {
    std::string bookmark = bookmarkFilePath(names);
    position = readPosition(bookmark, errors);
    deleteIfThere(bookmark, errors);
    takeMarkOff(names, errors);
  }
  if (position <= 0) {
    position = 0;
    settings.findBookmark = FindBookmark::none;
  }
  return position;
}

}  // namespace ms
