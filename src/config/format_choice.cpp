/*
 * Works out a capture's extension and words the messages for when no format fits it; the functions
 * keep no state and return only text.
 */
#include "config/format_choice.h"

#include "platform/ascii.h"
#include "platform/compressed_file.h"

namespace ms {

std::string extensionOfPath(std::string_view whole) {
  const std::string_view path = withoutCompressionSuffix(whole);
  const size_t slash = path.find_last_of('/');
  const size_t dot = path.find_last_of('.');
  // A dot before the last slash belongs to a directory: "news.d/capture" has no extension.
  if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash)) return "";
  return upperCasedAscii(path.substr(dot + 1));
}

std::string noFormatForExtension(std::string_view extension) {
  // Appended rather than "literal" + string: GCC 12 warns falsely on that at -O2.
  std::string why("no message format has its extension");
  // With an extension LOG this adds a blank and then "LOG"; with none, the bracketed words stand
  // alone, as the next append adds nothing.
  why.append(extension.empty() ? std::string_view(" (it has none)") : std::string_view(" "));
  why.append(extension);
  return why.append("; --profile names one");
}

std::string noFormatNumbered(int number, std::string_view configName, int formatsRead) {
  std::string why("no message format ");
  why.append(std::to_string(number)).append(" in ").append(configName);
  return why.append(" (it has ").append(std::to_string(formatsRead)).append(")");
}

}  // namespace ms
