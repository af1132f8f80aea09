/*
 * Turns a comma-separated list of field names into a bit set, refusing the whole text at its first
 * unknown or repeated name.
 */
#include "state/message_fields.h"

#include <array>
#include <utility>

namespace ms {

std::optional<FieldChoice> fieldChoiceNamed(std::string_view text) {
  static constexpr std::array<std::pair<std::string_view, MessageField>, 4> kNames = {{
      {"from", MessageField::from}, {"to", MessageField::to}, {"subject", MessageField::subject},
      {"body", MessageField::body}}};
  FieldChoice choice{0};
  // Runs once more at text.size(), so "to," meets an empty name after its comma and is refused, as
  // empty text is.
  for (size_t at = 0; at <= text.size();) {
    size_t comma = text.find(',', at);
    if (comma == std::string_view::npos) comma = text.size();
    const std::string_view name = text.substr(at, comma - at);
    bool known = false;
    for (const auto& [word, field] : kNames) {
      if (name != word || choice.holds(field)) continue;
      choice.fields |= uint8_t(field);
      known = true;
    }
    if (!known) return std::nullopt;
    at = comma + 1;
  }
  return choice;
}

}  // namespace ms
