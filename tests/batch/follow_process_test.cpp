// mailsift-scan --follow as a user runs it: the built program a child process, its
// output read from a pipe while the test writes the capture.

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/scratch_dir.h"

namespace ms {
namespace {

using testing::ScratchDir;
using Clock = std::chrono::steady_clock;

const std::string kProgram = std::string(MAILSIFT_BINARY_DIR) + "/src/mailsift-scan";
const std::string kConfig = std::string(MAILSIFT_SOURCE_DIR) + "/examples/MAILSIFT.DAT";

// How long a message may take to come out after its end is written, scaled as the
// terminal runs are on a slow machine.
std::chrono::milliseconds allowance() {
  const char* scale = std::getenv("MAILSIFT_TMUX_SCALE");
  const int factor = scale && std::atoi(scale) > 0 ? std::atoi(scale) : 1;
  return std::chrono::milliseconds(1000 * factor);
}

class Follower {
 public:
  explicit Follower(const std::vector<std::string>& args) {
    int out[2], err[2];
    if (::pipe(out) != 0 || ::pipe(err) != 0) std::abort();
    pid_ = ::fork();
    if (pid_ == 0) {
      ::dup2(out[1], 1);
      ::dup2(err[1], 2);
      // A test run from a background job inherits Ctrl-C ignored; the program would keep it so.
      ::signal(SIGINT, SIG_DFL);
      std::vector<char*> argv;
      std::vector<std::string> all = args;
      all.insert(all.begin(), kProgram);
      for (std::string& a : all) argv.push_back(a.data());
      argv.push_back(nullptr);
      ::execv(kProgram.c_str(), argv.data());
      ::_exit(127);
    }
    ::close(out[1]);
    ::close(err[1]);
    out_ = out[0];
    err_ = err[0];
  }
  ~Follower() {
    if (pid_ > 0 && !ended_) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
    ::close(out_);
    ::close(err_);
  }

