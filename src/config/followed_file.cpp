#include "config/followed_file.h"

#include <fstream>
#include <utility>

namespace ms {
namespace {

// As much of a file's start as tells its line ends.
constexpr size_t kLineEndProbe = 64 * 1024;

}  // namespace

std::string changeNote(const std::string& shownName, FileChange change) {
  return shownName + (change == FileChange::truncated ? ": truncated; reading it again from the start"
                                                      : ": replaced; reading the new file from the start");
}

FollowedFile::FollowedFile(TextFile& file, std::string path, ChangeWait& changes)
    : file_(file), path_(std::move(path)), changes_(changes) {
  file_.setEndHook([this](int64_t bytesRead) { waitAtEnd(bytesRead); });
}

FollowedFile::~FollowedFile() { file_.setEndHook({}); }

void FollowedFile::waitAtEnd(int64_t bytesRead) {
  for (bool waited = false;; waited = true) {
    const FileIdentity open = file_.identity();
    if (open.size < bytesRead) throw FollowedFileChanged{FileChange::truncated};
    // What the old file still has is read before a new one under its name.
    if (open.size > bytesRead) {
      if (waited) changes_.resumed();
      return;
    }
    // No file under the name: the old one may still grow, or a new one come.
    const std::optional<FileIdentity> named = identityOfPath(path_);
    if (named && !named->sameFileAs(open)) throw FollowedFileChanged{FileChange::replaced};
    if (!changes_.wait()) throw FollowStopped{};
  }
}

bool lineEndsToldBy(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::string start(kLineEndProbe, '\0');
  in.read(start.data(), std::streamsize(start.size()));
  start.resize(size_t(in.gcount()));
  return start.size() == kLineEndProbe || start.find_first_of("\r\n") != std::string::npos;
}

void waitForLineEnds(const std::string& path, ChangeWait& changes) {
  while (!lineEndsToldBy(path))
    if (!changes.wait()) throw FollowStopped{};
}

}  // namespace ms
