#pragma once
// Faults made to happen for real under a whole pass on the headless console, with the
// program's own error handler: full disks, read-only mounts, directories and files in
// the way, a fake lp on PATH; and, where nothing on this machine fails that way, a
// system call failed with a chosen errno by the preloaded library (fail_syscall.c).
// After each the files on disk are compared with what they were.

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "app/headless_app.h"
#include "support/fake_lp.h"
#include "support/test_keys.h"

namespace ms {

// A system call the preloaded library fails while a pass runs.
struct Injection {
  const char* call;  // open, write, read or rename
  int errnoValue;
  std::string pathPart;  // of the file's path; "pipe:" for pipes
  int skip = 0;          // matching calls that succeed first
};

// Whether this process runs with the fault library preloaded.
bool faultLibraryLoaded();

// Every file and directory under `root` by relative path: a file's bytes, "/" for a
// directory, "|" for anything else (a pipe, a socket).
using DiskContents = std::map<std::string, std::string>;
DiskContents contentsUnder(const std::string& root);

// A message of the test format, mentioning Ann Ward.
std::string capturedMessage(int number);

// Public: the rows of a fault table arrange their faults through it.
class FaultPass : public ::testing::Test {
 public:
  FaultPass();
  ~FaultPass() override;

  // A tmpfs mounted on the new directory `name` of the scratch directory; false when
  // mounting is not permitted here.
  bool mountTmpfs(const std::string& name, const std::string& options);
  // The tmpfs at `name` remounted read-only.
  bool remountReadOnly(const std::string& name);
  // The fake lp as bin/lp, first on PATH (made at the first call).
  testing::FakeLp& fakeLp();
  // `count` messages as the download file `path` (in the scratch directory).
  void writeCapture(const std::string& path = "MSGS.TXT", int count = 3);

  // The pass over the download file with each of `keys` typed at a wait for a key, the
  // fault injected while it runs. The disk as it was before is kept in `before`.
  int pass(const std::vector<Key>& keys, const std::optional<Injection>& fault = {},
           const std::string& file = "MSGS.TXT");
  // Any step of the program the same way: the status of the ProgramEnd it threw, or
  // -1 when it returned.
  int run(const std::vector<Key>& keys, const std::optional<Injection>& fault,
          const std::function<void(App&)>& step);

  // The error message shown on row 25 at the first wait that asked for Enter: its
  // column and its text; column 0 when there was none.
  struct Shown {
    int column = 0;
    std::string text;
  };
  Shown shownMessage() const;
  // The disk now, against `before` with `changes` applied ("" as a value: removed).
  void expectDiskIs(const DiskContents& changes) const;

  CurrentScratchDir dir;
  HeadlessApp h;
  Profile profile{"TXT", "Msg #", "", " * Origin:"};
  DiskContents before;

 private:
  std::vector<std::string> mounts_;
  std::string savedPath_;
  std::optional<testing::FakeLp> lp_;
};

}  // namespace ms
