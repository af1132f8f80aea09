/*
 * Runs the command line from its arguments to an exit status. The arguments are parsed first, then
 * the configuration is read and the search words are settled once for the whole run. Each file
 * then goes through scanOne as a job of its own, which picks a profile, reads the file and writes
 * its units or counts. A file that fails gets a message and changes the exit status, but the other
 * files are still scanned.
 */
#include "scan/scan_cli.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <optional>

#include "config/configuration.h"
#include "config/text_file.h"
#include "platform/ascii.h"
#include "platform/dos_error.h"
#include "scan/batch_scan.h"
#include "scan/name_search.h"
#include "scan/ordered_jobs.h"
#include "scan/piece_scan.h"
#include "scan/scan_options.h"
#include "scan/scan_output.h"

namespace ms {
namespace {

constexpr int kFileFailed = 1;
// Also returned when the configuration cannot be loaded, since no file has been scanned by then.
constexpr int kUsage = 2;

// Empty when no configuration could be read; the reason is then already on `err`, so the caller
// only has to return.
std::optional<Configuration> loadConfiguration(const ScanOptions& o, std::ostream& err) {
  Configuration config;
  config.configFileName = o.configFile.empty() ? "MAILSIFT.DAT" : o.configFile;
  try {
    try {
      readConfiguration(config);
    } catch (const DosError& e) {
      // The second name is tried only when the default one is not found. A file named by the user
      // has no fallback, and every other error goes on to the outer handler, as does a failure of
      // the second read.
      if (e.number != err::fileNotFound || !o.configFile.empty()) throw;
      config = Configuration{};
      config.configFileName = "MAILDRAW.DAT";
      readConfiguration(config);
    }
  } catch (const DosError& e) {
    if (e.number == err::fileNotFound || e.number == err::pathNotFound)
      err << "mailsift-scan: cannot find the configuration "
          << (o.configFile.empty() ? "MAILSIFT.DAT or MAILDRAW.DAT" : printableName(o.configFile)) << "\n";
    else if (e.number == err::readPastEnd)
      err << "mailsift-scan: bad format in the configuration " << printableName(config.configFileName) << "\n";
    else
      err << "mailsift-scan: cannot read the configuration: " << printableName(e.what()) << "\n";
    return std::nullopt;
  }
  return config;
}

std::string failureText(const DosError& e) {
  switch (e.number) {
    case err::fileNotFound: return "no such file";
    case err::pathNotFound: return "no such directory";
    case err::permissionDenied: return "permission denied";
    case err::badFileName: return "not a readable file";
    case err::deviceIo: return "input/output error";
    default: return "error " + std::to_string(e.number);
  }
}

// The upper-cased text after the last dot of the file name, or "" without one. A dot before the
// last slash belongs to a directory: "a/b.rep" gives "REP", "a.d/log" gives "".
std::string extensionOf(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  const size_t dot = path.find_last_of('.');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return "";
  return upperCasedAscii(path.substr(dot + 1));
}

// A line on stderr that says how far the pass is, rewritten in place.
class Progress {
 public:
  Progress(std::ostream& err, std::string name) : err_(err), name_(std::move(name)) {}
  ~Progress() {
    // Blanks the name and 8 columns more, enough for the longest ending, ": 100%", at 6.
    if (shown_) err_ << '\r' << std::string(name_.size() + 8, ' ') << '\r' << std::flush;
  }
  void operator()(int64_t position, int64_t length) {
    const auto now = std::chrono::steady_clock::now();
    // The first call always writes; later ones wait until 250 ms have passed since the last write.
    if (shown_ && now - last_ < std::chrono::milliseconds(250)) return;
    last_ = now;
    shown_ = true;
    // At 50 of 200 bytes this is 25; an empty file counts as 100, which also avoids dividing by
    // zero.
    const int64_t percent = length > 0 ? std::min<int64_t>(100, position * 100 / length) : 100;
    err_ << '\r' << name_ << ": " << percent << "%" << std::flush;
  }

