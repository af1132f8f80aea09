// The entry of the interactive program.
#include "app/program.h"

int main(int argc, char** argv) { return ms::runProgram(argc, argv); }
