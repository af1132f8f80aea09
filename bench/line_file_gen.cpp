// line_file_gen PATH BYTES [SEED]: writes the benchmark's line file.
#include <cstdio>
#include <cstdlib>

#include "line_file.h"

// Fills PATH through LineGenerator in chunks of at least 1 MiB, so the file can end well past
// BYTES.
int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s PATH BYTES [SEED]\n", argv[0]);
    return 2;
  }
  uint64_t bytes = std::strtoull(argv[2], nullptr, 10);
  // The generator sets the seed's lowest bit, so 1992 and 1993 give the same file.
  uint64_t seed = argc > 3 ? std::strtoull(argv[3], nullptr, 10) : 1992;
  if (!ms::bench::LineGenerator(seed).writeFile(argv[1], bytes)) {
    std::perror(argv[1]);
    return 1;
  }
  return 0;
}
