#include "batch/ordered_jobs.h"

#include <atomic>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <streambuf>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "platform/spill_file.h"
#include "platform/unbuffered_output.h"

namespace ms {
namespace {

// A task ahead of its turn holds at most this in memory; more goes to a spill file,
// and only when that cannot be written does the task wait for its turn.
constexpr size_t kHeldLimit = size_t(4) << 20;
constexpr size_t kPassOn = size_t(64) << 10;    // the task in turn writes in pieces of this

// Whose turn it is to write: the lowest task not yet finished.
struct Turn {
  std::mutex mutex;
  std::condition_variable changed;
  size_t head = 0;
  // The real output has failed: a task ahead of its turn stops at once rather than
  // set aside output nobody will read.
  std::atomic<bool> outputFailed{false};

  bool isTurnOf(size_t index) {
    std::lock_guard lock(mutex);
    return head == index;
  }
  void waitFor(size_t index) {
    std::unique_lock lock(mutex);
    changed.wait(lock, [&] { return head == index; });
  }
  void next() {
    {
      std::lock_guard lock(mutex);
      ++head;
    }
    changed.notify_all();
  }
};

// A task's stream: held until the task's turn, then passed on to the real stream.
class HeldBuffer : public UnbufferedOutput {
 public:
  HeldBuffer(Turn& turn, size_t index, std::ostream& target, bool limited)
      : turn_(turn), index_(index), target_(target), limited_(limited) {}

  // The task's turn has come: what was held goes out, and from now on its output
  // goes out as it comes.
  void takeTurn() {
    inTurn_ = true;
    passOn();
  }
  // False once the real stream has failed: the task's own stream then fails too, so
  // that a task stops writing into output nobody will read.
  bool passOn() {
    // What could not be read back is output lost: the run must say so.
    if (!spill_.empty() && !spill_.copyTo(target_)) target_.setstate(std::ios::badbit);
    target_.write(held_.data(), std::streamsize(held_.size()));
    held_.clear();
    if (!target_) turn_.outputFailed = true;
    return bool(target_);
  }

 protected:
  std::streamsize xsputn(const char* s, std::streamsize n) override {
    held_.append(s, size_t(n));
    if (held_.size() >= (inTurn_ ? kPassOn : kHeldLimit) && (inTurn_ || limited_)) {
      if (!inTurn_) {
        if (turn_.outputFailed) return 0;
        if (!turn_.isTurnOf(index_) && spill_.append(held_.data(), held_.size())) {
          held_.clear();
          return n;
        }
        turn_.waitFor(index_);
        inTurn_ = true;
      }
      if (!passOn()) return 0;
    }
    return n;
  }

 private:
  Turn& turn_;
  size_t index_;
  std::ostream& target_;
  bool limited_;
  bool inTurn_ = false;
  SpillFile spill_;  // what was set aside before held_, in order
  std::string held_;
};

}  // namespace

unsigned defaultJobs() {
  const unsigned cores = std::thread::hardware_concurrency();
  return cores > 0 ? cores : 1;
}

void runInOrder(size_t count, unsigned jobs, std::ostream& out, std::ostream& err, const OrderedTask& task) {
  if (jobs <= 1 || count <= 1) {
    for (size_t i = 0; i < count; ++i) task(i, out, err);
    return;
  }
  Turn turn;
  std::atomic<size_t> nextTask{0};
  std::mutex failureMutex;
  std::exception_ptr failure;
  auto work = [&] {
    for (size_t i; (i = nextTask++) < count;) {
      // Only the standard output is held to a limit: the messages of errors are few.
      HeldBuffer outBuffer(turn, i, out, true), errBuffer(turn, i, err, false);
      std::ostream taskOut(&outBuffer), taskErr(&errBuffer);
      try {
        task(i, taskOut, taskErr);
      } catch (...) {
        std::lock_guard lock(failureMutex);
        if (!failure) failure = std::current_exception();
      }
      turn.waitFor(i);
      outBuffer.takeTurn();
      errBuffer.takeTurn();
      turn.next();
    }
  };
  {
    // Joined on every way out of this scope. A thread that cannot be started leaves
    // its share to the ones that did, and to this thread, which works beside them.
    std::vector<std::jthread> threads;
    const size_t threadCount = jobs < count ? jobs : count;
    threads.reserve(threadCount);
    try {
      for (size_t t = 0; t < threadCount; ++t) threads.emplace_back(work);
    } catch (const std::system_error&) {
      work();
    }
  }
  if (failure) std::rethrow_exception(failure);
}

}  // namespace ms
