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
#include "batch/list_output.h"
#include "batch/mbox_output.h"
#include "batch/ordered_jobs.h"
#include "batch/piece_scan.h"
#include "batch/reading_notes.h"
#include "batch/scan_options.h"
#include "batch/scan_output.h"
#include "batch/standard_input.h"
#include "batch/suggest_output.h"
#include "config/configuration.h"
#include "config/format_choice.h"
#include "config/text_file.h"
#include "platform/ascii.h"
#include "platform/compressed_file.h"
#include "platform/dos_error.h"
#include "platform/files.h"
#include "platform/printable_name.h"
#include "platform/stop_signals.h"
#include "scan/name_search.h"
#include "scan/text_decoding.h"

namespace ms {
namespace {

constexpr int kFileFailed = 1;
constexpr int kUsage = 2;

// Thrown from a write that did not go out whole: the run stops there.
struct OutputFailed {};

void requireWritten(std::ostream& out) {
  if (!out) throw OutputFailed{};
}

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
  std::error_code ignored;
  if (path != kStandardInputName && std::filesystem::equivalent(path, hostPath(config.configFileName), ignored))
    return "it is the configuration file";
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
  ~Progress() {
    if (shown_) err_ << '\r' << std::string(name_.size() + 8, ' ') << '\r' << std::flush;
  }
  void operator()(int64_t position, int64_t length) {
    const auto now = std::chrono::steady_clock::now();
    if (shown_ && now - last_ < std::chrono::milliseconds(250)) return;
    last_ = now;
    shown_ = true;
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
    err << "mailsift-scan: " << printableName(path) << ": read failed: " << failureText(e) << "\n";
    return FileResult::failed;
  }
  return FileResult::read;
}

// `stop` is given with --follow.
FileResult scanOne(const std::string& path, const ScanOptions& o, const Configuration& config,
                   const SearchWords& words, std::ostream& out, std::ostream& err, const ScanTerminal& terminal,
                   bool showProgress, unsigned pieces, const ListLayout& layout,
                   const StopSignals* stop = nullptr) {
  const int profileNumber = o.profile ? o.profile : chooseProfile(config, extensionOfPath(path));
  const std::string shownName = terminal.stdoutIsTerminal ? printableName(path) : path;
  if (const std::string why = whyNoCaptureAt(path); !why.empty()) {
    err << "mailsift-scan: " << printableName(path) << ": cannot open: " << why << "\n";
    return FileResult::failed;
  }
  if (const std::string why = reasonToSkip(path, o, config, profileNumber); !why.empty()) {
    err << "mailsift-scan: " << printableName(path) << ": skipped: " << why << "\n";
    return FileResult::skipped;
  }
  TextFile file;
  const Profile& chosen = config.profiles[size_t(profileNumber - 1)];
  const Settings formatSettings = settingsForFormat(o.settings, formatOptionsOf(chosen.reservedLine), o.given);
  Settings settings = formatSettings;
  EncodingProbe probe;
  try {
    if (path == kStandardInputName) {
      settings.textEncoding = openStandardInput(file, terminal.inputFd, formatSettings.textEncoding);
    } else {
      file.openHost(path);
      probe = probeFileEncoding(path);
      if (formatSettings.textEncoding == TextEncoding::detect) settings.textEncoding = probe.detected;
      if (const std::string note = encodingNote(probe, formatSettings); !note.empty())
        err << "mailsift-scan: " << printableName(path) << ": " << note << "\n";
    }
  } catch (const DosError& e) {
    err << "mailsift-scan: " << printableName(path) << ": cannot open: " << failureText(e) << "\n";
    return FileResult::failed;
  } catch (const StandardInputUnusable& e) {
    err << "mailsift-scan: " << e.what() << "\n";
    return FileResult::failed;
  }
  const bool glyphs = o.text == ScanText::byTerminal ? terminal.stdoutIsTerminal : o.text == ScanText::glyphs;
  const std::string hitColors = hitColorsFor(o.color, terminal.stdoutIsTerminal, terminal.colors);
  std::optional<MboxWriter> mbox;
  if (o.output == ScanOutput::mbox) {
    try {
      mbox.emplace(mboxWriterFor(out, path, file));
    } catch (const DosError& e) {
      err << "mailsift-scan: " << printableName(path) << ": read failed: " << failureText(e) << "\n";
      return FileResult::failed;
    }
  }
  std::optional<ListWriter> list;
  if (o.output == ScanOutput::list || o.output == ScanOutput::listJson) {
    const ListForm form = o.output == ScanOutput::listJson ? ListForm::json
                          : terminal.stdoutIsTerminal      ? ListForm::columns
                                                           : ListForm::tabs;
    try {
      list.emplace(out, form == ListForm::json ? path : shownName, form, dateOrderOfCapture(file), layout,
                   form == ListForm::json ? "" : hitColors);
    } catch (const DosError& e) {
      err << "mailsift-scan: " << printableName(path) << ": read failed: " << failureText(e) << "\n";
      return FileResult::failed;
    }
  }
  // The units shown, written to `to` (the output, or a piece's own until its turn).
  const ShownUnitSinkFor shownOn = [&](std::ostream& to) -> ShownUnitSink {
    switch (o.output) {
      case ScanOutput::messages:
        return [&to, glyphs, &hitColors](const ShownUnit& u) {
          writeMessage(to, u, glyphs, hitColors);
          requireWritten(to);
        };
      case ScanOutput::json:
        return [&to, &path](const ShownUnit& u) {
          writeUnitJson(to, path, u);
          requireWritten(to);
        };
      case ScanOutput::mbox:
        return [&to, writer = std::make_shared<MboxWriter>(to, *mbox)](const ShownUnit& u) {
          writer->write(u);
          requireWritten(to);
        };
      case ScanOutput::list:
      case ScanOutput::listJson:
        return [&to, writer = std::make_shared<ListWriter>(to, *list)](const ShownUnit& u) {
          writer->write(u);
          requireWritten(to);
        };
      default:
        return {};
    }
  };
  const ShownUnitSink shown = shownOn(out);
  if (stop) {
    // Opened above only to report a file that cannot be read as every run does.
    file.close();
    return followOne(path, formatSettings, chosen, words, shown, out, err, *stop);
  }
  std::optional<Progress> progress;
  ProgressSink progressSink;
  // A compressed file's length is known only once decoded: no progress for it.
  if (showProgress && terminal.stderrIsTerminal && file.compression() == Compression::none &&
      file.length() >= terminal.progressFrom) {
    progress.emplace(err, printableName(path));
    progressSink = [&](int64_t position, int64_t length) { (*progress)(position, length); };
  }
  const bool counts = o.output == ScanOutput::count || o.output == ScanOutput::countJson;
  const Profile profile = profileForPass(chosen, settings);
  try {
    // Pieces of the file read at once; standard input has no name for the pieces to
    // open it by, and a compressed file no place to start a piece but its start.
    BatchPass pass;
    // A list numbers the units of the whole file, which a later piece does not know.
    const bool listed = o.output == ScanOutput::list || o.output == ScanOutput::listJson;
    if (pieces > 1 && !listed && file.compression() == Compression::none && file.length() >= 2 * kLeastPiece &&
        path != kStandardInputName) {
      file.close();
      pass = scanInPieces(path, profile, settings, words, pieces, &out, counts ? ShownUnitSinkFor{} : shownOn,
                          kLeastPiece, terminal.unitReading);
    } else {
      pass = scanDownloadFile(file, profile, settings, words, shown, progressSink, terminal.unitReading);
    }
    progress.reset();
    if (pass.counters.messagesProcessed == 0)
      if (const std::string note = binaryNote(path, probe, profileNumber); !note.empty())
        err << "mailsift-scan: " << printableName(path) << ": " << note << "\n";
    if (pass.counters.lastLinesThatBegin > 0)
      err << "mailsift-scan: " << printableName(path) << ": "
          << lostMessagesNote(pass.counters.lastLinesThatBegin, config, profileNumber) << "\n";
    if (counts)
      writeCounts(out, o.output == ScanOutput::countJson ? std::string_view(path) : std::string_view(shownName),
                  pass.counters, o.output == ScanOutput::countJson);
    // Each file's output goes out before the next is read, so a failure stops early.
    out.flush();
    requireWritten(out);
  } catch (const DosError& e) {
    progress.reset();
    err << "mailsift-scan: " << printableName(path) << ": read failed: " << failureText(e) << "\n";
    return FileResult::failed;
  }
  return FileResult::read;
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
  const ListLayout layout = o.output == ScanOutput::list ? listLayoutFor(o.files, terminal.columns) : ListLayout{};
  if (o.output == ScanOutput::list && terminal.stdoutIsTerminal) writeListHeading(out, layout);
  if (o.follow) {
    const StopSignals stop;
    FileResult result = FileResult::failed;
    try {
      result = scanOne(o.files[0], o, *config, words, out, err, terminal, false, 1, layout, &stop);
    } catch (const OutputFailed&) {
    }
    const int status = stop.received() ? 128 + stop.received() : result == FileResult::read ? 0 : kFileFailed;
    return finishOutput(out, err, outputFailure, status, stop.received() ? 128 + stop.received() : 0);
  }
  const unsigned jobs = o.jobs ? o.jobs : defaultJobs();
  // A progress line only while one file is read at a time: several would fight for it.
  const bool showProgress = jobs == 1 || o.files.size() == 1;
  // The jobs a file has to itself: its pieces.
  const unsigned pieces = std::max<unsigned>(1, jobs / unsigned(std::max<size_t>(1, o.files.size())));
  std::atomic<bool> failed{false}, anyRead{false};
  try {
    runInOrder(o.files.size(), jobs, out, err, [&](size_t i, std::ostream& fileOut, std::ostream& fileErr) {
      const FileResult result =
          scanOne(o.files[i], o, *config, words, fileOut, fileErr, terminal, showProgress, pieces, layout);
      if (result == FileResult::failed) failed = true;
      if (result == FileResult::read) anyRead = true;
    });
  } catch (const OutputFailed&) {
  }
  return finishOutput(out, err, outputFailure, failed || !anyRead ? kFileFailed : 0, failed ? kFileFailed : 0);
}

}  // namespace ms
