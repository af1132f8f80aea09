#pragma once
// The download file chosen in the menus, in the DOS form the program speaks.

#include <string>
#include <string_view>

#include "platform/compressed_file.h"
#include "platform/files.h"

namespace ms {

struct DownloadNames {
  std::string downloadPath;      // "" or as typed, "/" between its parts and at its end
  std::string baseName;          // the part before the point
  std::string extension;         // the part after it
  std::string downloadFileName;  // baseName + "." + extension
  std::string downloadFilePath;  // downloadPath + downloadFileName
};

// Where the extension of the file name `fileName` begins: after its last point, or,
// for a compressed file, the last point before the compression suffix, so that
// NEWS.MSG.gz has the base name NEWS and the extension MSG.gz. npos: none.
inline size_t extensionPoint(std::string_view fileName) {
  const std::string_view inner = withoutCompressionSuffix(fileName);
  const size_t point = inner.rfind('.');
  return point != std::string_view::npos || inner.size() == fileName.size() ? point : inner.size();
}

// A name without an extension has no point either ("NOTES", not "NOTES.").
inline std::string joinFileName(const std::string& baseName, const std::string& extension) {
  return extension.empty() ? baseName : baseName + "." + extension;
}

// The DOS name of the file `fileName` (a name as on disk, from the picker or the
// command line, whatever characters it holds) in the typed `downloadPath`.
inline std::string filePathIn(const std::string& downloadPath, std::string_view fileName) {
  return downloadPath + literalFileName(fileName);
}

}  // namespace ms
