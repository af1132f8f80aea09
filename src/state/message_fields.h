#pragma once
// The parts of a message a name may be searched in (--in): the From, To and Subject
// its header lines give, and the body, which is all the rest.

#include <cstdint>
#include <optional>
#include <string_view>

namespace ms {

enum class MessageField : uint8_t { from = 1, to = 2, subject = 4, body = 8 };

struct FieldChoice {
  uint8_t fields = 15;  // MessageField bits; all of them unless chosen
  bool all() const { return fields == 15; }
  bool holds(MessageField f) const { return fields & uint8_t(f); }
};

// "from", "to,subject", "body" and the like: field names in lower case, each once at
// most, joined by commas. Nothing for another text.
std::optional<FieldChoice> fieldChoiceNamed(std::string_view text);

inline constexpr std::string_view kFieldChoiceError = "--in takes from, to, subject or body, joined by commas";

}  // namespace ms
