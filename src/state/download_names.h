#pragma once
// The download file chosen in the menus, in the DOS form the program speaks.

#include <string>

namespace ms {

struct DownloadNames {
  std::string downloadPath;      // "" or upper case ending in "\"
  std::string baseName;          // the part before the point
  std::string extension;         // the part after it
  std::string downloadFileName;  // baseName + "." + extension
  std::string downloadFilePath;  // downloadPath + downloadFileName
};

inline std::string joinFileName(const std::string& baseName, const std::string& extension) {
  return baseName + "." + extension;
}

}  // namespace ms
