#pragma once
// A pipe whose reader has gone: a write to it fails with EPIPE, which the step that
// wrote reports, instead of a signal that ends the program with the terminal raw.

namespace ms {

// Ignores SIGPIPE for the whole process; a program started later gets the default
// back (see runLp), as the programs it runs expect.
void ignoreBrokenPipes();

}  // namespace ms
