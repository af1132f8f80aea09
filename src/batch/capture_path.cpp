/*
 * One status query tells a missing path and a directory from everything else; a status that fails
 * otherwise, like standard input, gives the empty answer.
 */
#include "batch/capture_path.h"

#include <filesystem>
#include <system_error>

#include "batch/standard_input.h"

namespace ms {

std::string whyNoCaptureAt(const std::string& path) {
  if (path == kStandardInputName) return "";
  std::error_code ignored;
  const std::filesystem::file_type type = std::filesystem::status(path, ignored).type();
  if (type == std::filesystem::file_type::not_found) return "no such file";
  if (type == std::filesystem::file_type::directory) return "is a directory";
  return "";
}

}  // namespace ms
