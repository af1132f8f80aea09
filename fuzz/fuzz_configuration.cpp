// The configuration reader on any bytes: it reads them or fails with a DosError,
// and what it reads holds the shape the rest of the program relies on.
#include <cstddef>
#include <cstdint>

#include "config/configuration.h"
#include "fuzz_file.h"

using namespace ms;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::MemoryFile input(data, size);
  Configuration config;
  config.configFileName = input.path();
  try {
    readConfiguration(config);
  } catch (const DosError&) {
    return 0;
  }
  fuzz::require(config.profilesRead >= 1 && config.profilesRead <= kProfileCount, "profiles read out of range");
  fuzz::require(config.addToTable[0] == kPrinterDevice, "entry 0 is not the printer");
  for (const std::string& name : config.nameList)
    fuzz::require(name.empty() || name.back() != ' ', "a name keeps a trailing blank");
  fuzz::require(config.nameList.empty() || !config.nameList.back().empty(), "an empty name at the end");
  for (int p = 1; p <= kProfileCount; ++p) {
    const std::string& ext = config.profiles[size_t(p - 1)].extensions;
    if (p <= config.profilesRead && !ext.empty())
      fuzz::require(chooseProfile(config, ext) >= 1 && chooseProfile(config, ext) <= p, "a profile's own extensions miss it");
  }
  return 0;
}
