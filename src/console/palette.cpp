/*
 * Reads sixteen comma-separated numbers into a Palette; missing, empty or unreadable fields stay
 * 0, and fields past the sixteenth are ignored.
 */
#include "console/palette.h"

#include <array>
#include <charconv>

namespace ms {

Palette paletteFromLine(std::string_view line) {
  std::array<int, 16> v{};
  size_t i = 0;
  // pos may equal the size: after a trailing comma the last field is empty, and substr still
  // accepts that position.
  for (size_t pos = 0; i < v.size() && pos <= line.size(); ++i) {
    size_t comma = line.find(',', pos);
    std::string_view field = line.substr(pos, comma == std::string_view::npos ? std::string_view::npos : comma - pos);
    std::from_chars(field.data(), field.data() + field.size(), v[i]);
    if (comma == std::string_view::npos) break;
    pos = comma + 1;
  }
  return Palette{v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7],
                 v[8], v[9], v[10], v[11], v[12], v[13], v[14], v[15]};
}

Palette loadPalette(bool monochromePalette) {
  return paletteFromLine(monochromePalette ? kMonochromePaletteLine : kColourPaletteLine);
}

}  // namespace ms
