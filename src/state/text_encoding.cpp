/*
 * Looks a name up in a fixed table of spellings, ignoring ASCII case.
 */
#include "state/text_encoding.h"

#include <array>
#include <utility>

#include "platform/ascii.h"

namespace ms {

std::optional<TextEncoding> textEncodingNamed(std::string_view name) {
  static constexpr std::array<std::pair<std::string_view, TextEncoding>, 6> kNames{{
      {"utf-8", TextEncoding::utf8},
      {"utf8", TextEncoding::utf8},
      {"latin-1", TextEncoding::latin1},
      {"latin1", TextEncoding::latin1},
      {"iso-8859-1", TextEncoding::latin1},
      {"cp437", TextEncoding::cp437},
  }};
  // The whole name must match: "UTF8" gives utf8, while "utf 8" falls through to nullopt.
  for (const auto& [word, encoding] : kNames)
    if (equalIgnoringAsciiCase(name, word)) return encoding;
  return std::nullopt;
}

}  // namespace ms
