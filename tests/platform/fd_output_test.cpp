#include "platform/fd_output.h"

#include <fcntl.h>
#include <stdlib.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <string>
#include <thread>

#include "support/failed_call.h"

namespace ms {
namespace {

// Text of `bytes` bytes that tells one place from another.
std::string numbered(size_t bytes) {
  std::string text;
  for (size_t i = 0; text.size() < bytes; ++i) text += std::to_string(i) + ' ';
  text.resize(bytes);
  return text;
}

// Pieces of an output of several megabytes, some of them larger than the buffer: a
// full buffer goes to the writer thread while the next fills, and everything arrives
// in order.
TEST(FdOutput, ALargeOutputArrivesWholeAndInOrder) {
  int fds[2];
  ASSERT_EQ(::pipe(fds), 0);
  std::string received;
  std::thread reader([&] {
    char chunk[4096];
    for (ssize_t n; (n = ::read(fds[0], chunk, sizeof chunk)) > 0;) received.append(chunk, size_t(n));
    ::close(fds[0]);
  });
  const std::string text = numbered(size_t(7) << 20);
  {
    FdOutput output(fds[1]);
    const size_t pieces[] = {1, 700, 65536, 3 << 20, 5, 1 << 20, 999999};
    size_t at = 0;
    for (size_t k = 0; at < text.size(); ++k) {
      const size_t n = std::min(pieces[k % std::size(pieces)], text.size() - at);
      ASSERT_EQ(output.sputn(text.data() + at, std::streamsize(n)), std::streamsize(n));
      at += n;
      if (k == 9) output.pubsync();  // written through to here, the thread's part first
    }
    EXPECT_TRUE(output.close());
    EXPECT_EQ(output.failure(), 0);
  }
  reader.join();
  EXPECT_TRUE(received == text) << received.size() << " bytes of " << text.size();
}

// A write that fails on the writer thread is told: the writes after it take nothing,
// and close says so.
TEST(FdOutput, AWriteThatFailsOnTheWriterThreadIsTold) {
  FdOutput output(::open("/dev/full", O_WRONLY | O_CLOEXEC));
  const std::string text = numbered(size_t(1) << 16);
  std::streamsize taken = 0;
  for (int k = 0; k < 100; ++k) taken += output.sputn(text.data(), std::streamsize(text.size()));
  EXPECT_LT(taken, std::streamsize(100 * text.size()));
  EXPECT_FALSE(output.close());
  EXPECT_EQ(output.failure(), ENOSPC);
}

// With no thread to be had, every buffer is written where it fills.
TEST(FdOutput, AWriterThreadTheSystemWillNotStartLeavesTheWritesToTheCaller) {
  if (!testing::faultCasesRun()) GTEST_SKIP() << "the fault library is not preloaded";
  char name[] = "/tmp/fd-output-XXXXXX";
  const int fd = ::mkstemp(name);
  ASSERT_GE(fd, 0);
  ::unlink(name);
  const std::string text = numbered(size_t(3) << 20);
  {
    testing::FailedCall refused("pthread_create", EAGAIN, "thread", 0);
    FdOutput output(::dup(fd));
    for (size_t at = 0; at < text.size(); at += 1000)
      ASSERT_GT(output.sputn(text.data() + at, std::streamsize(std::min<size_t>(1000, text.size() - at))), 0);
    EXPECT_TRUE(output.close());
  }
  std::string back(text.size() + 1, '\0');
  EXPECT_EQ(::pread(fd, back.data(), back.size(), 0), ssize_t(text.size()));
  back.resize(text.size());
  EXPECT_TRUE(back == text);
  ::close(fd);
}

TEST(FdOutput, AReaderThatHasGoneIsAFailedWrite) {
  const auto before = std::signal(SIGPIPE, SIG_IGN);
  int fds[2];
  ASSERT_EQ(::pipe(fds), 0);
  ::close(fds[0]);
  {
    FdOutput output(fds[1]);
    const std::string text = numbered(size_t(3) << 20);
    output.sputn(text.data(), 1 << 19);
    output.sputn(text.data(), std::streamsize(text.size()));
    EXPECT_FALSE(output.close());
    EXPECT_EQ(output.failure(), EPIPE);
  }
  std::signal(SIGPIPE, before);
}

}  // namespace
}  // namespace ms
