#pragma once
// A pseudo-terminal of a given size for driving the terminal front end without a
// user: what is typed goes in at the master side, what the program writes is kept.

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>

namespace ms {

class Pty {
 public:
  Pty(int columns, int rows) {
    master_ = posix_openpt(O_RDWR | O_NOCTTY);
    if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0) throw std::runtime_error("no pseudo-terminal");
    winsize size{};
    size.ws_col = static_cast<unsigned short>(columns);
    size.ws_row = static_cast<unsigned short>(rows);
    ioctl(master_, TIOCSWINSZ, &size);
    int slave = open(ptsname(master_), O_RDWR | O_NOCTTY);
    if (slave < 0) throw std::runtime_error("no pseudo-terminal");
    out = fdopen(slave, "w");
    in = fdopen(dup(slave), "r");
    drain_ = std::thread([this] { collect(); });
  }
  ~Pty() {
    hangUp();
    std::fclose(out);
    std::fclose(in);
  }

  // The terminal goes away, as a closed terminal window does: the program's side
  // reads nothing more.
  void hangUp() {
    if (master_ < 0) return;
    stop_ = true;
    drain_.join();
    close(master_);
    master_ = -1;
  }

  void type(std::string_view bytes) {
    if (write(master_, bytes.data(), bytes.size()) != ssize_t(bytes.size())) throw std::runtime_error("pty write");
  }

  // Waits up to a second for the terminal output to hold `text`.
  bool shows(std::string_view text) {
    using namespace std::chrono_literals;
    for (int i = 0; i < 100; ++i) {
      {
        std::lock_guard lock(mutex_);
        if (output_.find(text) != std::string::npos) return true;
      }
      std::this_thread::sleep_for(10ms);
    }
    return false;
  }

  std::FILE* out = nullptr;
  std::FILE* in = nullptr;

 private:
  void collect() {
    char buffer[4096];
    while (!stop_) {
      pollfd p{master_, POLLIN, 0};
      if (poll(&p, 1, 20) <= 0) continue;
      ssize_t n = read(master_, buffer, sizeof buffer);
      if (n <= 0) continue;
      std::lock_guard lock(mutex_);
      if (output_.size() > (1u << 20)) output_.erase(0, output_.size() / 2);  // long benchmark runs
      output_.append(buffer, static_cast<size_t>(n));
    }
  }

  int master_ = -1;
  std::thread drain_;
  std::atomic<bool> stop_{false};
  std::mutex mutex_;
  std::string output_;
};

}  // namespace ms
