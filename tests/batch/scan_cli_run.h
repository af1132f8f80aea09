#pragma once
// Helpers of the tests that run mailsift-scan in-process on captures of the examples
// and variants of them.

#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "batch/scan_cli.h"

namespace ms {

inline std::string bytesOf(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// `s` with each CR LF made a LF.
inline std::string withLf(const std::string& s) {
  std::string out;
  for (size_t i = 0; i < s.size(); ++i)
    if (!(s[i] == '\r' && i + 1 < s.size() && s[i + 1] == '\n')) out += s[i];
  return out;
}

struct CliRun {
  int status = 0;
  std::string out, err;
};

// mailsift-scan with `args`, standard input and output no terminal unless told.
inline CliRun runCli(std::vector<std::string> args, const ScanTerminal& terminal = {}) {
  args.insert(args.begin(), "mailsift-scan");
  std::ostringstream out, err;
  CliRun r;
  r.status = runScanCli(args, out, err, terminal, "9.9");
  r.out = out.str();
  r.err = err.str();
  return r;
}

}  // namespace ms
