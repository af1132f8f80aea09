/*
 * Steers the preloaded fault library through environment variables, and finds out by symbol lookup
 * whether it is there at all.
 */
#include "support/failed_call.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdlib>

namespace ms::testing {

bool faultLibraryLoaded() { return ::dlsym(RTLD_DEFAULT, "fail_syscall_reset") != nullptr; }

bool faultCasesRun() {
  if (faultLibraryLoaded()) return true;
  // ADD_FAILURE records the failure without leaving the function, so the caller still gets false
  // and skips.
  if (std::getenv("FAULT_LIBRARY_REQUIRED")) ADD_FAILURE() << "the fault library is not preloaded";
  return false;
}

// The settings are shared by the whole process: a second FailedCall alive at the same time would
// overwrite the first one's, and the one that ends first clears them for both.
FailedCall::FailedCall(const std::string& call, int errnoValue, const std::string& pathPart, int skip) {
  using Reset = void (*)();
  if (auto reset = reinterpret_cast<Reset>(::dlsym(RTLD_DEFAULT, "fail_syscall_reset"))) reset();
  setenv("FAULT_ERRNO", std::to_string(errnoValue).c_str(), 1);
  setenv("FAULT_PATH", pathPart.c_str(), 1);
  setenv("FAULT_SKIP", std::to_string(skip).c_str(), 1);
  setenv("FAULT_CALL", call.c_str(), 1);  // last: the library acts from here on
}

FailedCall::~FailedCall() {
  unsetenv("FAULT_CALL");  // first: the library stops here
  unsetenv("FAULT_ERRNO");
  unsetenv("FAULT_PATH");
  unsetenv("FAULT_SKIP");
}

}  // namespace ms::testing
