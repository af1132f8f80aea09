#include "batch/scan_cli.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <system_error>

#include "batch/batch_scan.h"
#include "batch/capture_path.h"
#include "batch/check_run.h"
#include "batch/follow_scan.h"
#include "batch/hit_fields.h"
#include "batch/ordered_jobs.h"
#include "batch/piece_scan.h"
#include "batch/reading_notes.h"
#include "batch/scan_options.h"
#include "batch/scan_output_mode.h"
#include "batch/standard_input.h"
#include "batch/suggest_output.h"
#include "config/configuration.h"
#include "config/format_choice.h"
#include "platform/ascii.h"
#include "platform/compressed_file.h"
#include "platform/dos_error.h"
#include "platform/files.h"
#include "platform/printable_name.h"
#include "platform/stop_signals.h"
#include "scan/name_search.h"
#include "scan/text_decoding.h"
#include "text/text_file.h"

namespace ms {
namespace {

constexpr int kFileFailed = 1;
constexpr int kUsage = 2;

// Flushes and tells a failed write on stderr; the exit status is then 1. A reader
// that has gone (| head) took what it wanted: the run ends there quietly, with
// `statusWhenCut`, what the files read before it say.
int finishOutput(std::ostream& out, std::ostream& err, const std::function<int()>& outputFailure, int status,
                 std::optional<int> statusWhenCut = std::nullopt) {
  out.flush();
  if (out) return status;
  const int failure = outputFailure ? outputFailure() : 0;
  if (failure == EPIPE) return statusWhenCut.value_or(status);
  err << "mailsift-scan: write error: " << (failure ? std::strerror(failure) : "output failed") << "\n";
  return kFileFailed;
}

std::optional<Configuration> loadConfiguration(const ScanOptions& o, std::ostream& err) {
  Configuration config;
  try {
    readNamedOrDefaultConfiguration(config, o.configFile);
    decodeConfiguration(config, o.settings.textEncoding, o.settings.codePage.get());
  } catch (const DosError& e) {
    if (e.number == err::fileNotFound || e.number == err::pathNotFound)
      err << "mailsift-scan: cannot find the configuration "
          << (o.configFile.empty() ? "MAILSIFT.DAT or MAILDRAW.DAT" : printableName(o.configFile)) << "\n";
    else if (e.number == err::readPastEnd)
      err << "mailsift-scan: " << printableName(config.configFileName) << ": bad format: "
          << whereTheFileEnded(config) << "\n";
    else
      err << "mailsift-scan: cannot read the configuration: " << printableName(e.what()) << "\n";
    return std::nullopt;
  }
  return config;
}

std::string failureText(const DosError& e) {
  if (const auto* packed = dynamic_cast<const CompressedFileError*>(&e)) return packed->reason;
  switch (e.number) {
    case err::fileNotFound: return "no such file";
    case err::pathNotFound: return "no such directory";
    case err::permissionDenied: return "permission denied";
    case err::badFileName: return "not a readable file";
    case err::deviceIo: return "input/output error";
    default: return "error " + std::to_string(e.number);
  }
}

// Why `path` is no download file to read, or empty: the configuration itself, or an
// extension no profile names (unless --profile chose one).
std::string reasonToSkip(const std::string& path, const ScanOptions& o, const Configuration& config,
                         int profileNumber) {
  // With an error code the comparison does not throw. If it fails it gives false, and the file
  // goes on to be opened, where the trouble is reported under its own name.
  std::error_code ignored;
  // Compares the files themselves, not their spelling, so a link or another relative path to the
  // configuration is caught too.
  if (path != kStandardInputName && std::filesystem::equivalent(path, hostPath(config.configFileName), ignored))
    return "it is the configuration file";
  // Profile number 0 means that no format was found. A path without an extension is refused even
  // if a number was chosen for it, unless --profile gave that number.
  if (profileNumber == 0 || (o.profile == 0 && extensionOfPath(path).empty()))
    return noFormatForExtension(extensionOfPath(path));
  return "";
}

// NoEcho off, and first lines taken as last ones: each swallows the message it begins.
std::string lostMessagesNote(int64_t count, const Configuration& config, int profileNumber) {
  const Profile& p = config.profiles[size_t(profileNumber - 1)];
  const int line3 = config.lines.profiles[size_t(profileNumber - 1)] + 2;
  return std::to_string(count) + (count == 1 ? " message ends" : " messages end") +
         " on a line that holds the first-line marker \"" + printableName(p.firstLineMarker) +
         "\", so the message it begins is not read; write NoEcho on line 3 of format " + std::to_string(profileNumber) +
         " (" + printableName(config.configFileName) + ":" + std::to_string(line3) + "), or read with --noecho on";
}

// A line on stderr that says how far the pass is, rewritten in place.
class Progress {
 public:
  Progress(std::ostream& err, std::string name) : err_(err), name_(std::move(name)) {}
  // Blanks the line and leaves the cursor at its start. The longest tail, ": 100%", takes 6
  // columns, so for a name of 10 bytes the 18 blanks cover all 16.
  ~Progress() {
    if (shown_) err_ << '\r' << std::string(name_.size() + 8, ' ') << '\r' << std::flush;
  }
  void operator()(int64_t position, int64_t length) {
    const auto now = std::chrono::steady_clock::now();
    // The first call is shown at once, later ones at most four times a second, so a fast pass does
    // not spend its time on the terminal.
    if (shown_ && now - last_ < std::chrono::milliseconds(250)) return;
    last_ = now;
    shown_ = true;
    // A length of 0 counts as done, which avoids a division by zero. A position past the length is
    // held at 100: 150 of 120 would otherwise show 125%.
    const int64_t percent = length > 0 ? std::min<int64_t>(100, position * 100 / length) : 100;
    err_ << '\r' << name_ << ": " << percent << "%" << std::flush;
  }

