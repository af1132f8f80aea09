// The floor for reading lines at all: a file read in page-aligned blocks and split at
// every CR with memchr, counting the pieces. Nothing else is done with them.
//   cr_split FILE
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: cr_split FILE\n");
    return 2;
  }
  const int fd = ::open(argv[1], O_RDONLY);
  if (fd < 0) return 1;
  constexpr size_t kBlock = size_t(1) << 20;
  char* buf = static_cast<char*>(std::aligned_alloc(4096, kBlock));
  unsigned long long pieces = 0;
  for (;;) {
    const ssize_t n = ::read(fd, buf, kBlock);
    if (n <= 0) break;
    const char* p = buf;
    const char* end = buf + n;
    while (const void* cr = std::memchr(p, '\r', size_t(end - p))) {
      ++pieces;
      p = static_cast<const char*>(cr) + 1;
    }
  }
  std::printf("%llu\n", pieces);
  std::free(buf);
  ::close(fd);
  return 0;
}
