#pragma once
// Work measured in a child process: its high water mark of resident memory starts
// where the test stands, and its heap holds no memory an earlier case freed.

#include <cstdint>
#include <functional>

namespace ms::testing {

// The largest resident size this process has had, in bytes.
int64_t peakResident();

// The exit status of `work` run in a child process (at most 255); -1 when the child
// could not run or did not exit.
int statusInChild(const std::function<int()>& work);

}  // namespace ms::testing
