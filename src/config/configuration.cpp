#include "config/configuration.h"

#include <optional>

#include "platform/ascii.h"
#include "platform/printer.h"
#include "text/text_file.h"

namespace ms {
namespace {

constexpr int kAddToNames = 20;
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr int kFunctionKeys = 10;

// A handler that lets a read past the end go on brings no line; the tables then
// stay as far as they were read, rather than the reader looping on nothing.
struct ReadingStopped {};

class ConfigReader {
 public:
  ConfigReader(TextFile& file, const ErrorRoute& route, int& linesRead)
      : file_(file), route_(route), linesRead_(linesRead) {}

  std::string next() {
    std::optional<std::string> line = guarded(route_, [this] {
      std::string read;
      if (readLine(file_, read) == LineRead::none) throw file_.readPastEnd();
      return std::optional<std::string>(std::move(read));
    });
    if (!line) throw ReadingStopped{};
    // A byte-order mark that an editor put before a UTF-8 file is no part of line 1.
    if (linesRead_++ == 0 && line->starts_with(kByteOrderMark)) line->erase(0, kByteOrderMark.size());
    return *line;
  }
  // Looking for the end may read the next block: its failure goes to the handler too.
  bool atEnd() {
    std::optional<bool> end = guarded(route_, [this] { return std::optional<bool>(file_.atEndOrCtrlZ()); });
    if (!end) throw ReadingStopped{};
    return *end;
  }

 private:
  TextFile& file_;
  const ErrorRoute& route_;
  int& linesRead_;
};

// A printer name stays as written: with ".SFT" it would be a file of that name.
std::string addToName(std::string name) {
  if (name.find('.') == std::string::npos && !isPrinterDevice(name)) name += ".SFT";
  return name;
}

std::string withoutTrailingBlanks(std::string line) {
  line.erase(line.find_last_not_of(' ') + 1);
  return line;
}

// Returns the line that ended the table: the first after a profile that is not "~",
// or the "~" after the fifth.
std::string readProfiles(ConfigReader& in, Configuration& config) {
  std::string current;
  for (Profile& p : config.profiles) {
    p.extensions = in.next();
    config.lines.profiles[size_t(&p - config.profiles.data())] = config.linesRead;
    p.firstLineMarker = in.next();
    p.reservedLine = in.next();
    p.lastLineMarker = in.next();
    ++config.profilesRead;
    config.extensionList += ' ' + p.extensions;
    current = in.next();
    if (current != "~" || in.atEnd()) break;
  }
  return current;
}

// Entries 1 to 20 from the list after "^"; returns the first entry left to defaults.
int readAddToList(ConfigReader& in, Configuration& config, std::string& current) {
  int k = 0;
  while (current != "~~" && k < kAddToNames) {
    ++k;
    current = in.next();
    if (current == "~~") break;
    config.addToTable[k] = addToName(current);
    config.lines.addTo[k] = config.linesRead;
  }
  return k;
}

void readNames(ConfigReader& in, Configuration& config) {
  NameList& names = config.nameList;
  do {
    names.push_back(withoutTrailingBlanks(in.next()));
    config.lines.names.push_back(config.linesRead);
  } while (!in.atEnd());
  while (!names.empty() && names.back().empty()) {
    names.pop_back();
    config.lines.names.pop_back();
  }
}

void readTables(ConfigReader& in, Configuration& config) {
  config.partBeingRead = "the message formats";
  std::string current = readProfiles(in, config);
  config.tableEnd = current;
  config.addToTable[0] = std::string(kPrinterDevice);
  config.partBeingRead = "the lines up to \"^\" or \"~~\"";
  while (current != "^" && current != "~~") current = in.next();
  config.partBeingRead = "the add-to files after \"^\"";
  int k = current == "~~" ? 1 : readAddToList(in, config, current);
  for (; k <= kFunctionKeys; ++k) {
    // Moved in whole: GCC 12 warns falsely (-Wrestrict) on assigning a built string here.
    std::string name("F");
    name.append(std::to_string(k)).append(".SFT");
    config.addToTable[k] = std::move(name);
  }
  config.partBeingRead = "the lines up to \"~~\"";
  while (current != "~~") current = in.next();
  config.partBeingRead = "the search names after \"~~\"";
  readNames(in, config);
}

}  // namespace

void readConfiguration(Configuration& config, const ErrorRoute& route) {
  TextFile file;
  // The handler may rename the file between tries, so each try reads the name anew.
  guarded(route, [&] { file.open(config.configFileName); });
  if (!file.isOpen()) return;
  ConfigReader in(file, route, config.linesRead);
  try {
    readTables(in, config);
  } catch (const ReadingStopped&) {
    // The reader's own signal that the handler gave the read up: the tables keep what
    // was read before it, and the handler has already decided how the program goes on.
  }
  file.close();
}

void readNamedOrDefaultConfiguration(Configuration& config, const std::string& named) {
  config = Configuration{};
  config.configFileName = named.empty() ? "MAILSIFT.DAT" : named;
  try {
    readConfiguration(config);
  } catch (const DosError& e) {
    if (e.number != err::fileNotFound || !named.empty()) throw;
    config = Configuration{};
    config.configFileName = "MAILDRAW.DAT";
    readConfiguration(config);
  }
}

std::string whereTheFileEnded(const Configuration& config) {
  std::string where("the file ends ");
  if (config.linesRead == 0) where.append("before its first line");
  else where.append("after line ").append(std::to_string(config.linesRead));
  if (!config.partBeingRead.empty()) where.append(", in ").append(config.partBeingRead);
  return where;
}

int chooseProfile(const Configuration& config, std::string_view extension) {
  for (int p = 0; p < kProfileCount; ++p)
    if (containsIgnoringAsciiCase(config.profiles[p].extensions, extension)) return p + 1;
  return 0;
}

}  // namespace ms
