#pragma once
// The network address a message's origin line gives, FidoNet style:
// " * Origin: Lakeside Board (1:234/56)" is zone 1, net 234, node 56, point 0.

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace ms {

struct NetworkAddress {
  int zone = 0, net = 0, node = 0, point = 0;
  bool operator==(const NetworkAddress&) const = default;
};

// The address in parentheses at the end of the last line that holds "* Origin:"
// ("(1:234/56)", "(2:240/1.7)", "(1:234/56@fidonet)"); nothing when no line gives one.
std::optional<NetworkAddress> originAddressOf(std::span<const std::string> lines);
// The same of a text of lines joined by LF.
std::optional<NetworkAddress> originAddressIn(std::string_view text);

// "p0.f56.n234.z1.fidonet.org": the Internet domain of a FidoNet address.
std::string internetDomainOf(const NetworkAddress& address);
void appendInternetDomain(std::string& out, const NetworkAddress& address);

}  // namespace ms
