#pragma once
// A scratch directory for a test: made fresh under $TMPDIR (or /tmp when it is not
// set) and removed with everything in it when the test ends, so a run leaves nothing
// behind and parallel tests never share a directory.

#include <filesystem>
#include <string>

namespace ms::testing {

class ScratchDir {
 public:
  // `tag` goes into the directory's name, to tell whose a stray one was.
  explicit ScratchDir(const std::string& tag = "test");
  ~ScratchDir();
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;

  const std::string& path() const { return path_; }
  // The host path of `name`, relative to the directory.
  std::string operator/(const std::string& name) const { return path_ + "/" + name; }

  // Writes `bytes` to the file `name`, making its folders and replacing it; its path.
  std::string write(const std::string& name, const std::string& bytes) const;
  // The whole file `name`, or "" when there is none.
  std::string read(const std::string& name) const;
  bool exists(const std::string& name) const;
  void makeDirectory(const std::string& name) const;

 private:
  std::string path_;
};

// Runs the rest of the scope in `directory`, for names relative to the current one.
class InDirectory {
 public:
  explicit InDirectory(const std::filesystem::path& directory);
  ~InDirectory();
  InDirectory(const InDirectory&) = delete;
  InDirectory& operator=(const InDirectory&) = delete;

 private:
  std::filesystem::path previous_;
};

}  // namespace ms::testing
