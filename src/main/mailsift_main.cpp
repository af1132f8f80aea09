// The entry of the interactive program.
#include "app/program.h"
#include "platform/write_signals.h"

int main(int argc, char** argv) {
  ms::ignoreWriteSignals();
  return ms::runProgram(argc, argv);
}
