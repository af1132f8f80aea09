#pragma once
// Names for the cases of parameterised tests, taken from the case itself, so a test's
// name stays the same from build to build and says which case it is (the default is
// its index in the table).

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace ms::testing {

// `text` as a test name: each word capitalised and run together, anything but
// letters and digits dropped ("Alt+F1, as tmux sends it" is "AltF1AsTmuxSendsIt").
std::string caseName(std::string_view text);

// The name generator for a case table whose entries have a `name`.
struct ByName {
  template <class Case>
  std::string operator()(const ::testing::TestParamInfo<Case>& info) const {
    return caseName(info.param.name);
  }
};

}  // namespace ms::testing
