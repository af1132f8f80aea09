#pragma once
// One thing mailsift-scan --check found wrong: where, what, and what to do about it.

#include <string>
#include <vector>

namespace ms {

struct Finding {
  std::string file;  // the configuration or a capture, as named
  int line = 0;      // 1-based; 0: the file as a whole
  std::string problem;
  std::string remedy;
};

using Findings = std::vector<Finding>;

}  // namespace ms
