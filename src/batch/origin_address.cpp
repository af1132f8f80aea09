#include "batch/origin_address.h"

namespace ms {
namespace {

// Digits at `at` as a number below a million, the position moved past them.
std::optional<int> numberAt(std::string_view text, size_t& at) {
  size_t i = at;
  int value = 0;
  while (i < text.size() && text[i] >= '0' && text[i] <= '9' && i - at < 6) value = value * 10 + (text[i++] - '0');
  if (i == at || (i < text.size() && text[i] >= '0' && text[i] <= '9')) return std::nullopt;
  at = i;
  return value;
}

bool take(std::string_view text, size_t& at, char c) {
  if (at >= text.size() || text[at] != c) return false;
  ++at;
  return true;
}

// "1:234/56", "1:234/56.7", "1:234/56@fidonet": the whole of `text`.
std::optional<NetworkAddress> addressIn(std::string_view text) {
  NetworkAddress a;
  size_t at = 0;
  const std::optional<int> zone = numberAt(text, at);
  if (!zone || !take(text, at, ':')) return std::nullopt;
  const std::optional<int> net = numberAt(text, at);
  if (!net || !take(text, at, '/')) return std::nullopt;
  const std::optional<int> node = numberAt(text, at);
  if (!node) return std::nullopt;
  a.zone = *zone, a.net = *net, a.node = *node;
  if (take(text, at, '.')) {
    const std::optional<int> point = numberAt(text, at);
    if (!point) return std::nullopt;
    a.point = *point;
  }
  if (at < text.size() && text[at] != '@') return std::nullopt;
  return a;
}

}  // namespace

std::optional<NetworkAddress> originAddressOf(std::span<const std::string> lines) {
  for (auto line = lines.rbegin(); line != lines.rend(); ++line) {
    if (line->find("* Origin:") == std::string::npos) continue;
    std::string_view text(*line);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    const size_t open = text.rfind('(');
    if (text.empty() || text.back() != ')' || open == std::string_view::npos) return std::nullopt;
    return addressIn(text.substr(open + 1, text.size() - open - 2));
  }
  return std::nullopt;
}

std::string internetDomainOf(const NetworkAddress& a) {
  // Appended piece by piece: GCC 12 warns falsely of "literal" + std::string&& at -O3.
  std::string domain = "p";
  domain += std::to_string(a.point);
  domain += ".f";
  domain += std::to_string(a.node);
  domain += ".n";
  domain += std::to_string(a.net);
  domain += ".z";
  domain += std::to_string(a.zone);
  domain += ".fidonet.org";
  return domain;
}

}  // namespace ms
