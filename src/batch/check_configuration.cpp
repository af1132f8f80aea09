/*
 * Looks for mistakes in a configuration already read and gives each as a finding with its line and
 * a remedy. The checks of single formats run first, format by format, then those of the table's
 * end, the add-to files and the search names, all appending to one list, so findings stand in that
 * order. Format numbers count from 1 and index the tables less one. The lines of a format are
 * reckoned from its first: 1 further the first-line marker, 2 the options, 3 the last-line marker,
 * 4 the separator. The extension check asks matchFormat, which also serves to choose a capture's
 * format.
 */
#include "batch/check_configuration.h"

#include <filesystem>
#include <system_error>

#include "batch/check_output.h"
#include "batch/scan_output.h"
#include "platform/ascii.h"
#include "platform/file_kind.h"
#include "platform/files.h"
#include "platform/printable_name.h"
#include "state/format_options.h"

namespace ms {
namespace {

// Splits at spaces only, so a tab stays part of its word, and a run of spaces makes no empty word:
// "MSG  TXT" gives the pieces at 0 to 3 and 5 to 8.
std::vector<std::string> wordsOf(std::string_view line) {
  std::vector<std::string> words;
  size_t at = 0;
  while ((at = line.find_first_not_of(' ', at)) != std::string_view::npos) {
    // After the last word find gives npos, and the smaller of that and the size ends the word at
    // the end of the line; the next search then starts there and stops the loop.
    const size_t end = std::min(line.find(' ', at), line.size());
    words.emplace_back(line.substr(at, end - at));
    at = end;
  }
  return words;
}

std::string formatName(int profile) { return "format " + std::to_string(profile); }

// Entries 1 to 10 are F1 to F10 and those above start again with Alt: entry 13 is "Alt+F3".
std::string addToKey(int entry) {
  // Not "literal" + string: GCC 12 warns falsely (-Wrestrict) on that.
  return entry <= 10 ? 'F' + std::to_string(entry) : std::string("Alt+F") + std::to_string(entry - 10);
}

void checkMarkers(const Configuration& config, int p, Findings& found) {
  const Profile& profile = config.profiles[size_t(p - 1)];
  const int line = config.lines.profiles[size_t(p - 1)];
  const std::string& file = config.configFileName;
  if (wordsOf(profile.extensions).empty())
    found.push_back({file, line, formatName(p) + " lists no extension, so only --profile gives it a file",
                     "write the extensions of its captures on this line, e.g. MSG TXT"});
  if (profile.firstLineMarker.empty())
    found.push_back({file, line + 1, formatName(p) + " has an empty first-line marker, which every line holds",
                     "write text found in the first line of every message, e.g. \"Msg #\""});
  if (profile.lastLineMarker.empty())
    found.push_back({file, line + 3, formatName(p) + " has an empty last-line marker, with which every line begins",
                     "write the text that begins the last line of every message, e.g. \" * Origin:\""});
}

// A line 3 with a word no option names is ignored whole, NoEcho and character set too.
void checkOptionsLine(const Configuration& config, int p, Findings& found) {
  const int line = config.lines.profiles[size_t(p - 1)] + 2;
  // Each unknown word makes a finding of its own, all at the same line.
  for (const std::string& word : readFormatOptionsLine(config.profiles[size_t(p - 1)].reservedLine).unknown)
    found.push_back({config.configFileName, line,
                     "line 3 of " + formatName(p) + " holds " + inQuotes(word) +
                         ", neither NoEcho nor the one character set, so the whole line is ignored",
                     "write only NoEcho and a character set --encoding takes (e.g. NoEcho cp866), or leave it empty"});
}

// An extension of format p that an earlier format's line 1 holds never reaches p.
void checkExtensions(const Configuration& config, int p, Findings& found) {
  const int line = config.lines.profiles[size_t(p - 1)];
  for (const std::string& word : wordsOf(config.profiles[size_t(p - 1)].extensions)) {
    // The word is looked up as if it were a capture's extension, so the answer is the format such
    // a capture would really get.
    const FormatMatch match = matchFormat(config, word);
    if (match.profile == p) continue;
    const int otherLine = config.lines.profiles[size_t(match.profile - 1)];
    const std::string where = formatName(match.profile) + " (line " + std::to_string(otherLine) + ")";
    // The same word in both formats is a plain repeat. Otherwise it is only part of a longer one:
    // with MSGS in format 1 and MSG in format 2, MSG goes to format 1 by way of MSGS, and the
    // remedy differs.
    if (equalIgnoringAsciiCase(match.word, word))
      found.push_back({config.configFileName, line,
                       "extension " + printableName(word) + " of " + formatName(p) + " is listed in " + where +
                           " already, which reads those files",
                       "list it in one format only"});
    else
      found.push_back({config.configFileName, line,
                       "extension " + printableName(word) + " of " + formatName(p) + " is found inside " +
                           inQuotes(match.word) + " of " + where + ", which reads those files",
                       "list extensions no other format's extensions hold, or read them with --profile"});
  }
}

// "~" with a blank beside it is no separator: it ends the table, and the formats
// after it are skipped as free text without a word.
void checkTableEnd(const Configuration& config, Findings& found) {
  const std::string& end = config.tableEnd;
  const size_t from = end.find_first_not_of(" \t");
  // Nothing is said when no format was read, when the separator is exact, when the line is blank
  // or when it holds other text. The npos test must come before substr, which throws for a start
  // past the end. For " ~ " both searches give 1, so the piece cut out is one character, "~", and
  // the finding is made.
  if (config.profilesRead == 0 || end == "~" || from == std::string::npos ||
      end.substr(from, end.find_last_not_of(" \t") + 1 - from) != "~")
    return;
  // The line that ended the table is the one after the four lines of the last format read.
  found.push_back({config.configFileName, config.lines.profiles[size_t(config.profilesRead - 1)] + 4,
                   inQuotes(end) + " has blanks beside the \"~\", so it ends the formats after " +
                       formatName(config.profilesRead) + " and the lines after it are skipped as free text",
                   "remove the blanks: only \"~\" alone joins two formats"});
}

// Goes from the cheapest test to those that ask the file system, and leaves an entry at its first
// mistake, so an entry gives one finding at most. Entry 0 is not looked at, nor one whose line is
// 0.
void checkAddTo(const Configuration& config, Findings& found) {
  for (int k = 1; k < kAddToEntries; ++k) {
    const int line = config.lines.addTo[size_t(k)];
    if (line == 0) continue;
    const std::string& name = config.addToTable[size_t(k)];
    const std::string upper = upperCasedAscii(name);
    // The printer's names stand for a device, so the file checks below would be wrong for them.
    // The comparison is in upper case: "prn" passes here too.
    if (upper == kPrinterDevice || upper == "PRN") continue;
    if (name == ".SFT") {
      found.push_back({config.configFileName, line,
                       "the add-to file of " + addToKey(k) + " is \".SFT\" (an empty line), a hidden file",
                       "name a file, e.g. " + addToKey(k) + ".SFT"});
      continue;
    }
    const std::string host = hostPath(name);
    // An add to a directory, pipe or device would fail there: said before it does.
    if (const std::string why = notARegularFile(host); !why.empty()) {
      found.push_back({config.configFileName, line,
                       "the add-to file of " + addToKey(k) + ", " + inQuotes(name) + ", " + why,
                       "name a file, or move what is there out of the way"});
      continue;
    }
    // A name without a separator of either kind names no directory that could be missing.
    if (name.find_first_of("/\\") == std::string::npos) continue;
    const std::filesystem::path directory = std::filesystem::path(host).parent_path();
    // With an error code is_directory answers false instead of throwing, so a directory that
    // cannot be looked up is reported like a missing one.
    std::error_code ignored;
    // Asked first because an empty path has an empty parent too, and the directory test after it
    // would pass over that without a word.
    if (host.empty())
      found.push_back({config.configFileName, line,
                       "the add-to file of " + addToKey(k) + ", " + inQuotes(name) + ", names a drive, which this system has not",
                       "write a path without the drive letter"});
    else if (!directory.empty() && !std::filesystem::is_directory(directory, ignored))
      found.push_back({config.configFileName, line,
                       "the add-to file of " + addToKey(k) + ", " + inQuotes(name) + ", is in " +
                           inQuotes(directory.string()) + ", which is no directory",
                       "make the directory, or change the name"});
  }
}

// The names and their line numbers are parallel lists with the same index. A name can give two
// findings, one for its leading blank and one for being a repeat.
void checkNames(const Configuration& config, Findings& found) {
  const NameList& names = config.nameList;
  for (size_t i = 0; i < names.size(); ++i) {
    const int line = config.lines.names[i];
    const std::string& name = names[i];
    if (name.empty()) continue;
    if (name[0] == ' ')
      found.push_back({config.configFileName, line,
                       "search name " + inQuotes(name) + " begins with blanks, which the search keeps as part of it",
                       "remove the blanks in front of it"});
    // Only earlier names are compared, and the first equal one ends the search: a name standing
    // three times gives two findings, both pointing to its first line.
    for (size_t j = 0; j < i; ++j) {
      if (!equalIgnoringAsciiCase(names[j], name)) continue;
      found.push_back({config.configFileName, line,
                       "search name " + inQuotes(name) + " repeats line " + std::to_string(config.lines.names[j]) +
                           " (names are compared in upper case)",
                       "remove one of them"});
      break;
    }
  }
}

}  // namespace

// chooseProfile alone decides the format; the words are searched afterwards, only to tell which of
// them was the reason. An empty extension gets format 0 without being asked about, and `word`
// stays empty whenever the format is 0.
FormatMatch matchFormat(const Configuration& config, std::string_view extension) {
  FormatMatch match;
  if (extension.empty()) return match;
  match.profile = chooseProfile(config, extension);
  if (match.profile == 0) return match;
  const std::string& line = config.profiles[size_t(match.profile - 1)].extensions;
  const std::vector<std::string> words = wordsOf(line);
  // Whole words go before parts of words: with "MSGS MSG" the extension msg is explained by MSG,
  // though MSGS holds it and stands first.
  for (const std::string& w : words)
    if (equalIgnoringAsciiCase(w, extension)) return match.word = w, match;
  for (const std::string& w : words)
    if (containsIgnoringAsciiCase(w, extension)) return match.word = w, match;
  // For example "G T" in the line "MSG TXT", where neither word holds it; the whole line is then
  // given as the word.
  match.word = line;  // found only across the blanks between two of them
  return match;
}

Findings checkConfiguration(const Configuration& config) {
  Findings found;
  // The loop ends at the formats read, as the table's further places have no text of the file
  // behind them.
  for (int p = 1; p <= config.profilesRead; ++p) {
    checkMarkers(config, p, found);
    checkOptionsLine(config, p, found);
    checkExtensions(config, p, found);
  }
  checkTableEnd(config, found);
  checkAddTo(config, found);
  checkNames(config, found);
  return found;
}

Findings checkUnusedFormats(const Configuration& config, const std::vector<int>& usedProfiles) {
  Findings found;
  for (int p = 1; p <= config.profilesRead; ++p) {
    bool used = false;
    // Order and repeats in the list do not matter; with an empty list each format read is
    // reported.
    for (const int u : usedProfiles) used = used || u == p;
    if (!used)
      found.push_back({config.configFileName, config.lines.profiles[size_t(p - 1)],
                       formatName(p) + " reads none of the captures named", "check its extensions, or remove it"});
  }
  return found;
}

}  // namespace ms
