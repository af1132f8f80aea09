#include "platform/output_target.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <optional>
#include <utility>

#include "platform/dos_error.h"
#include "platform/files.h"
#include "platform/printer.h"

namespace ms {

namespace {

// Held around each add and each removal: another instance adding to the same file
// waits, so that neither's cut-back nor removal takes the other's message.
class AddLock {
 public:
  explicit AddLock(int fd) : fd_(fd) {
    while (::flock(fd_, LOCK_EX) != 0 && errno == EINTR) {
    }
  }
  ~AddLock() { ::flock(fd_, LOCK_UN); }
  AddLock(const AddLock&) = delete;
  AddLock& operator=(const AddLock&) = delete;

 private:
  int fd_;
};

bool sameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

}  // namespace

// A file the open made that nothing went into goes again: a failed add leaves nothing.
// Only while it is still empty and still under its name: another instance may have
// added to it meanwhile.
void removeIfLeftEmpty(OutputTarget& t) {
  if (t.made && !t.written && !t.host.empty() && t.fd.valid()) {
    AddLock lock(t.fd.get());
    struct stat open, named;
    if (::fstat(t.fd.get(), &open) == 0 && open.st_size == 0 && ::lstat(t.host.c_str(), &named) == 0 &&
        sameFile(open, named))
      ::unlink(t.host.c_str());
  }
  t.made = false;
}

OutputTarget::~OutputTarget() {
  removeIfLeftEmpty(*this);
  fd.reset();
}

OutputTarget::OutputTarget(OutputTarget&& other) noexcept
    : name(std::move(other.name)),
      open(std::exchange(other.open, false)),
      printer(other.printer),
      job(std::move(other.job)),
      fd(std::move(other.fd)),
      host(std::move(other.host)),
      made(std::exchange(other.made, false)),
      written(other.written) {}

OutputTarget& OutputTarget::operator=(OutputTarget&& other) noexcept {
  if (this != &other) {
    removeIfLeftEmpty(*this);
    fd.reset();
    name = std::move(other.name);
    open = std::exchange(other.open, false);
    printer = other.printer;
    job = std::move(other.job);
    fd = std::move(other.fd);
    host = std::move(other.host);
    made = std::exchange(other.made, false);
    written = other.written;
  }
  return *this;
}

namespace {

// Made here, or found there: only a file made here is removed when the add fails.
void openForAdding(OutputTarget& t) {
  constexpr int kAppend = O_WRONLY | O_APPEND;
  try {
    t.fd = openRegularFile(t.host, kAppend | O_CREAT | O_EXCL);
    t.made = true;
  } catch (const DosError& e) {
    if (e.number != err::fileAlreadyExists) throw;
    t.fd = openRegularFile(t.host, kAppend | O_CREAT);
  }
}

}  // namespace

OutputTarget openOutputTarget(std::string_view name) {
  OutputTarget t;
  t.name = std::string(name);
  if (isPrinterDevice(name)) {
    t.printer = true;
    t.open = true;
    return t;
  }
  if (name.empty()) throw DosError(err::badFileName, "empty output file name");
  std::string host = hostPath(name);
  if (host.empty()) throwErrno(ENOENT, t.name, true);  // a drive letter: no such path here
  t.host = std::move(host);
  openForAdding(t);
  t.open = true;
  return t;
}

namespace {

// The bytes at the file's end, then on the disk; the errno of the first failure, 0
// when all went.
int appendAndWriteBack(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return errno;
    bytes.remove_prefix(static_cast<size_t>(n));
  }
  if (::fsync(fd) != 0 && errno != EINVAL) return errno;
  return 0;
}

}  // namespace

void writeOutput(OutputTarget& t, std::string_view bytes) {
  if (!t.open) return;
  if (t.printer) {
    t.job.append(bytes);
    return;
  }
  std::optional<AddLock> lock(std::in_place, t.fd.get());
  struct stat st;
  if (::fstat(t.fd.get(), &st) != 0) throwErrno(errno, t.name);
  if (st.st_nlink == 0) {
    // Another instance removed the file it had made while it was empty: add to the
    // file of that name now, not to one no name leads to.
    lock.reset();
    openForAdding(t);
    lock.emplace(t.fd.get());
    if (::fstat(t.fd.get(), &st) != 0) throwErrno(errno, t.name);
  }
  const int failed = appendAndWriteBack(t.fd.get(), bytes);
  if (failed == 0) {
    t.written = true;
    return;
  }
  // Should the cut itself fail, the error told is still the one that stopped the add.
  int ignored;
  do {
    ignored = ::ftruncate(t.fd.get(), st.st_size);
  } while (ignored != 0 && errno == EINTR);
  throwErrno(failed, t.name);
}

void closeOutput(OutputTarget& t, std::chrono::milliseconds spoolTimeout) {
  if (!t.open) return;
  t.open = false;
  if (t.printer) {
    std::string job = std::move(t.job);
    t.job.clear();
    if (!job.empty()) spoolPrintJob(job, spoolTimeout);  // an empty job would be an empty page
    return;
  }
  removeIfLeftEmpty(t);
  const int closeFailed = t.fd.close();
  if (closeFailed != 0 && closeFailed != EINTR) throwErrno(closeFailed, t.name);
}

}  // namespace ms
