#pragma once
// What the keys pressed at one polling point ask of the reading pass. Every key's
// outcome folds into one request, the strongest winning; the reading loop, the wait
// for the next message and the last-message loop each act on it where they stand.

namespace ms {

enum class PassRequest {
  stay,       // nothing for the loop: keys that page, toggle, print or were refused
  next,       // N: show the prepared message once it is ready
  reread,     // R or E repositioned the file: the message being prepared is given up
  leavePass,  // M or B answered yes: the pass ends without showing more
};

constexpr PassRequest strongest(PassRequest a, PassRequest b) { return a > b ? a : b; }

// The message being prepared is given up, and the loop starts over or ends.
constexpr bool abandonsUnit(PassRequest r) { return r == PassRequest::reread || r == PassRequest::leavePass; }

}  // namespace ms
