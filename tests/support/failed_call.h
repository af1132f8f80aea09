#pragma once
// A system call failed for real by the fault library (tests/fault/fail_syscall.c)
// preloaded into a test executable, for the tests of the lower folders. ctest runs
// those executables once more with the library preloaded and FAULT_LIBRARY_REQUIRED
// set; without it their fault cases are skipped.

#include <string>

namespace ms::testing {

// Whether the fault library is preloaded into this process.
bool faultLibraryLoaded();
// True when the fault cases must run: the library is loaded. False when they are to
// be skipped; a failure of the test when they must run and cannot.
bool faultCasesRun();

// From construction to destruction, the calls named `call` fail with `errnoValue`
// on paths that hold `pathPart`, after `skip` such calls succeed.
class FailedCall {
 public:
  FailedCall(const std::string& call, int errnoValue, const std::string& pathPart, int skip = 0);
  ~FailedCall();
  FailedCall(const FailedCall&) = delete;
  FailedCall& operator=(const FailedCall&) = delete;
};

}  // namespace ms::testing
