#include "app/start_file_format.h"

#include <fcntl.h>

#include <cerrno>
#include <cstring>

#include "config/configuration.h"
#include "config/format_choice.h"
#include "platform/unique_fd.h"

namespace ms {

std::string startFileRefusal(const StartOptions& start) {
  if (start.startKind != PathKind::file) return "";
  // Chosen on the screen, a file that cannot be read would fail only at Enter.
  if (const UniqueFd fd(::open(start.startPath.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC)); !fd.valid())
    return start.startPath + ": cannot be read: " + std::strerror(errno);
  if (start.profile != 0) return "";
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
