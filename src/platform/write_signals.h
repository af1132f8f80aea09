#pragma once
// The signals a failed write would raise: a pipe whose reader has gone (SIGPIPE) and
// a file that meets the size limit (SIGXFSZ, `ulimit -f`). Ignored, the write fails
// instead, with EPIPE or EFBIG, and the step that wrote reports it (a file is then
// cut back as on a full disk), where the signal would end the program at once, a
// message torn and the terminal raw.

namespace ms {

// Ignores both for the whole process; a program started later gets the defaults
// back (see runLp), as the programs it runs expect.
void ignoreWriteSignals();

}  // namespace ms
