// The entry of the interactive program.
#include "app/program.h"
#include "platform/broken_pipe.h"

int main(int argc, char** argv) {
  ms::ignoreBrokenPipes();
  return ms::runProgram(argc, argv);
}
