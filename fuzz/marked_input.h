#pragma once
// The input of the fuzzers that read a capture: a byte of flags, then the first-line
// and the last-line marker (a line each, at most 12 bytes kept), then the rest.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "config/configuration.h"

namespace ms::fuzz {

// The next field of the input: up to a LF, at most `most` bytes.
inline std::string_view takeField(std::string_view& in, size_t most) {
  const size_t end = in.find('\n');
  const std::string_view field = in.substr(0, std::min(end, most));
  in.remove_prefix(end == std::string_view::npos ? in.size() : end + 1);
  return field;
}

struct MarkedInput {
  uint8_t flags = 0;
  Profile profile;
  std::string_view rest;
};

// Nothing for an empty input.
inline std::optional<MarkedInput> markedInput(const uint8_t* data, size_t size) {
  if (size < 1) return std::nullopt;
  MarkedInput m;
  m.flags = data[0];
  m.rest = std::string_view(reinterpret_cast<const char*>(data + 1), size - 1);
  m.profile.firstLineMarker = takeField(m.rest, 12);
  m.profile.lastLineMarker = takeField(m.rest, 12);
  return m;
}

}  // namespace ms::fuzz
