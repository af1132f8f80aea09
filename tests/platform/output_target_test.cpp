/*
 * Checks that output to a named file is added at its end, and which error number a name that
 * cannot be opened gives. A target is opened, written any number of times and then closed; opening
 * alone must already report a bad name.
 */
#include "platform/output_target.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "platform/dos_error.h"
#include "support/error_number.h"
#include "support/scratch_dir.h"

namespace ms {
namespace {

namespace fs = std::filesystem;

using testing::errorOf;

struct FileTarget : ::testing::Test {
  testing::ScratchDir dir;
};

TEST_F(FileTarget, Appends) {
  // The second add names the file in another case: the same file on the disk.
  for (const std::string& name : {dir / "F3.SFT", dir / "f3.sft"}) {
    // Each pass opens the target afresh, so the second must keep what the first wrote.
    OutputTarget t = openOutputTarget(name);
    EXPECT_FALSE(t.printer);
    writeOutput(t, "msg\r\n");
    writeOutput(t, "\n\n\n\n\r\n");
    closeOutput(t);
  }
  EXPECT_EQ(dir.read("F3.SFT"), "msg\r\n\n\n\n\n\r\nmsg\r\n\n\n\n\n\r\n");
  // A second file under the lower-case name would mean the match ignoring case had failed.
  EXPECT_FALSE(fs::exists(dir / "f3.sft"));
}

TEST_F(FileTarget, Errors) {
  EXPECT_EQ(errorOf([&] { openOutputTarget(dir / "missing/F1.SFT"); }), err::pathNotFound);
  EXPECT_EQ(errorOf([&] { openOutputTarget("C:\\F1.SFT"); }), err::pathNotFound);
  EXPECT_EQ(errorOf([&] { openOutputTarget(dir.path()); }), err::badFileName);
  EXPECT_EQ(errorOf([&] { openOutputTarget(""); }), err::badFileName);
  std::string locked = dir.write("locked.sft", "kept\r\n");
  fs::permissions(locked, fs::perms::owner_read);
  if (::geteuid() != 0) {  // root writes anyway
    EXPECT_EQ(errorOf([&] { openOutputTarget(locked); }), err::permissionDenied);
  }
}

}  // namespace
}  // namespace ms
