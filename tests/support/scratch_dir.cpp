/*
 * Ties a directory on disk to the lifetime of a ScratchDir: the constructor makes it, the file
 * helpers resolve names beneath it, and the destructor deletes the tree. InDirectory handles the
 * process's current directory in the same way, switching to another and going back.
 */
#include "support/scratch_dir.h"

#include <stdlib.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <system_error>
#include <vector>

namespace ms::testing {
namespace {

std::string scratchRoot() {
  const char* root = std::getenv("TMPDIR");
  // An empty TMPDIR counts as unset; otherwise the directory would be made straight under "/".
  return root && *root ? root : "/tmp";
}

}  // namespace

ScratchDir::ScratchDir(const std::string& tag) {
  std::string pattern = scratchRoot() + "/mailsift-" + tag + "-XXXXXX";
  // mkdtemp writes the final name over the X's, so it needs a writable, null-terminated buffer.
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  if (!::mkdtemp(name.data()))
    throw std::runtime_error("cannot make a scratch directory " + pattern + ": " + std::strerror(errno));
  path_ = name.data();
}

ScratchDir::~ScratchDir() {
  // With an error_code, remove_all reports a failure there instead of throwing out of the
  // destructor.
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

std::string ScratchDir::write(const std::string& name, const std::string& bytes) const {
  std::string full = *this / name;
  std::filesystem::create_directories(std::filesystem::path(full).parent_path());
  std::ofstream(full, std::ios::binary) << bytes;
  return full;
}

std::string ScratchDir::read(const std::string& name) const {
  std::ifstream in(*this / name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

bool ScratchDir::exists(const std::string& name) const { return std::filesystem::exists(*this / name); }

void ScratchDir::makeDirectory(const std::string& name) const {
  std::filesystem::create_directory(*this / name);
}

// The current directory is shared by the whole process, so nested objects have to end in reverse
// order.
InDirectory::InDirectory(const std::filesystem::path& directory)
    : previous_(std::filesystem::current_path()) {
  std::filesystem::current_path(directory);
}

InDirectory::~InDirectory() {
  std::error_code ignored;
  std::filesystem::current_path(previous_, ignored);
}

}  // namespace ms::testing
