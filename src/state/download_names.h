#pragma once
// The download file chosen in the menus, in the DOS form the program speaks.

#include <string>
#include <string_view>

#include "platform/files.h"

namespace ms {

struct DownloadNames {
  std::string downloadPath;      // "" or as typed, "/" between its parts and at its end
  std::string baseName;          // the part before the point
  std::string extension;         // the part after it
  std::string downloadFileName;  // baseName + "." + extension
  std::string downloadFilePath;  // downloadPath + downloadFileName
};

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
