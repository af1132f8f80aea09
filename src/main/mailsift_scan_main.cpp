// The batch scanner: placeholder until it lands.
#include <cstdio>

int main() {
  std::fprintf(stderr, "mailsift-scan: not built yet\n");
  return 1;
}
