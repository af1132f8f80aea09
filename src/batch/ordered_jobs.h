#pragma once
// Tasks run on several threads whose output reaches the real streams in task order,
// byte for byte as if they had run one after another. A task's output is held only
// while a task before it runs, and in memory only up to a limit: past it the output
// goes to an unlinked file in $TMPDIR (or /tmp) until its turn, and when that file
// cannot be written the task waits. So the memory held stays flat whatever the tasks
// write, and no task waits on one before it while the disk takes its output.

#include <cstddef>
#include <functional>
#include <ostream>

namespace ms {

using OrderedTask = std::function<void(size_t index, std::ostream& out, std::ostream& err)>;

// Runs tasks 0 to count - 1 on up to `jobs` threads (one: in this thread, in order).
// Threads the system will not start leave their tasks to the others and to this
// thread; the output is the same.
void runInOrder(size_t count, unsigned jobs, std::ostream& out, std::ostream& err, const OrderedTask& task);

// The number of jobs when none is asked for: the cores the system has, at least one.
unsigned defaultJobs();

}  // namespace ms
