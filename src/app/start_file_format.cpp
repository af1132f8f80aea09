#include "app/start_file_format.h"

#include "config/configuration.h"
#include "config/format_choice.h"

namespace ms {

std::string startFileRefusal(const StartOptions& start) {
  if (start.startKind != PathKind::file || start.profile != 0) return "";
  Configuration config;
  try {
    readNamedOrDefaultConfiguration(config, start.configFile);
  } catch (const DosError&) {
    return "";
  }
  // Extensions are plain ASCII letters: the configuration's own character set does
  // not change which format holds one.
  const std::string extension = extensionOfPath(start.startPath);
  if (!extension.empty() && chooseProfile(config, extension) != 0) return "";
  return start.startPath + ": " + noFormatForExtension(extension);
}

}  // namespace ms
