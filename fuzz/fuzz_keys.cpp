// The key decoder on any run of terminal input: every key it gives is a key (never
// the empty one, never a NUL character), and it never reads past its input.
#include <curses.h>

#include <cstddef>
#include <cstdint>
#include <vector>

#include "console/keys.h"
#include "fuzz_file.h"

using namespace ms;

namespace {

// Names ncurses gives at run time to modified keys, and a few it does not.
const char* const kNames[] = {"kUP3", "kDN5", "kLFT3", "kRIT5", "kHOM3", "kEND5", "kPRV3", "kNXT5",
                              "kIC3",  "kDC5", "kUP",   "kxIN",  "",      "k",     "kUP9", "kDN2"};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<TermInput> input;
  for (size_t i = 0; i + 3 <= size && input.size() < 64; i += 3) {
    const uint8_t kind = data[i];
    const unsigned value = unsigned(data[i + 1]) | unsigned(data[i + 2]) << 8;
    if (kind & 1) {
      // A character: most often ESC, brackets, digits and letters, which sequences use.
      input.push_back(termCharacter(kind & 2 ? char32_t(value & 0x7f) : char32_t(value)));
    } else {
      const int key = (kind & 2) ? KEY_MIN + int(value % unsigned(KEY_MAX - KEY_MIN + 1)) : int(value);
      input.push_back(termKey(key, kNames[(kind >> 4) & 15]));
    }
  }
  for (const Key& k : decodeInput(input)) {
    fuzz::require(k.isCharacter() || k.isNamed() || k.isAlt(), "the empty key");
    fuzz::require(!k.isCharacter() || k.character() != 0, "a NUL character");
  }
  return 0;
}
