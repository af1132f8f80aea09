/*
 * Puts a fake lp at the head of PATH and instructs it through environment variables. A child
 * process gets its copy of these when it starts, so a setter has to be called before the run it is
 * meant for.
 */
#include "support/fake_lp.h"

#include <stdlib.h>

#include <filesystem>

namespace ms::testing {
namespace {

namespace fs = std::filesystem;

constexpr const char* kSettings[] = {"FAKE_LP_JOBS", "FAKE_LP_RUNS", "FAKE_LP_TAKES", "FAKE_LP_STATUS",
                                     "FAKE_LP_HANG_SECONDS"};

// The status is written even when it is 0, so one left by an earlier readsThenExits does not carry
// over.
void takes(const char* how, int status = 0) {
  setenv("FAKE_LP_TAKES", how, 1);
  setenv("FAKE_LP_STATUS", std::to_string(status).c_str(), 1);
}

}  // namespace

FakeLp::FakeLp(const std::string& folder)
    : path_(folder + "/lp"), savedPath_(std::getenv("PATH") ? std::getenv("PATH") : "") {
  fs::create_directories(folder);
  fs::copy_file(MAILSIFT_FAKE_LP_SCRIPT, path_, fs::copy_options::overwrite_existing);
  // The copy needs its execute bit to be run as a command.
  fs::permissions(path_, fs::perms::owner_all);
  // Clears whatever the environment already held, so each object starts from the script's
  // defaults.
  for (const char* name : kSettings) unsetenv(name);
  setenv("PATH", (folder + ":" + savedPath_).c_str(), 1);
}

FakeLp::~FakeLp() {
  for (const char* name : kSettings) unsetenv(name);
  setenv("PATH", savedPath_.c_str(), 1);
}

void FakeLp::recordJobsIn(const std::string& file) { setenv("FAKE_LP_JOBS", file.c_str(), 1); }

void FakeLp::logRunsIn(const std::string& file) { setenv("FAKE_LP_RUNS", file.c_str(), 1); }

void FakeLp::readsThenExits(int status) { takes("all", status); }

void FakeLp::quitsWithoutReading() { takes("nothing"); }

void FakeLp::isKilled() { takes("killed"); }

void FakeLp::hangs(int seconds) {
  takes("hang");
  setenv("FAKE_LP_HANG_SECONDS", std::to_string(seconds).c_str(), 1);
}

}  // namespace ms::testing
