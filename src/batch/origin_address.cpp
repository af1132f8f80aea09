/*
 * Finds the last origin line of a message, parses the address in its closing parentheses, and
 * spells an address as an Internet domain. Both searches run backwards and hand one line to
 * addressOfOriginLine, which cuts out the text for addressIn. The last line with the mark decides:
 * when its address does not parse, the result is empty and no earlier line is tried.
 */
#include "batch/origin_address.h"

#include <string.h>

#include <algorithm>
#include <charconv>

namespace ms {
namespace {

// Digits at `at` as a number below a million, the position moved past them.
std::optional<int> numberAt(std::string_view text, size_t& at) {
  size_t i = at;
  int value = 0;
  while (i < text.size() && text[i] >= '0' && text[i] <= '9' && i - at < 6) value = value * 10 + (text[i++] - '0');
  // A seventh digit fails the number instead of splitting it: 999999 passes, 1234567 gives
  // nothing. On failure `at` stays where it was.
  if (i == at || (i < text.size() && text[i] >= '0' && text[i] <= '9')) return std::nullopt;
  at = i;
  return value;
}

// Moves `at` only on a match, so addressIn can try for the optional point and carry on when there
// is none.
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
  // What follows '@' is not looked at, but anything else left over fails the whole: "1:234/56 x"
  // gives nothing.
  if (at < text.size() && text[at] != '@') return std::nullopt;
  return a;
}

constexpr std::string_view kOriginMark = "* Origin:";

// The address at the end of a line that holds the mark.
std::optional<NetworkAddress> addressOfOriginLine(std::string_view text) {
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  // The last '(' counts, so a board name may hold parentheses of its own: "Board (north) (1:2/3)"
  // gives 1:2/3.
  const size_t open = text.rfind('(');
  if (text.empty() || text.back() != ')' || open == std::string_view::npos) return std::nullopt;
  return addressIn(text.substr(open + 1, text.size() - open - 2));
}

}  // namespace

std::optional<NetworkAddress> originAddressOf(std::span<const std::string> lines) {
  for (auto line = lines.rbegin(); line != lines.rend(); ++line)
    if (line->find(kOriginMark) != std::string::npos) return addressOfOriginLine(*line);
  return std::nullopt;
}

std::optional<NetworkAddress> originAddressIn(std::string_view text) {
  // The last mark is on the last line that holds one; sought back from the end, where
  // the origin line of a message stands.
  for (size_t end = text.size(); end > 0;) {
    const void* star = memrchr(text.data(), '*', end);
    if (!star) break;
    const auto at = size_t(static_cast<const char*>(star) - text.data());
    if (text.substr(at).starts_with(kOriginMark)) {
      const size_t lineStart = text.rfind('\n', at) + 1;  // npos + 1 is 0
      const size_t lineEnd = std::min(text.find('\n', at), text.size());
      return addressOfOriginLine(text.substr(lineStart, lineEnd - lineStart));
    }
    // The next search ends before the star just tried, so each round shortens the range and the
    // loop ends.
    end = at;
  }
  return std::nullopt;
}

void appendInternetDomain(std::string& out, const NetworkAddress& a) {
  // Room for any 32-bit int, at most 11 characters with its sign. to_chars writes no NUL, so the
  // length comes from the pointer it returns.
  char digits[16];
  const auto part = [&](std::string_view before, int n) {
    out += before;
    out.append(digits, size_t(std::to_chars(digits, digits + sizeof digits, n).ptr - digits));
  };
  part("p", a.point);
  part(".f", a.node);
  part(".n", a.net);
  part(".z", a.zone);
  out += ".fidonet.org";
}

std::string internetDomainOf(const NetworkAddress& a) {
  std::string domain;
  appendInternetDomain(domain, a);
  return domain;
}

}  // namespace ms
