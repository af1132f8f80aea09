// The fault tests run with the fault library preloaded: started without it (by the
// test discovery, or by hand) the executable starts itself again with it. The
// sanitizer runtime wants to be the first library; told not to check, it works behind
// the preloaded one.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "fault/fault_fixture.h"

int main(int argc, char** argv) {
  if (!ms::faultLibraryLoaded() && !std::getenv("FAULT_PRELOAD_TRIED")) {
    setenv("FAULT_PRELOAD_TRIED", "1", 1);
    setenv("LD_PRELOAD", FAIL_SYSCALL_LIBRARY, 1);
    const char* asan = std::getenv("ASAN_OPTIONS");
    std::string options = std::string(asan ? asan : "") + (asan && *asan ? ":" : "") + "verify_asan_link_order=0";
    setenv("ASAN_OPTIONS", options.c_str(), 1);
    execv("/proc/self/exe", argv);
  }
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
