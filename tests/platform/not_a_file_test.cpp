// A name the user gives that is a pipe, a device, a socket or a directory: every
// open of it returns at once with error 64, and the thing itself is left alone.

#include <fcntl.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <functional>

#include <gtest/gtest.h>

#include "platform/dos_error.h"
#include "platform/file_kind.h"
#include "platform/files.h"
#include "platform/output_target.h"
#include "platform/unique_fd.h"
#include "support/scratch_dir.h"

namespace ms {
namespace {

using testing::ScratchDir;

// The error number `op` throws, run in a child so that an open that blocks shows as
// -1 (killed after 3 s) instead of hanging the test.
int errorWithinSeconds(const std::function<void()>& op) {
  pid_t pid = ::fork();
  if (pid == 0) {
    ::alarm(3);
    int number = 0;
    try {
      op();
    } catch (const DosError& e) {
      number = e.number;
    }
    ::_exit(number);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

struct NotAFile {
  const char* kind;
  // Makes the thing at `path`; the descriptor is whatever must stay open meanwhile.
  std::function<UniqueFd(const std::string& path)> make;
  const char* named;  // what a message says it is
};

UniqueFd unixSocketAt(const std::string& path) {
  UniqueFd s(::socket(AF_UNIX, SOCK_STREAM, 0));
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
  EXPECT_EQ(::bind(s.get(), reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  EXPECT_EQ(::listen(s.get(), 1), 0);
  return s;
}

const NotAFile kNotFiles[] = {
    {"fifo", [](const std::string& p) { EXPECT_EQ(::mkfifo(p.c_str(), 0600), 0); return UniqueFd(); },
     "is a FIFO, not a regular file"},
    {"fifo with a reader",
     [](const std::string& p) {
       EXPECT_EQ(::mkfifo(p.c_str(), 0600), 0);
       return UniqueFd(::open(p.c_str(), O_RDONLY | O_NONBLOCK));
     },
     "is a FIFO, not a regular file"},
    {"socket", unixSocketAt, "is a socket, not a regular file"},
    {"directory", [](const std::string& p) { std::filesystem::create_directory(p); return UniqueFd(); },
     "is a directory"},
    {"device",
     [](const std::string& p) {
       std::filesystem::create_symlink("/dev/null", p);
       return UniqueFd();
     },
     "is a character device, not a regular file"},
};

TEST(NotAFile, IsNamedForWhatItIs) {
  for (const NotAFile& thing : kNotFiles) {
    ScratchDir dir;
    const std::string path = dir / "THING.TXT";
    const UniqueFd keep = thing.make(path);
    EXPECT_EQ(notARegularFile(path), thing.named) << thing.kind;
  }
  ScratchDir dir;
  std::filesystem::create_symlink(dir / "LOOP.TXT", dir / "LOOP.TXT");
  EXPECT_EQ(notARegularFile(dir / "LOOP.TXT"), "too many levels of symbolic links");
  // A file, a link to one, and nothing at all are no such thing.
  dir.write("FILE.TXT", "x");
  std::filesystem::create_symlink(dir / "FILE.TXT", dir / "LINK.TXT");
  for (const char* name : {"FILE.TXT", "LINK.TXT", "NONE.TXT", "FILE.TXT/NONE.TXT", "NODIR/NONE.TXT"})
    EXPECT_EQ(notARegularFile(dir / name), "") << name;
}

TEST(NotAFile, IsRefusedAtOnceByEveryOpen) {
  const std::pair<const char*, std::function<void(const std::string&)>> opens[] = {
      {"add-to file", [](const std::string& n) {
         OutputTarget target = openOutputTarget(n);
         writeOutput(target, "x");
       }},
      {"bookmark read", [](const std::string& n) { readFileStart(n, 9); }},
      {"bookmark write", [](const std::string& n) { replaceFileWhole(n, "1234"); }},
  };
  for (const NotAFile& thing : kNotFiles) {
    for (const auto& [open, op] : opens) {
      ScratchDir dir;
      const std::string path = dir / "THING.TXT";
      const UniqueFd keep = thing.make(path);
      struct stat before;
      ASSERT_EQ(::lstat(path.c_str(), &before), 0);
      EXPECT_EQ(errorWithinSeconds([&] { op(path); }), err::badFileName) << open << " onto a " << thing.kind;
      struct stat after;
      ASSERT_EQ(::lstat(path.c_str(), &after), 0) << open << " onto a " << thing.kind;
      EXPECT_EQ(after.st_mode, before.st_mode) << open << " onto a " << thing.kind;
      EXPECT_EQ(after.st_ino, before.st_ino) << open << " onto a " << thing.kind;
    }
  }
}

}  // namespace
}  // namespace ms
