#include "config/followed_file.h"

#include <optional>
#include <utility>

#include "platform/files.h"

namespace ms {
namespace {

// As much of a file's start as tells its line ends.
constexpr size_t kLineEndProbe = 64 * 1024;

// Tells `note` when the name holds something else than a regular file, once until
// it holds a regular file or none again.
void lookAtNamed(const std::optional<FileIdentity>& named, const NotAFileNote& note, bool& told) {
  const bool notAFile = named && !named->regular;
  if (notAFile && !told && note) note();
  told = notAFile;
}

}  // namespace

std::string changeNote(const std::string& shownName, FileChange change) {
  switch (change) {
    case FileChange::truncated: return shownName + ": truncated; reading it again from the start";
    case FileChange::replaced: return shownName + ": replaced; reading the new file from the start";
    case FileChange::notAFile: return shownName + ": not a regular file; waiting for one under the name";
  }
  return shownName;
}

FollowedFile::FollowedFile(TextFile& file, std::string path, ChangeWait& changes, NotAFileNote notAFile)
    : file_(file), path_(std::move(path)), changes_(changes), notAFile_(std::move(notAFile)) {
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
    // No regular file under the name: the old one may still grow, or a new one come.
    const std::optional<FileIdentity> named = identityOfPath(path_);
    lookAtNamed(named, notAFile_, notAFileTold_);
    if (named && named->regular && !named->sameFileAs(open)) throw FollowedFileChanged{FileChange::replaced};
    if (!changes_.wait()) throw FollowStopped{};
  }
}

bool lineEndsToldBy(const std::string& path) {
  std::string start;
  try {
    start = readHostFileStart(path, kLineEndProbe);
  } catch (const DosError&) {
    return false;
  }
  return start.size() == kLineEndProbe || start.find_first_of("\r\n") != std::string::npos;
}

void waitForLineEnds(const std::string& path, ChangeWait& changes, const NotAFileNote& notAFile) {
  bool told = false;
  while (!lineEndsToldBy(path)) {
    lookAtNamed(identityOfPath(path), notAFile, told);
    if (!changes.wait()) throw FollowStopped{};
  }
}

}  // namespace ms
