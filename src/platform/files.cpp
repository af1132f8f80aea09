#include "platform/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <memory>
#include <fnmatch.h>

#include "platform/ascii.h"
#include "platform/dos_error.h"
#include "platform/unique_fd.h"

namespace ms {
namespace {

bool isSeparator(char c) { return c == '\\' || c == '/'; }

constexpr char kLiteralMark = '\0';

bool hasDriveLetter(std::string_view name) {
  return name.size() >= 2 && name[1] == ':' &&
         ((name[0] >= 'A' && name[0] <= 'Z') || (name[0] >= 'a' && name[0] <= 'z'));
}

// A directory stream that closes when its owner ends, on every way out: a throw while
// its entries are read leaks no descriptor.
struct DirectoryCloser {
  void operator()(DIR* dir) const noexcept { ::closedir(dir); }
};
using OpenDirectory = std::unique_ptr<DIR, DirectoryCloser>;

OpenDirectory openDirectory(const std::string& path) { return OpenDirectory(::opendir(path.c_str())); }

bool exists(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0;
}

// The entry of `directory` that equals `component` but for letter case; the smallest
// such name when several do, so the choice does not depend on readdir's order.
std::string caseMatch(const std::string& directory, const std::string& component) {
  std::string found;
  OpenDirectory dir = openDirectory(directory);
  if (!dir) return found;
  while (dirent* e = ::readdir(dir.get())) {
    if (equalIgnoringAsciiCase(e->d_name, component) && (found.empty() || found > e->d_name))
      found = e->d_name;
  }
  return found;
}

std::string joinPath(const std::string& directory, const std::string& name) {
  if (directory.empty()) return name;
  if (directory.back() == '/') return directory + name;
  return directory + '/' + name;
}

// ENOENT means a missing directory on the way when the parent itself is missing.
bool parentMissing(const std::string& host) {
  if (host.empty()) return true;
  size_t slash = host.find_last_of('/');
  if (slash == std::string::npos) return false;
  std::string parent = slash == 0 ? "/" : host.substr(0, slash);
  struct stat st;
  return ::stat(parent.c_str(), &st) != 0 || !S_ISDIR(st.st_mode);
}

// A missing source is 53 (or 76); a missing directory of the target is 76.
[[noreturn]] void throwRenameError(int errnoValue, const std::string& from, const std::string& to) {
  bool aboutTarget = errnoValue == EEXIST || (errnoValue == ENOENT && exists(from));
  throwPathError(errnoValue, aboutTarget ? to : from);
}

// The host path of a DOS name; a drive letter fails as a path not found.
std::string resolveOrThrow(std::string_view dosName) {
  std::string host = hostPath(dosName);
  if (host.empty()) throwPathError(ENOENT, host);
  return host;
}

[[noreturn]] void throwNotAFile(const std::string& host) {
  throw DosError(err::badFileName, host + ": not a file");
}

// What is there is no regular file (a symlink is looked through).
bool somethingElseThere(const std::string& host) {
  struct stat st;
  return ::stat(host.c_str(), &st) == 0 && !S_ISREG(st.st_mode);
}

void writeAll(int fd, const char* data, size_t size, const std::string& host, off_t at = -1) {
  while (size > 0) {
    ssize_t n = at < 0 ? ::write(fd, data, size) : ::pwrite(fd, data, size, at);
    if (n < 0) {
      if (errno == EINTR) continue;
      throwPathError(errno, host);
    }
    data += n;
    size -= size_t(n);
    if (at >= 0) at += n;
  }
}

constexpr const char* kTemporaryPrefix = ".ms";

// The file a whole-file replace writes first: closed, then its name removed, on every
// way out short of the rename that makes it the file.
struct TemporaryFile {
  std::string path;
  UniqueFd fd;
  ~TemporaryFile() {
    if (path.empty()) return;
    fd.reset();
    ::unlink(path.c_str());
  }
};

// Whether `name` in `directory` is a temporary left by a process that is gone (one
// killed between writing it and its rename): ".ms", the process and the count in hex,
// a regular file of this user's, and no process of that number.
bool staleTemporary(const std::string& directory, const std::string& name) {
  const size_t prefix = std::strlen(kTemporaryPrefix);
  if (name.compare(0, prefix, kTemporaryPrefix) != 0) return false;
  const size_t dot = name.find('.', prefix);
  auto hex = [](std::string_view digits) {
    return !digits.empty() && digits.size() <= 8 && digits.find_first_not_of("0123456789abcdef") == std::string_view::npos;
  };
  if (dot == std::string::npos || !hex(std::string_view(name).substr(prefix, dot - prefix)) ||
      !hex(std::string_view(name).substr(dot + 1)))
    return false;
  const pid_t pid = pid_t(std::stoul(name.substr(prefix, dot - prefix), nullptr, 16));
  if (pid <= 0 || pid == ::getpid() || ::kill(pid, 0) == 0 || errno != ESRCH) return false;
  struct stat st;
  return ::lstat(joinPath(directory, name).c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid();
}

// True when it was one and is gone.
bool removedAsStale(const std::string& directory, const std::string& name) {
  return staleTemporary(directory, name) && ::unlink(joinPath(directory, name).c_str()) == 0;
}

void removeStaleTemporaries(const std::string& directory) {
  OpenDirectory dir = openDirectory(directory.empty() ? "." : directory);
  if (!dir) return;
  while (dirent* e = ::readdir(dir.get())) removedAsStale(directory, e->d_name);
}

// A new hidden file in `directory`, its name short whatever the length of the file's
// own (which may be as long as a name can be): ".ms", this process and a count.
TemporaryFile temporaryBeside(const std::string& directory) {
  removeStaleTemporaries(directory);
  static unsigned count = 0;
  for (int attempt = 0;; ++attempt) {
    char suffix[32];
    std::snprintf(suffix, sizeof suffix, "%x.%x", unsigned(::getpid()), count++);
    std::string path = directory + kTemporaryPrefix + suffix;
    try {
      UniqueFd fd = openRegularFile(path, O_WRONLY | O_CREAT | O_EXCL);
      return TemporaryFile{std::move(path), std::move(fd)};
    } catch (const DosError& e) {
      // Left by a crashed run of a process of the same number: the next count.
      if (e.number != err::fileAlreadyExists || attempt >= 100) throw;
    }
  }
}

uint16_t packedDate(const std::tm& t) {
  return uint16_t((t.tm_year + 1900 - 1980) * 512 + (t.tm_mon + 1) * 32 + t.tm_mday);
}

uint16_t packedTime(const std::tm& t) {
  return uint16_t(t.tm_hour * 2048 + t.tm_min * 32 + t.tm_sec / 2);
}

// The date and time words hold 1980 to 2107; times outside clamp to the nearer end.
void setPackedTime(time_t when, DirectoryEntry& entry) {
  std::tm t{};
  if (!::localtime_r(&when, &t) || t.tm_year + 1900 < 1980) {
    entry.date = 1 * 32 + 1;
    entry.time = 0;
  } else if (t.tm_year + 1900 > 2107) {
    entry.date = uint16_t(127 * 512 + 12 * 32 + 31);
    entry.time = uint16_t(23 * 2048 + 59 * 32 + 29);
  } else {
    entry.date = packedDate(t);
    entry.time = packedTime(t);
  }
}

bool matchesPattern(const std::string& pattern, const std::string& name) {
  if (pattern == "*.*" || pattern == "*" || pattern.empty()) return true;
  return ::fnmatch(pattern.c_str(), name.c_str(), FNM_CASEFOLD) == 0;
}

constexpr uint8_t kHidden = 2;
constexpr uint8_t kDirectory = 16;

}  // namespace

std::string literalFileName(std::string_view hostName) {
  if (hostName.find('\\') == std::string_view::npos && !hasDriveLetter(hostName)) return std::string(hostName);
  return kLiteralMark + std::string(hostName);
}

std::string hostPath(std::string_view dosName) {
  if (hasDriveLetter(dosName)) return {};
  if (dosName.empty()) return ".";
  bool absolute = isSeparator(dosName.front());
  bool trailing = isSeparator(dosName.back());
  std::string path = absolute ? "/" : "";
  bool searching = true;  // false once a component is missing: nothing below it to look in
  size_t i = 0;
  while (i < dosName.size()) {
    size_t end = i;
    const bool literal = dosName[i] == kLiteralMark;
    if (literal) end = dosName.size();
    while (end < dosName.size() && !isSeparator(dosName[end])) ++end;
    std::string component(dosName.substr(i + literal, end - i - literal));
    i = end + 1;
    if (component.empty()) continue;
    std::string exact = joinPath(path, component);
    if (searching && !exists(exact)) {
      std::string match = caseMatch(path.empty() ? "." : path, component);
      if (match.empty()) searching = false;
      else exact = joinPath(path, match);
    }
    path = exact;
  }
  if (path.empty()) return ".";
  if (trailing && path.back() != '/') path += '/';
  return path;
}

// Every failure a user or the machine can bring about gets the nearest message; only
// what points at a fault of the program itself (EBADF, EFAULT, ENOMEM...) keeps a
// number of its own for the final report.
struct ErrnoNumber {
  int errnoValue;
  int number;
};
constexpr ErrnoNumber kErrnoNumbers[] = {
    {ENOTDIR, err::pathNotFound},  // a file where a directory of the path should be
    {ELOOP, err::pathNotFound},
    {EXDEV, err::pathNotFound},  // a rename onto another mount: the path names another drive
    {EEXIST, err::fileAlreadyExists},
    {ENOTEMPTY, err::fileAlreadyExists},
    {ENOSPC, err::diskFull},
    {EDQUOT, err::diskFull},
    {EFBIG, err::diskFull},
    {EROFS, err::permissionDenied},
    {EACCES, err::permissionDenied},
    {EPERM, err::permissionDenied},
    {ETXTBSY, err::permissionDenied},  // a running program: not to be written
    {ENAMETOOLONG, err::badFileName},
    {EINVAL, err::badFileName},
    {EILSEQ, err::badFileName},
    {EISDIR, err::badFileName},  // a directory where a file should be
    {EOPNOTSUPP, err::badFileName},
    {EIO, err::deviceIo},
    {ENXIO, err::deviceUnavailable},
    {ENODEV, err::deviceUnavailable},
    {EBUSY, err::deviceUnavailable},
    {EAGAIN, err::deviceUnavailable},
    {EMFILE, err::deviceUnavailable},
    {ENFILE, err::deviceUnavailable},
    {ENOMEDIUM, err::diskNotReady},
    {ESTALE, err::diskNotReady},  // a network drive gone away
    {ENOTCONN, err::diskNotReady},
    {EHOSTDOWN, err::diskNotReady},
    {EHOSTUNREACH, err::diskNotReady},
    {ETIMEDOUT, err::diskNotReady},
    {ENOLINK, err::diskNotReady},
    {EUCLEAN, err::diskMedia},  // a damaged filesystem
    {EMEDIUMTYPE, err::diskMedia},
    {EBADMSG, err::diskMedia},
};

int dosErrorOfErrno(int errnoValue, bool missingPathPart) {
  if (errnoValue == ENOENT) return missingPathPart ? err::pathNotFound : err::fileNotFound;
  for (const ErrnoNumber& e : kErrnoNumbers)
    if (e.errnoValue == errnoValue) return e.number;
  return 1000 + errnoValue;
}

void throwErrno(int errnoValue, const std::string& what, bool missingPathPart) {
  throw DosError(dosErrorOfErrno(errnoValue, missingPathPart), what + ": " + std::strerror(errnoValue));
}

void throwPathError(int errnoValue, const std::string& host) {
  bool missingPart = errnoValue == ENOENT && parentMissing(host);
  throwErrno(errnoValue, host.empty() ? std::string("(a drive letter)") : host, missingPart);
}

UniqueFd openRegularFile(const std::string& host, int flags) {
  // Looked at first, so that no device is opened at all; the descriptor's own type
  // below settles it, whatever took the name in between.
  if (somethingElseThere(host)) throwNotAFile(host);
  int fd;
  do {
    fd = ::open(host.c_str(), flags | O_CLOEXEC | O_NONBLOCK | O_NOCTTY, 0666);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) throwPathError(errno, host);
  UniqueFd file(fd);
  struct stat st;
  if (::fstat(fd, &st) != 0) throwPathError(errno, host);
  if (!S_ISREG(st.st_mode)) throwNotAFile(host);
  const int status = ::fcntl(fd, F_GETFL);
  if (status < 0 || ::fcntl(fd, F_SETFL, status & ~O_NONBLOCK) != 0) throwPathError(errno, host);
  return file;
}

bool fileExists(std::string_view dosName) {
  std::string host = hostPath(dosName);
  return !host.empty() && exists(host);
}

bool regularFileExists(std::string_view dosName) {
  std::string host = hostPath(dosName);
  struct stat st;
  return !host.empty() && ::stat(host.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

void renameFile(std::string_view fromDos, std::string_view toDos) {
  std::string from = resolveOrThrow(fromDos);
  std::string to = hostPath(toDos);
  if (to.empty()) throwPathError(ENOENT, to);
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return;
  if (errno != EINVAL && errno != ENOSYS) throwRenameError(errno, from, to);
  // No RENAME_NOREPLACE on this filesystem: a hard link refuses an existing target too.
  if (::link(from.c_str(), to.c_str()) == 0) {
    if (::unlink(from.c_str()) != 0) throwPathError(errno, from);
    return;
  }
  if (errno != EPERM && errno != EOPNOTSUPP) throwRenameError(errno, from, to);
  // Nor hard links (FAT): look first. Only a file created in between could be lost.
  struct stat st;
  if (::lstat(to.c_str(), &st) == 0) throwPathError(EEXIST, to);
  if (::rename(from.c_str(), to.c_str()) != 0) throwRenameError(errno, from, to);
}

void deleteFile(std::string_view dosName) {
  std::string host = resolveOrThrow(dosName);
  if (::unlink(host.c_str()) != 0) throwPathError(errno, host);
}

std::string readFileStart(std::string_view dosName, size_t most) { return readHostFileStart(resolveOrThrow(dosName), most); }

std::string readHostFileStart(const std::string& host, size_t most) {
  return readOpenFileStart(openRegularFile(host, O_RDONLY).get(), most, host);
}

std::string readOpenFileStart(int fd, size_t most, const std::string& host) {
  std::string bytes(most, '\0');
  size_t got = 0;
  while (got < most) {
    ssize_t n = ::pread(fd, bytes.data() + got, most - got, off_t(got));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) throwPathError(errno, host);
    if (n == 0) break;
    got += size_t(n);
  }
  bytes.resize(got);
  return bytes;
}

void replaceFileWhole(std::string_view dosName, std::string_view bytes) {
  std::string host = resolveOrThrow(dosName);
  // A pipe, socket, device or directory of that name (or behind a link of it) stays
  // what it is.
  if (somethingElseThere(host)) throwNotAFile(host);
  size_t slash = host.find_last_of('/');
  size_t nameAt = slash == std::string::npos ? 0 : slash + 1;
  // A dot-file: the directory search never offers it, should a crash leave it.
  TemporaryFile file = temporaryBeside(host.substr(0, nameAt));
  const std::string& temporary = file.path;
  // EISDIR is a directory in the way of the file's own name: that name is told.
  auto giveUp = [&](int errnoValue) { throwPathError(errnoValue, errnoValue == EISDIR ? host : temporary); };
  writeAll(file.fd.get(), bytes.data(), bytes.size(), temporary);
  if (::fsync(file.fd.get()) != 0 && errno != EINVAL) giveUp(errno);
  const int closeFailed = file.fd.close();
  if (closeFailed != 0 && closeFailed != EINTR) giveUp(closeFailed);
  if (::rename(temporary.c_str(), host.c_str()) != 0) giveUp(errno);
  file.path.clear();  // renamed: nothing left to remove
}

int DirectorySearch::findFirst(std::string_view patternDos, uint8_t attributeMask,
                               DirectoryEntry& entry) {
  names_.clear();
  next_ = 0;
  mask_ = attributeMask;
  size_t cut = patternDos.find_last_of("\\/");
  std::string_view dirPart = cut == std::string_view::npos ? std::string_view() : patternDos.substr(0, cut + 1);
  std::string pattern(cut == std::string_view::npos ? patternDos : patternDos.substr(cut + 1));
  if (hasDriveLetter(patternDos)) return 3;
  directory_ = hostPath(dirPart);
  OpenDirectory dir = openDirectory(directory_);
  if (!dir) return errno == EACCES || errno == EPERM ? 5 : 3;
  while (dirent* e = ::readdir(dir.get())) {
    std::string name = e->d_name;
    if (name == "." || name == "..") continue;
    if (removedAsStale(directory_, name)) continue;
    if (matchesPattern(pattern, name)) names_.push_back(std::move(name));
  }
  dir.reset();
  std::sort(names_.begin(), names_.end());
  return findNext(entry);
}

int DirectorySearch::findNext(DirectoryEntry& entry) {
  while (next_ < names_.size()) {
    const std::string& name = names_[next_++];
    struct stat st;
    if (::stat(joinPath(directory_, name).c_str(), &st) != 0) continue;  // vanished or dangling
    uint8_t attribute = 0;
    if (S_ISDIR(st.st_mode)) attribute |= kDirectory;
    else if (!S_ISREG(st.st_mode)) continue;  // devices, pipes and sockets are no files to read
    if (name.front() == '.') attribute |= kHidden;
    if ((attribute & kDirectory) && !(mask_ & kDirectory)) continue;
    if ((attribute & kHidden) && !(mask_ & kHidden)) continue;
    entry.attribute = attribute;
    setPackedTime(st.st_mtime, entry);
    entry.size = st.st_size > off_t(UINT32_MAX) ? UINT32_MAX : uint32_t(st.st_size);
    entry.name = name;
    return 0;
  }
  return 18;
}

bool renameWithoutReplacing(const ErrorRoute& errors, std::string_view fromDos, std::string_view toDos) {
  return runStep([&] { guarded(errors, [&] { renameFile(fromDos, toDos); }); });
}

}  // namespace ms
