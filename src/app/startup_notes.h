#pragma once
// The line on stderr, after the terminal is restored, that says what a start-up
// failure was about: the screens say it the old way, this names directories, files
// and lines.

#include <string>

#include "config/configuration.h"

namespace ms {

// Neither MAILSIFT.DAT nor MAILDRAW.DAT in the current directory: which directory
// that was, and where an example configuration is.
std::string missingConfigurationNote();

// The configuration ended before its format was complete: the file, the line reading
// stopped after, and the part being read.
std::string badConfigurationNote(const Configuration& config);

// The configuration could not be opened or read (`failure`, the error's text: the path
// and the system's reason): the file, absolute, and the reason.
std::string unreadableConfigurationNote(const Configuration& config, const std::string& failure);

}  // namespace ms
