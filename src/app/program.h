#pragma once
// The program's entry: the command line (app/command_line.h), then start-up and the
// control loop on the terminal. Returns the exit status.

namespace ms {
int runProgram(int argc, char** argv);
}  // namespace ms
