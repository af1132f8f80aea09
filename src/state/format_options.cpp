/*
 * Reads an option line word by word into options and refused words; options then overlay a copy of
 * the run's settings.
 */
#include "state/format_options.h"

#include "platform/ascii.h"

namespace ms {

FormatOptionsLine readFormatOptionsLine(std::string_view line) {
  FormatOptionsLine read;
  size_t at = 0;
  while ((at = line.find_first_not_of(" \t", at)) != std::string_view::npos) {
    // After the last word no blank is found, and npos becomes the line's length.
    const size_t end = std::min(line.find_first_of(" \t", at), line.size());
    const std::string_view word = line.substr(at, end - at);
    at = end;
    if (equalIgnoringAsciiCase(word, "NoEcho")) {
      read.options.noEcho = true;
      continue;
    }
    std::optional<EncodingChoice> named = encodingChoiceNamed(word);
    if (!named || read.options.characterSet)
      read.unknown.emplace_back(word);
    else
      read.options.characterSet = std::move(named);
  }
  // One refused word voids the rest: "NoEcho cp866 utf-8" refuses "utf-8" and leaves no option on.
  if (!read.unknown.empty()) read.options = {};
  return read;
}

FormatOptions formatOptionsOf(std::string_view line) { return readFormatOptionsLine(line).options; }

Settings settingsForFormat(const Settings& run, const FormatOptions& options, CommandLineChoices given) {
  Settings s = run;
  if (options.noEcho && !given.noEcho) s.noEchoMode = NoEchoMode::on;
  if (options.characterSet && !given.encoding) {
    // Both are replaced together, so the run's code page never stays beside the format's encoding.
    s.textEncoding = options.characterSet->encoding;
    s.codePage = options.characterSet->codePage;
  }
  return s;
}

}  // namespace ms