 private:
  std::ostream& err_;
  std::string name_;
  std::chrono::steady_clock::time_point last_{};
  bool shown_ = false;
};

// What became of one file: read, skipped with a note (it is no download file), or
// failed.
enum class FileResult { read, skipped, failed };

void tellReadFailed(std::ostream& err, const std::string& path, const DosError& e) {
  err << "mailsift-scan: " << printableName(path) << ": read failed: " << failureText(e) << "\n";
}

// --follow: the file read on as it grows, each message out at once, until a stop signal.
FileResult followOne(const std::string& path, const Settings& settings, const Profile& profile, const SearchWords& words,
                     const ShownUnitSink& shown, std::ostream& out, std::ostream& err, const StopSignals& stop) {
  FollowSinks sinks;
  sinks.shown = shown;
  const auto flushed = [&out] {
    out.flush();
    requireWritten(out);
  };
  sinks.caughtUp = flushed;
  sinks.changed = [&](FileChange change) {
    flushed();  // what came before the change, before its note
    err << "mailsift-scan: " << changeNote(printableName(path), change) << "\n" << std::flush;
  };
  sinks.stopAsked = [&stop] { return stop.received() != 0; };
  try {
    followDownloadFile(path, profile, settings, words, sinks,
                       [&stop](const std::string& p) { return std::make_unique<FileWatch>(p, stop.fd()); });
  } catch (const DosError& e) {
    tellReadFailed(err, path, e);
    return FileResult::failed;
  }
  return FileResult::read;
}

// What every file of a run is read with.
struct ScanRun {
  const ScanOptions& options;
  const Configuration& config;
  const SearchWords& words;
  const ScanTerminal& terminal;
  const OutputMode& output;
  bool showProgress = false;  // a progress line for a big file
  unsigned pieces = 1;        // the jobs a file has to itself
};

// The format a file is read in: by --profile, else by its extension.
struct FileFormat {
  int number = 0;
  const Profile* profile = nullptr;
  Settings settings;  // the options' as the format's line 3 leaves them
};

FileFormat formatOf(const std::string& path, const ScanRun& run) {
  const ScanOptions& o = run.options;
  FileFormat format;
  format.number = o.profile ? o.profile : chooseProfile(run.config, extensionOfPath(path));
  if (format.number == 0) return format;
  format.profile = &run.config.profiles[size_t(format.number - 1)];
  format.settings = settingsForFormat(o.settings, formatOptionsOf(format.profile->reservedLine), o.given);
  return format;
}

// Why `path` is not read, told on `err`: it cannot be opened (failed), or it is no
// download file (skipped).
std::optional<FileResult> refusalOf(const std::string& path, const ScanRun& run, const FileFormat& format,
                                    std::ostream& err) {
  if (const std::string why = whyNoCaptureAt(path); !why.empty()) {
    err << "mailsift-scan: " << printableName(path) << ": cannot open: " << why << "\n";
    return FileResult::failed;
  }
  if (const std::string why = reasonToSkip(path, run.options, run.config, format.number); !why.empty()) {
    err << "mailsift-scan: " << printableName(path) << ": skipped: " << why << "\n";
    return FileResult::skipped;
  }
  return std::nullopt;
}

// The settings of the pass once the file is open: its character set told from its
// bytes unless one is named.
struct OpenedCapture {
  Settings settings;
  EncodingProbe probe;
};

OpenedCapture openStandardInputCapture(TextFile& file, const FileFormat& format, const ScanRun& run) {
  OpenedCapture opened{format.settings, {}};
  opened.settings.textEncoding = openStandardInput(file, run.terminal.inputFd, format.settings.textEncoding);
  return opened;
}

OpenedCapture openHostCapture(TextFile& file, const std::string& path, const FileFormat& format, std::ostream& err) {
  OpenedCapture opened{format.settings, {}};
  file.openHost(path);
  opened.probe = probeFileEncoding(path);
  if (format.settings.textEncoding == TextEncoding::detect) opened.settings.textEncoding = opened.probe.detected;
  if (const std::string note = encodingNote(opened.probe, format.settings); !note.empty())
    err << "mailsift-scan: " << printableName(path) << ": " << note << "\n";
  return opened;
}

// The file opened, or nothing when it cannot be, told on `err`.
std::optional<OpenedCapture> openCapture(TextFile& file, const std::string& path, const FileFormat& format,
                                         const ScanRun& run, std::ostream& err) {
  try {
    if (path == kStandardInputName) return openStandardInputCapture(file, format, run);
    return openHostCapture(file, path, format, err);
  } catch (const DosError& e) {
    err << "mailsift-scan: " << printableName(path) << ": cannot open: " << failureText(e) << "\n";
  } catch (const StandardInputUnusable& e) {
    err << "mailsift-scan: " << e.what() << "\n";
  }
  return std::nullopt;
}

ShownUnitSink shownOnto(const FileOutput& output, std::ostream& out) {
  return output.shownOn ? output.shownOn(out) : ShownUnitSink{};
}

// A big file read in pieces at once; standard input has no name for the pieces to open
// it by, and a compressed file no place to start a piece but its start.
bool readsInPieces(const std::string& path, const ScanRun& run, const FileOutput& output, const TextFile& file) {
  return run.pieces > 1 && output.inPieces && file.compression() == Compression::none &&
         file.length() >= 2 * kLeastPiece && path != kStandardInputName;
}

// A compressed file's length is known only once decoded: no progress for it.
bool showsProgress(const ScanRun& run, const TextFile& file) {
  return run.showProgress && run.terminal.stderrIsTerminal && file.compression() == Compression::none &&
         file.length() >= run.terminal.progressFrom;
}

// What a pass says of the file on stderr: that it reads as no text, or that messages
// were lost to first lines taken as last ones.
void tellPassNotes(std::ostream& err, const std::string& path, const ScanRun& run, const FileFormat& format,
                   const EncodingProbe& probe, const PassCounters& counters) {
  if (counters.messagesProcessed == 0)
    if (const std::string note = binaryNote(path, probe, format.number); !note.empty())
      err << "mailsift-scan: " << printableName(path) << ": " << note << "\n";
  if (counters.lastLinesThatBegin > 0)
    err << "mailsift-scan: " << printableName(path) << ": "
        << lostMessagesNote(counters.lastLinesThatBegin, run.config, format.number) << "\n";
}

// One pass over the whole file, in pieces or with a progress line, and what follows it.
FileResult passOver(const std::string& path, const ScanRun& run, const FileFormat& format, OpenedCapture& opened,
                    TextFile& file, const FileOutput& output, std::ostream& out, std::ostream& err) {
  std::optional<Progress> progress;
  ProgressSink progressSink;
  if (showsProgress(run, file)) {
    progress.emplace(err, printableName(path));
    progressSink = [&](int64_t position, int64_t length) { (*progress)(position, length); };
  }
  const Profile profile = profileForPass(*format.profile, opened.settings);
  try {
    BatchPass pass;
    if (readsInPieces(path, run, output, file)) {
      file.close();
      pass = scanInPieces(path, profile, opened.settings, run.words, run.pieces, &out, output.shownOn, kLeastPiece,
                          run.terminal.unitReading);
    } else {
      pass = scanDownloadFile(file, profile, opened.settings, run.words, shownOnto(output, out), progressSink,
                              run.terminal.unitReading, output.shownLines);
    }
    progress.reset();
    tellPassNotes(err, path, run, format, opened.probe, pass.counters);
    if (output.afterPass) output.afterPass(out, pass.counters);
    // Each file's output goes out before the next is read, so a failure stops early.
    out.flush();
    requireWritten(out);
  } catch (const DosError& e) {
    progress.reset();
    tellReadFailed(err, path, e);
    return FileResult::failed;
  }
  return FileResult::read;
}

// `stop` is given with --follow.
FileResult scanOne(const std::string& path, const ScanRun& run, std::ostream& out, std::ostream& err,
                   const StopSignals* stop = nullptr) {
  const FileFormat format = formatOf(path, run);
  if (const std::optional<FileResult> refusal = refusalOf(path, run, format, err)) return *refusal;
  TextFile file;
  std::optional<OpenedCapture> opened = openCapture(file, path, format, run, err);
  if (!opened) return FileResult::failed;
  const std::string shownName = run.terminal.stdoutIsTerminal ? printableName(path) : path;
  FileOutput output;
  try {
    output = fileOutputFor(run.output, path, shownName, out, file);
  } catch (const DosError& e) {
    tellReadFailed(err, path, e);
    return FileResult::failed;
  }
  if (stop) {
    // Opened above only to report a file that cannot be read as every run does.
    file.close();
    return followOne(path, format.settings, *format.profile, run.words, shownOnto(output, out), out, err, *stop);
  }
  return passOver(path, run, format, *opened, file, output, out, err);
}

}  // namespace

int runScanCli(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
               const ScanTerminal& terminal, const std::string& version,
               const std::function<int()>& outputFailure) {
  const ParsedScanOptions parsed = parseScanOptions(args);
  if (!parsed.options) {
    err << "mailsift-scan: " << printableName(parsed.error) << "\nTry 'mailsift-scan --help'.\n";
    return kUsage;
  }
  const ScanOptions& o = *parsed.options;
  if (const std::string error = standardInputUsageError(o); !error.empty()) {
    err << "mailsift-scan: " << error << "\nTry 'mailsift-scan --help'.\n";
    return kUsage;
  }
  if (o.help) {
    out << kScanManual;
    return finishOutput(out, err, outputFailure, 0);
  }
  if (o.version) {
    out << "mailsift-scan " << version << "\n";
    return finishOutput(out, err, outputFailure, 0);
  }
  if (o.suggest) return finishOutput(out, err, outputFailure, runSuggest(o, out, err, terminal));
  std::optional<Configuration> config = loadConfiguration(o, err);
  if (!config) return kUsage;
  // A format the configuration lacks would read with empty markers: every line a message.
  if (o.profile > config->profilesRead) {
    err << "mailsift-scan: " << noFormatNumbered(o.profile, printableName(config->configFileName), config->profilesRead)
        << "; --profile takes 1 to " << config->profilesRead << "\n";
    return kUsage;
  }
  if (o.check) return finishOutput(out, err, outputFailure, runCheck(o, *config, out, err));
  SearchWords words;
  settleSearchWords(config->nameList, o.settings, words);
  words.keepHits = hitKeeperFor(o.in);
  const OutputMode output = outputModeFor(o, terminal);
  writeRunHeading(out, output);
  if (o.follow) {
    const StopSignals stop;
    FileResult result = FileResult::failed;
    try {
      result = scanOne(o.files[0], ScanRun{o, *config, words, terminal, output}, out, err, &stop);
    } catch (const OutputFailed&) {
    }
    const int status = stop.received() ? 128 + stop.received() : result == FileResult::read ? 0 : kFileFailed;
    return finishOutput(out, err, outputFailure, status, stop.received() ? 128 + stop.received() : 0);
  }
  const unsigned jobs = o.jobs ? o.jobs : defaultJobs();
  // A progress line only while one file is read at a time: several would fight for it.
  const bool showProgress = jobs == 1 || o.files.size() == 1;
  const unsigned pieces = std::max<unsigned>(1, jobs / unsigned(std::max<size_t>(1, o.files.size())));
  const ScanRun run{o, *config, words, terminal, output, showProgress, pieces};
  std::atomic<bool> failed{false}, anyRead{false};
  try {
    runInOrder(o.files.size(), jobs, out, err, [&](size_t i, std::ostream& fileOut, std::ostream& fileErr) {
      const FileResult result = scanOne(o.files[i], run, fileOut, fileErr);
      if (result == FileResult::failed) failed = true;
      if (result == FileResult::read) anyRead = true;
    });
  } catch (const OutputFailed&) {
  }
  return finishOutput(out, err, outputFailure, failed || !anyRead ? kFileFailed : 0, failed ? kFileFailed : 0);
}

}  // namespace ms
