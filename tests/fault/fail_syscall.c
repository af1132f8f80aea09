// Preloaded into a test to make one kind of system call fail for real, with the errno
// a test chooses, on the files it names, after letting a number of such calls pass:
//   FAULT_CALL   open | write | read | rename | fsync | close | pthread_create
//   FAULT_ERRNO  the errno, as a number
//   FAULT_PATH   a part of the path (for write, read, fsync and close: the path of the
//                descriptor, as /proc/self/fd names it, so "pipe:" names pipes; for
//                pthread_create: "thread")
//   FAULT_SKIP   how many matching calls succeed first (counted since the last reset)
// Unset FAULT_CALL and nothing fails.
//
// Or a read made slow instead of failed, so that a long search stays long on any
// machine: with FAULT_SLOW_MS set, a matching read (FAULT_CALL=read, FAULT_PATH) sleeps
// that many milliseconds and brings at most FAULT_SLOW_BYTES bytes (default 1024),
// until the file FAULT_SLOW_UNTIL exists; from then on it reads at full speed.
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <pthread.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/types.h>
#include <time.h>
#include <unistd.h>

static long passed;

// Found by the test with dlsym: the library is there. Starts the count of FAULT_SKIP.
void fail_syscall_reset(void) { passed = 0; }

static int matches(const char* call, const char* path) {
  const char* wanted = getenv("FAULT_CALL");
  const char* part = getenv("FAULT_PATH");
  return wanted && strcmp(wanted, call) == 0 && path && part && strstr(path, part);
}

static int shouldFail(const char* call, const char* path) {
  if (getenv("FAULT_SLOW_MS") || !matches(call, path)) return 0;
  const char* skip = getenv("FAULT_SKIP");
  if (skip && passed < atol(skip)) {
    ++passed;
    return 0;
  }
  const char* number = getenv("FAULT_ERRNO");
  errno = number ? atoi(number) : EIO;
  return 1;
}

// The path of `fd` as /proc/self/fd names it, into `path`; false when there is none.
static int fdPath(int fd, char* path, size_t size) {
  char link[64];
  snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
  ssize_t n = readlink(link, path, size - 1);
  if (n < 0) return 0;
  path[n] = '\0';
  return 1;
}

static int fdFails(const char* call, int fd) {
  char path[4096];
  return getenv("FAULT_CALL") && fdPath(fd, path, sizeof path) && shouldFail(call, path);
}

// The size a read of `fd` may bring, after the sleep of a slowed read.
static size_t readSize(int fd, size_t size) {
  const char* ms = getenv("FAULT_SLOW_MS");
  char path[4096];
  if (!ms || !fdPath(fd, path, sizeof path) || !matches("read", path)) return size;
  const char* until = getenv("FAULT_SLOW_UNTIL");
  if (until && access(until, F_OK) == 0) return size;
  long milliseconds = atol(ms);
  struct timespec pause = {milliseconds / 1000, milliseconds % 1000 * 1000000L};
  while (nanosleep(&pause, &pause) != 0 && errno == EINTR) {
  }
  const char* bytes = getenv("FAULT_SLOW_BYTES");
  size_t most = bytes ? (size_t)atol(bytes) : 1024;
  return size < most ? size : most;
}

#define NEXT(name) ((__typeof__(&name))dlsym(RTLD_NEXT, #name))

static mode_t modeOf(int flags, va_list ap) {
  return (flags & O_CREAT) || (flags & __O_TMPFILE) == __O_TMPFILE ? va_arg(ap, mode_t) : 0;
}

int open(const char* path, int flags, ...) {
  va_list ap;
  va_start(ap, flags);
  mode_t mode = modeOf(flags, ap);
  va_end(ap);
  if (shouldFail("open", path)) return -1;
  return NEXT(open)(path, flags, mode);
}

// The same entry under its large-file name.
int open64(const char* path, int flags, ...) __attribute__((alias("open")));

int openat(int dir, const char* path, int flags, ...) {
  va_list ap;
  va_start(ap, flags);
  mode_t mode = modeOf(flags, ap);
  va_end(ap);
  if (shouldFail("open", path)) return -1;
  return NEXT(openat)(dir, path, flags, mode);
}

ssize_t write(int fd, const void* data, size_t size) {
  if (fdFails("write", fd)) return -1;
  return NEXT(write)(fd, data, size);
}

ssize_t pwrite(int fd, const void* data, size_t size, off_t at) {
  if (fdFails("write", fd)) return -1;
  return NEXT(pwrite)(fd, data, size, at);
}

ssize_t pwrite64(int fd, const void* data, size_t size, off_t at) {
  if (fdFails("write", fd)) return -1;
  return NEXT(pwrite64)(fd, data, size, at);
}

ssize_t read(int fd, void* data, size_t size) {
  if (fdFails("read", fd)) return -1;
  return NEXT(read)(fd, data, readSize(fd, size));
}

ssize_t pread(int fd, void* data, size_t size, off_t at) {
  if (fdFails("read", fd)) return -1;
  return NEXT(pread)(fd, data, readSize(fd, size), at);
}

ssize_t pread64(int fd, void* data, size_t size, off_t at) {
  if (fdFails("read", fd)) return -1;
  return NEXT(pread64)(fd, data, readSize(fd, size), at);
}

int rename(const char* from, const char* to) {
  if (shouldFail("rename", from) || shouldFail("rename", to)) return -1;
  return NEXT(rename)(from, to);
}

int renameat2(int fromDir, const char* from, int toDir, const char* to, unsigned flags) {
  if (shouldFail("rename", from) || shouldFail("rename", to)) return -1;
  return NEXT(renameat2)(fromDir, from, toDir, to, flags);
}

int fsync(int fd) {
  if (fdFails("fsync", fd)) return -1;
  return NEXT(fsync)(fd);
}

// As Linux does on an error of the device: the descriptor is gone all the same.
int close(int fd) {
  int fails = fdFails("close", fd);
  int wanted = errno;
  int closed = NEXT(close)(fd);
  if (!fails) return closed;
  errno = wanted;
  return -1;
}

// What the system says when it will not start another thread: the errno, EAGAIN by
// choice, is the function's result.
int pthread_create(pthread_t* thread, const pthread_attr_t* attr, void* (*start)(void*), void* arg) {
  if (shouldFail("pthread_create", "thread")) return errno;
  return NEXT(pthread_create)(thread, attr, start, arg);
}
