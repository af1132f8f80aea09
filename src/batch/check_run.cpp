/*
 * Runs the whole check: the configuration first, then each capture in the order named, and last
 * the formats no capture used. For a capture the format is chosen, its settings are made up, the
 * reader counts what it finds, and figureFindings turns the counts into findings. Findings and
 * summaries are gathered and written only at the end, findings first. A capture that cannot be
 * read, or that has no format, becomes a finding and does not stop the others.
 */
#include "batch/check_run.h"

#include <filesystem>
#include <system_error>

#include "batch/capture_path.h"
#include "batch/check_capture.h"
#include "batch/check_configuration.h"
#include "batch/check_output.h"
#include "batch/scan_output.h"
#include "config/format_choice.h"
#include "platform/ascii.h"
#include "platform/files.h"
#include "platform/printable_name.h"
#include "scan/text_decoding.h"
#include "state/format_options.h"

namespace ms {
namespace {

// "1 unit ran", "2 units ran".
std::string counted(int64_t n, const char* one, const char* many) { return std::to_string(n) + " " + (n == 1 ? one : many); }

std::string at(const Configuration& config, int line) { return config.configFileName + ":" + std::to_string(line); }

// The format of the capture at `path` and why, with a finding when none reads it or
// its extension is only found inside another.
CaptureSummary chooseFormat(const std::string& path, const ScanOptions& o, const Configuration& config,
                            Findings& found) {
  CaptureSummary s;
  s.file = path;
  s.noEcho = noEchoOn(o.settings);
  // A format given by the user settles the matter: the extension is not looked at and no finding
  // can come of it.
  if (o.profile != 0) {
    s.profile = o.profile;
    s.why = "--profile " + std::to_string(o.profile);
    return s;
  }
  const std::string extension = extensionOfPath(path);
  const FormatMatch match = matchFormat(config, extension);
  if (match.profile == 0) {
    std::string why = noFormatForExtension(extension);
    // Only the part before the semicolon is kept, as the finding brings its own remedy. The
    // message must hold one: erase throws when find gives npos.
    why.erase(why.find(';'));
    // The profile is still 0 here, which tells the caller to leave this capture out.
    found.push_back({path, 0, why,
                     extension.empty() ? "read it with --profile"
                                       : "list " + printableName(extension) + " in a format's line 1, or read it with --profile"});
    return s;
  }
  s.profile = match.profile;
  const int line = config.lines.profiles[size_t(match.profile - 1)];
  // Reads "by its extension MSG (MAILSIFT.DAT:1)", or with the format's word MSGS: by its
  // extension MSG, found inside "MSGS" (MAILSIFT.DAT:1).
  s.why = "by its extension " + printableName(extension) +
          (equalIgnoringAsciiCase(match.word, extension) ? "" : ", found inside " + inQuotes(match.word)) + " (" +
          at(config, line) + ")";
  // The capture is still read by that format; the finding points to the configuration's line,
  // where the remedy belongs.
  if (!equalIgnoringAsciiCase(match.word, extension))
    found.push_back({config.configFileName, line,
                     printableName(path) + ": its extension " + printableName(extension) + " is found only inside " +
                         inQuotes(match.word) + ", so format " + std::to_string(match.profile) + " reads it",
                     "list " + printableName(extension) + " in the format meant for it, or read it with --profile"});
  return s;
}

// What to do when a first line is taken as a last one.
std::string noEchoRemedy(const Configuration& config, int profile) {
  return "write NoEcho on line 3 of format " + std::to_string(profile) + " (" +
         at(config, config.lines.profiles[size_t(profile - 1)] + 2) + "), or read with --noecho on";
}

// Needs a format number of 1 or more, since it indexes the tables with one less. Each kind of
// trouble gives one finding, with its count and the line of the first case, however many there
// are.
void figureFindings(const CaptureSummary& s, const Configuration& config, Findings& found) {
  const CaptureFigures& c = s.figures;
  const Profile& p = config.profiles[size_t(s.profile - 1)];
  const int line = config.lines.profiles[size_t(s.profile - 1)];
  const std::string firstMarker = "first-line marker " + inQuotes(p.firstLineMarker) + " (" + at(config, line + 1) + ")";
  const std::string lastMarker = "last-line marker " + inQuotes(p.lastLineMarker) + " (" + at(config, line + 3) + ")";
  // Without a message the other figures have nothing to be measured by, so this finding stands
  // alone.
  if (c.messages == 0) {
    found.push_back({s.file, 0, "no message found: no line holds the " + firstMarker,
                     "write text found in the first line of every message"});
    return;
  }
  // With NoEcho on the last-line marker is not used: nothing is said of it.
  if (c.overflows > 0)
    found.push_back({s.file, int(c.firstOverflowLine),
                     counted(c.overflows, "unit ran", "units ran") + " to the limit of 238 lines (the first in the message from here)",
                     "if that is more than one message, check the " + (s.noEcho ? firstMarker : lastMarker)});
  if (c.lastLinesThatBegin > 0)
    found.push_back({s.file, int(c.firstLastLineThatBegins),
                     counted(c.lastLinesThatBegin, "message ends", "messages end") + " on a line that holds the " +
                         firstMarker + ", so the message it begins is lost (the first here)",
                     noEchoRemedy(config, s.profile)});
  // With NoEcho off the reader's figures count each line of startsInside here as well, so one
  // missed start can bring both this finding and the next.
  if (c.withoutLastLine > 0)
    found.push_back({s.file, int(c.firstWithoutLastLine),
                     counted(c.withoutLastLine, "message ends", "messages end") + " without the " + lastMarker +
                         " (the first from here)",
                     "check that marker against the last line of that message"});
  // A marker where no first line has it (a quoted header) is the message's text: only
  // the summary counts it.
  if (c.startsInside > 0)
    found.push_back({s.file, int(c.firstMarkerInsideLine),
                     counted(c.startsInside, "line inside a message holds", "lines inside a message hold") + " the " + firstMarker +
                         " where a first line has it, and the reader took none as a start (the first here)",
                     s.noEcho ? "a first line must begin with the marker; check it"
                              : "the message before ends without its last-line marker: check it, or read with --noecho on"});
}

// Compares the files themselves, not the spelling of their paths, so "./MAILSIFT.DAT" is known as
// "MAILSIFT.DAT". When the comparison fails the answer is false, and the path goes on as a
// capture.
bool isConfiguration(const std::string& path, const Configuration& config) {
  std::error_code ignored;
  return std::filesystem::equivalent(path, hostPath(config.configFileName), ignored);
}

}  // namespace

int runCheck(const ScanOptions& o, const Configuration& config, std::ostream& out, std::ostream& err) {
  const bool json = o.output == ScanOutput::json || o.output == ScanOutput::countJson;
  Findings found = checkConfiguration(config);
  std::vector<CaptureSummary> summaries;
  std::vector<int> used;
  for (const std::string& path : o.files) {
    // Skipping is only a notice on `err`: it makes no finding and leaves the exit status alone.
    if (isConfiguration(path, config)) {
      err << "mailsift-scan: " << printableName(path) << ": skipped: it is the configuration file\n";
      continue;
    }
    if (const std::string why = whyNoCaptureAt(path); !why.empty()) {
      found.push_back({path, 0, "cannot be read: " + why, "name a capture that can be read"});
      continue;
    }
    CaptureSummary s = chooseFormat(path, o, config, found);
    // chooseFormat has made the finding already; going on would index the formats with -1.
    if (s.profile == 0) continue;
    // Noted before the reading, so a format whose capture then fails to open is not reported as
    // unused.
    used.push_back(s.profile);
    const Profile& profile = config.profiles[size_t(s.profile - 1)];
    // Made anew from the run's settings for each capture, so the options of one format do not
    // carry over to the next capture.
    Settings settings = settingsForFormat(o.settings, formatOptionsOf(profile.reservedLine), o.given);
    s.noEcho = noEchoOn(settings);
    // The encoding must be settled before checkCapture, which uses it both for the pass and for
    // finding the lines again.
    settings.textEncoding = encodingForFile(settings.textEncoding, path);
    try {
      s.figures = checkCapture(path, profile, settings);
    } catch (const DosError& e) {
      found.push_back({path, 0, std::string("cannot be read: ") + printableName(e.what()), "name a capture that can be read"});
      continue;
    }
    // Must come before the move below, which leaves `s` without its contents.
    figureFindings(s, config, found);
    summaries.push_back(std::move(s));
  }
  // With --profile the one format read every capture, and the others are not in
  // question; nor are they for one capture, which needs one format only.
  if (o.files.size() > 1 && o.profile == 0) {
    const Findings unused = checkUnusedFormats(config, used);
    found.insert(found.end(), unused.begin(), unused.end());
  }
  for (const Finding& f : found) writeFinding(out, f, json);
  for (const CaptureSummary& s : summaries) writeCaptureSummary(out, s, json);
  // The closing count is for the text form only; in JSON each line stays an object.
  if (!json) out << (found.empty() ? "nothing found wrong" : counted(int64_t(found.size()), "finding", "findings")) << '\n';
  // The exit status: 1 for a finding of whatever kind, in the configuration or in a capture.
  return found.empty() ? 0 : 1;
}

}  // namespace ms
