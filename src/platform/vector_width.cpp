/*
 * Reads the environment's cap once and holds each asked width against it.
 */
#include "platform/vector_width.h"

#include <cstdlib>
#include <cstring>

namespace ms {
namespace {

int allowedBits() {
  const char* cap = std::getenv("MAILSIFT_VECTOR_WIDTH");
  if (cap == nullptr || *cap == '\0') return 512;
  const long bits = std::strtol(cap, nullptr, 10);
  // 300 gives 256; text without a number gives 0, so 128.
  return bits >= 512 ? 512 : bits >= 256 ? 256 : 128;
}

}  // namespace

bool vectorWidthAllowed(VectorWidth width) {
  static const int bits = allowedBits();
  return int(width) <= bits;
}

}  // namespace ms
