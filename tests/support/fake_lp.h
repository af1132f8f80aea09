#pragma once
// `lp` first on PATH while the object lives: support/fake_lp.sh copied into a folder
// of the test's own, told what to do through its environment. PATH and those
// settings are as they were once it goes.

#include <string>

namespace ms::testing {

class FakeLp {
 public:
  // The fake as `folder`/lp (the folder made when missing), reading each job whole
  // and dropping it.
  explicit FakeLp(const std::string& folder);
  ~FakeLp();
  FakeLp(const FakeLp&) = delete;
  FakeLp& operator=(const FakeLp&) = delete;

  const std::string& path() const { return path_; }

  // Each job appended to the file `file`, byte for byte.
  void recordJobsIn(const std::string& file);
  // A line for each run, its arguments, appended to the file `file`.
  void logRunsIn(const std::string& file);

  // What it does with a job; each replaces the one before.
  void readsThenExits(int status);
  void quitsWithoutReading();
  void isKilled();
  void hangs(int seconds);

 private:
  std::string path_;
  std::string savedPath_;
};

}  // namespace ms::testing