 private:
  std::ostream& err_;
  std::string name_;
  std::chrono::steady_clock::time_point last_{};
  bool shown_ = false;
};

// Returns false once the failure has been reported on `err`. Units shown before a read error stay
// written, while counts are written only after a whole pass.
bool scanOne(const std::string& path, const ScanOptions& o, const Configuration& config, const SearchWords& words,
             std::ostream& out, std::ostream& err, const ScanTerminal& terminal, bool showProgress, unsigned pieces) {
  const int profileNumber = o.profile ? o.profile : chooseProfile(config, extensionOf(path));
  const std::string shownName = terminal.stdoutIsTerminal ? printableName(path) : path;
  // Profile numbers start at 1, and 0 means none was found. A file without an extension is refused
  // unless the options name a profile.
  if (profileNumber == 0 || (o.profile == 0 && extensionOf(path).empty())) {
    err << "mailsift-scan: " << printableName(path) << ": no message format for its extension (see --profile)\n";
    return false;
  }
  TextFile file;
  try {
    file.openHost(path);
  } catch (const DosError& e) {
    err << "mailsift-scan: " << printableName(path) << ": cannot open: " << failureText(e) << "\n";
    return false;
  }
  // A copy for each file, because a pass may change noEchoMode and the options are shared by all
  // jobs.
  Settings settings = o.settings;
  ShownUnitSink shown;
  if (o.output == ScanOutput::messages)
    shown = [&](const ShownUnit& u) { writeMessage(out, u, terminal.stdoutIsTerminal); };
  else if (o.output == ScanOutput::json)
    shown = [&](const ShownUnit& u) { writeUnitJson(out, path, u); };
  std::optional<Progress> progress;
  ProgressSink progressSink;
  if (showProgress && terminal.stderrIsTerminal && file.length() >= terminal.progressFrom) {
    progress.emplace(err, printableName(path));
    progressSink = [&](int64_t position, int64_t length) { (*progress)(position, length); };
  }
  const bool counts = o.output == ScanOutput::count || o.output == ScanOutput::countJson;
  const Profile& profile = config.profiles[size_t(profileNumber - 1)];
  try {
    // Counts alone can come from pieces of the file read at once.
    BatchPass pass;
    if (counts && pieces > 1 && file.length() >= 2 * kLeastPiece) {
      // countInPieces takes the path instead of this open file, and no progress sink, so nothing
      // is drawn on this route.
      file.close();
      pass = countInPieces(path, profile, settings, words, pieces);
    } else {
      pass = scanDownloadFile(file, profile, settings, words, shown, progressSink);
    }
    // Wipes the progress line before the counts are written, so the two cannot mix on a terminal.
    // The sink refers to `progress` and must not be called after this.
    progress.reset();
    if (counts)
      writeCounts(out, o.output == ScanOutput::countJson ? std::string_view(path) : std::string_view(shownName),
                  pass.counters, o.output == ScanOutput::countJson);
  } catch (const DosError& e) {
    progress.reset();
    err << "mailsift-scan: " << printableName(path) << ": read failed: " << failureText(e) << "\n";
    return false;
  }
  return true;
}

}  // namespace

int runScanCli(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
               const ScanTerminal& terminal, const std::string& version) {
  const ParsedScanOptions parsed = parseScanOptions(args);
  if (!parsed.options) {
    err << "mailsift-scan: " << printableName(parsed.error) << "\nTry 'mailsift-scan --help'.\n";
    return kUsage;
  }
  const ScanOptions& o = *parsed.options;
  if (o.help) {
    out << kScanManual;
    return 0;
  }
  if (o.version) {
    out << "mailsift-scan " << version << "\n";
    return 0;
  }
  std::optional<Configuration> config = loadConfiguration(o, err);
  if (!config) return kUsage;
  SearchWords words;
  settleSearchWords(config->nameList, o.settings, words);
  // With 8 jobs and 3 files, each file gets 8 / 3 = 2 pieces; with 2 jobs and 5 files the division
  // gives 0, which is raised to 1.
  const unsigned jobs = o.jobs ? o.jobs : defaultJobs();
  // A progress line only while one file is read at a time: several would fight for it.
  const bool showProgress = jobs == 1 || o.files.size() == 1;
  // The jobs a file has to itself: its pieces, when only counts are asked for.
  const unsigned pieces = std::max<unsigned>(1, jobs / unsigned(std::max<size_t>(1, o.files.size())));
  // Atomic because jobs may set it at the same time; it only ever goes from false to true.
  std::atomic<bool> failed{false};
  // A job writes to the two streams it is handed, not to `out` and `err` directly, where the text
  // of several files could mix.
  runInOrder(o.files.size(), jobs, out, err, [&](size_t i, std::ostream& fileOut, std::ostream& fileErr) {
    if (!scanOne(o.files[i], o, *config, words, fileOut, fileErr, terminal, showProgress, pieces)) failed = true;
  });
  out.flush();
  return failed ? kFileFailed : 0;
}

}  // namespace ms