  // Reads both pipes until stdout holds `out` and stderr `err` past what was taken
  // before, or the allowance runs out; true when both came.
  bool awaitOutput(const std::string& out, const std::string& err = "") {
    const auto deadline = Clock::now() + allowance();
    for (;;) {
      if (stdout_.size() >= taken_ + out.size() && stderr_.size() >= takenErr_ + err.size()) break;
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
      if (left.count() <= 0) return false;
      pump(int(left.count()));
    }
    const bool same = stdout_.substr(taken_, out.size()) == out && stderr_.substr(takenErr_, err.size()) == err;
    taken_ += out.size();
    takenErr_ += err.size();
    return same;
  }
  // Ends the program with `signal`; its exit status, and nothing more may come out.
  int endWith(int signal) {
    ::kill(pid_, signal);
    int status = 0;
    ::waitpid(pid_, &status, 0);
    ended_ = true;
    while (pump(0)) {
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
  }
  std::string restOfOutput() const { return stdout_.substr(taken_); }
  std::string restOfErrors() const { return stderr_.substr(takenErr_); }

 private:
  bool pump(int timeoutMs) {
    pollfd fds[2] = {{out_, POLLIN, 0}, {err_, POLLIN, 0}};
    if (::poll(fds, 2, timeoutMs) <= 0) return false;
    bool got = false;
    char buf[4096];
    for (int i = 0; i < 2; ++i) {
      if (!(fds[i].revents & (POLLIN | POLLHUP))) continue;
      const ssize_t n = ::read(fds[i].fd, buf, sizeof buf);
      if (n > 0) (i == 0 ? stdout_ : stderr_).append(buf, size_t(n)), got = true;
    }
    return got;
  }

  pid_t pid_ = -1;
  int out_ = -1, err_ = -1;
  bool ended_ = false;
  std::string stdout_, stderr_;
  size_t taken_ = 0, takenErr_ = 0;
};

void append(const std::string& path, const std::string& bytes, std::ios::openmode mode = std::ios::app) {
  std::ofstream(path, std::ios::binary | mode) << bytes;
}

// A message as it is written: its lines with CR LF, then the message end.
std::string written(const std::vector<std::string>& lines) {
  std::string s;
  for (const std::string& l : lines) s += l + "\r\n";
  return s + "\n\n\n\n\r\n";
}

TEST(FollowProcess, MessagesComeOutOnceInOrderAsTheyAreWrittenAndATruncationStartsOver) {
  ScratchDir dir("follow");
  const std::string capture = dir.write("LIVE.MSG", "Msg #1 for Marla Quince\r\nhello\r\n * Origin: a\r\n"
                                                     "Msg #2 for nobody\r\nquiet\r\n * Origin: b\r\n");
  Follower run({"--config", kConfig, "--follow", capture});
  EXPECT_TRUE(run.awaitOutput(written({"Msg #1 for Marla Quince", "hello", " * Origin: a"})));

  append(capture, "Msg #3 for Tobias Fenwick\r\nhalf a li");
  append(capture, "ne\r\n * Origin: c\r\nMsg #4 for Ruth Okafor\r\n * Ori");
  EXPECT_TRUE(run.awaitOutput(written({"Msg #3 for Tobias Fenwick", "half a line", " * Origin: c"})));
  append(capture, "gin: d\r\n");
  EXPECT_TRUE(run.awaitOutput(written({"Msg #4 for Ruth Okafor", " * Origin: d"})));

  append(capture, "Msg #5 for Ruth Okafor\r\n * Origin: e\r\n", std::ios::trunc);
  EXPECT_TRUE(run.awaitOutput(written({"Msg #5 for Ruth Okafor", " * Origin: e"}),
                              "mailsift-scan: " + capture + ": truncated; reading it again from the start\n"));

  // Ctrl-C: nothing more, nothing in part, the status of the signal.
  append(capture, "Msg #6 for Ruth Okafor\r\nnever ended\r\n");
  EXPECT_EQ(run.endWith(SIGINT), 130);
  EXPECT_EQ(run.restOfOutput(), "");
  EXPECT_EQ(run.restOfErrors(), "");
}

TEST(FollowProcess, AFifoThatTakesTheNameIsWaitedPastAndNoMessageOfTheFileAfterItIsLost) {
  ScratchDir dir("follow");
  const std::string capture = dir.write("LIVE.MSG", "Msg #1 for Tobias Fenwick\r\n * Origin: a\r\n");
  Follower run({"--config", kConfig, "--follow", capture});
  EXPECT_TRUE(run.awaitOutput(written({"Msg #1 for Tobias Fenwick", " * Origin: a"})));

  std::remove(capture.c_str());
  ASSERT_EQ(::mkfifo(capture.c_str(), 0600), 0);
  EXPECT_TRUE(run.awaitOutput("", "mailsift-scan: " + capture + ": not a regular file; waiting for one under the name\n"));
  // A file again, written a message at a time: every one comes out.
  std::remove(capture.c_str());
  std::string expected;
  for (char n = '2'; n <= '6'; ++n) {
    append(capture, std::string("Msg #") + n + " for Tobias Fenwick\r\n * Origin: " + n + "\r\n");
    expected += written({std::string("Msg #") + n + " for Tobias Fenwick", std::string(" * Origin: ") + n});
  }
  EXPECT_TRUE(run.awaitOutput(expected, "mailsift-scan: " + capture + ": replaced; reading the new file from the start\n"));
  EXPECT_EQ(run.endWith(SIGTERM), 128 + SIGTERM);
  EXPECT_EQ(run.restOfOutput(), "");
  EXPECT_EQ(run.restOfErrors(), "");
}

// --list: a line as each message ends, numbered in the file, the numbers from 1 again
// once the file is cut short.
TEST(FollowProcess, ListsEachMessageAsItEnds) {
  ScratchDir dir("follow");
  const std::string capture = dir.write("LIVE.MSG", "Msg #1\r\nFrom: Ruth Okafor\r\nSubj: one\r\n * Origin: a\r\n");
  Follower run({"--config", kConfig, "--follow", "--list", "--all", capture});
  const std::string file = capture + "\t";
  EXPECT_TRUE(run.awaitOutput(file + "1\t1\t\t4\t1\tRuth Okafor\t\tone\n"));
  append(capture, "Msg #2\r\nFrom: Ottis Crane\r\nTo: Ruth Okafor\r\nSubj: two\r\n * Orig");
  append(capture, "in: b\r\n");
  EXPECT_TRUE(run.awaitOutput(file + "2\t53\t\t5\t1\tOttis Crane\tRuth Okafor\ttwo\n"));
  append(capture, "Msg #3\r\nFrom: Ottis Crane\r\n * Origin: c\r\n", std::ios::trunc);
  EXPECT_TRUE(run.awaitOutput(file + "1\t1\t\t3\t0\tOttis Crane\t\t\n",
                              "mailsift-scan: " + capture + ": truncated; reading it again from the start\n"));
  EXPECT_EQ(run.endWith(SIGINT), 130);
  EXPECT_EQ(run.restOfOutput(), "");
}

TEST(FollowProcess, OneFileOnlyAndNoCounts) {
  ScratchDir dir("follow");
  const std::string capture = dir.write("LIVE.MSG", "Msg #1\r\n");
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"--follow", capture, capture}, {"--follow", "-"}, {"--follow", "--count", capture}}) {
    std::vector<std::string> all = {"--config", kConfig};
    all.insert(all.end(), args.begin(), args.end());
    Follower run(all);
    EXPECT_TRUE(run.awaitOutput("", "mailsift-scan: --follow"));
    EXPECT_EQ(run.endWith(0), 2) << args[1];
  }
}

}  // namespace
}  // namespace ms
