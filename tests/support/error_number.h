#pragma once
// The number of the DosError an operation throws, 0 when it throws none.

#include <functional>

#include "platform/dos_error.h"

namespace ms::testing {

inline int errorOf(const std::function<void()>& op) {
  try {
    op();
  } catch (const DosError& e) {
    return e.number;
  }
  return 0;
}

}  // namespace ms::testing
