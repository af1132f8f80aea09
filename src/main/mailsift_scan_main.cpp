// mailsift-scan: the reading pass for scripts and pipelines.
#include <unistd.h>

#include <iostream>
#include <string>
#include <vector>

#include "scan/scan_cli.h"
#include "version.h"

int main(int argc, char** argv) {
  std::ios::sync_with_stdio(false);
  const std::vector<std::string> args(argv, argv + argc);
  const ms::ScanTerminal terminal{::isatty(STDOUT_FILENO) != 0, ::isatty(STDERR_FILENO) != 0};
  return ms::runScanCli(args, std::cout, std::cerr, terminal, MAILSIFT_VERSION);
}
