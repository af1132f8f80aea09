#include "app/program.h"

#include <cstdio>
#include <cstring>

#include "version.h"

namespace ms {

int runProgram(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--version") == 0) {
      std::printf("mailsift %s\n", MAILSIFT_VERSION);
      return 0;
    }
    if (std::strcmp(argv[i], "--help") == 0) {
      std::printf("usage: mailsift [letters]\n");
      return 0;
    }
  }
  std::fprintf(stderr, "mailsift: start-up is not built yet\n");
  return 1;
}

}  // namespace ms
