// Descriptors have one owner: each closes once, on every way out; and a close that
// fails is still told where it was told before (a full or broken device often says so
// only at the close), with the temporary file of a replace removed.

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "platform/dos_error.h"
#include "platform/fd_output.h"
#include "platform/files.h"
#include "platform/output_target.h"
#include "platform/unique_fd.h"
#include "support/failed_call.h"
#include "support/scratch_dir.h"

namespace ms {
namespace {

using testing::FailedCall;
using testing::ScratchDir;

int openDescriptors() {
  int count = 0;
  DIR* dir = ::opendir("/proc/self/fd");
  while (dirent* e = ::readdir(dir)) count += e->d_name[0] != '.';
  ::closedir(dir);
  return count - 1;  // the directory's own
}

bool isOpen(int fd) { return ::fcntl(fd, F_GETFD) != -1; }

TEST(UniqueFd, ClosesOnceWhereverItsOwnershipEnds) {
  const int before = openDescriptors();
  int raw;
  {
    UniqueFd a(::open("/dev/null", O_RDONLY | O_CLOEXEC));
    raw = a.get();
    UniqueFd b(std::move(a));
    EXPECT_FALSE(a.valid());
    EXPECT_EQ(b.get(), raw);
    UniqueFd c;
    c = std::move(b);
    EXPECT_TRUE(isOpen(raw));
  }
  EXPECT_FALSE(isOpen(raw));

  UniqueFd d(::open("/dev/null", O_RDONLY | O_CLOEXEC));
  raw = d.release();
  EXPECT_FALSE(d.valid());
  EXPECT_TRUE(isOpen(raw));
  d.reset(raw);
  EXPECT_EQ(d.close(), 0);
  EXPECT_FALSE(isOpen(raw));
  EXPECT_EQ(d.close(), EBADF);  // as ::close(-1)
  EXPECT_EQ(openDescriptors(), before);
}

struct FaultRow {
  const char* name;
  const char* call;  // the call the fault library fails
  int errnoValue;
  const char* pathPart;
  std::function<void(ScratchDir&)> act;  // throws DosError, or not
  int number;                            // of the DosError; 0: none
  const char* fileAfter;                 // OLD.TXT's bytes after
};

void PrintTo(const FaultRow& row, std::ostream* out) { *out << row.name; }

void replaceOld(ScratchDir& dir) { replaceFileWhole(dir / "OLD.TXT", "new bytes"); }

const FaultRow kRows[] = {
    {"ReplaceWriteFails", "write", ENOSPC, "/.ms", replaceOld, err::diskFull, "old bytes"},
    {"ReplaceFsyncFails", "fsync", EIO, "/.ms", replaceOld, err::deviceIo, "old bytes"},
    {"ReplaceCloseFails", "close", EIO, "/.ms", replaceOld, err::deviceIo, "old bytes"},
    {"ReplaceCloseInterrupted", "close", EINTR, "/.ms", replaceOld, 0, "new bytes"},
    {"ReplaceRenameFails", "rename", EACCES, "/.ms", replaceOld, err::permissionDenied, "old bytes"},
    {"AddCloseFails", "close", EIO, "OLD.TXT",
     [](ScratchDir& dir) {
       OutputTarget target = openOutputTarget(dir / "OLD.TXT");
       writeOutput(target, "+");
       try {
         closeOutput(target);
       } catch (const DosError&) {
         closeOutput(target);  // the error handler's second close does nothing
         throw;
       }
     },
     err::deviceIo, "old bytes+"},
    {"StreamCloseFails", "close", EIO, "OLD.TXT",
     [](ScratchDir& dir) {
       FdOutput output(::open((dir / "OLD.TXT").c_str(), O_WRONLY | O_APPEND | O_CLOEXEC));
       output.sputn("+", 1);
       EXPECT_FALSE(output.close());
       EXPECT_EQ(output.failure(), EIO);
     },
     0, "old bytes+"},
};

class DescriptorFaults : public ::testing::TestWithParam<FaultRow> {};

TEST_P(DescriptorFaults, AreToldAndLeaveNoDescriptorNorTemporaryFile) {
  if (!testing::faultCasesRun()) GTEST_SKIP() << "the fault library is not preloaded";
  const FaultRow& row = GetParam();
  ScratchDir dir("descriptors");
  dir.write("OLD.TXT", "old bytes");
  const int before = openDescriptors();
  int number = 0;
  {
    FailedCall failed(row.call, row.errnoValue, row.pathPart);
    try {
      row.act(dir);
    } catch (const DosError& e) {
      number = e.number;
    }
  }
  EXPECT_EQ(number, row.number);
  EXPECT_EQ(dir.read("OLD.TXT"), row.fileAfter);
  EXPECT_FALSE(dir.exists("/.ms"));
  EXPECT_EQ(openDescriptors(), before);
}

// The error handler may retry the write that failed, or give the add up: either way
// the file holds what it held, and then the message once or not at all.
TEST(AddFaults, ARetryWritesTheMessageOnceAnAbandonLeavesNothing) {
  if (!testing::faultCasesRun()) GTEST_SKIP() << "the fault library is not preloaded";
  for (const bool retried : {true, false}) {
    ScratchDir dir("adds");
    dir.write("OLD.TXT", "old bytes");
    const std::string message = "line 1\r\nline 2\r\n\n\n\n\n\r\n";
    {
      OutputTarget target = openOutputTarget(dir / "OLD.TXT");
      std::optional<FailedCall> failed;
      failed.emplace("fsync", EIO, "OLD.TXT");  // after the bytes went in
      int number = 0;
      try {
        writeOutput(target, message);
      } catch (const DosError& e) {
        number = e.number;
      }
      EXPECT_EQ(number, err::deviceIo);
      EXPECT_EQ(dir.read("OLD.TXT"), "old bytes");
      failed.reset();
      if (retried) writeOutput(target, message);
    }
    EXPECT_EQ(dir.read("OLD.TXT"), retried ? "old bytes" + message : "old bytes");
  }
  ScratchDir dir("adds");
  {
    FailedCall failed("write", ENOSPC, "NEW.TXT");
    OutputTarget target = openOutputTarget(dir / "NEW.TXT");
    EXPECT_THROW(writeOutput(target, "x"), DosError);
  }
  EXPECT_FALSE(dir.exists("NEW.TXT"));  // made by the add, and gone with it
}

// Two instances add to one file: the one whose write fails cuts back only its own
// bytes, and a file it made is not removed once the other has added to it.
TEST(AddFaults, AFailedAddLeavesTheOtherInstancesAdd) {
  if (!testing::faultCasesRun()) GTEST_SKIP() << "the fault library is not preloaded";
  for (const bool existed : {true, false}) {
    ScratchDir dir("two_adds");
    if (existed) dir.write("F1.SFT", "old bytes");
    const std::string before = existed ? "old bytes" : "";
    {
      OutputTarget failing = openOutputTarget(dir / "F1.SFT");
      OutputTarget other = openOutputTarget(dir / "F1.SFT");
      writeOutput(other, "other message\r\n");
      {
        FailedCall failed("fsync", EIO, "F1.SFT");
        EXPECT_THROW(writeOutput(failing, "failed message\r\n"), DosError);
      }
      EXPECT_EQ(dir.read("F1.SFT"), before + "other message\r\n");
      closeOutput(failing);
      closeOutput(other);
    }
    EXPECT_EQ(dir.read("F1.SFT"), before + "other message\r\n") << (existed ? "existed" : "made");
  }
}

INSTANTIATE_TEST_SUITE_P(Rows, DescriptorFaults, ::testing::ValuesIn(kRows),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace ms
