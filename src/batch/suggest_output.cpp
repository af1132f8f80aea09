/*
 * Turns format proposals into text for a person or JSON for a script, and drives that for each
 * capture named on the command line. runSuggest turns unusable options away before it reads
 * anything, then takes the captures one by one: suggestFormats ranks the proposals, and one of the
 * two writers prints them in that order. Proposals go to out and complaints to err, so a capture
 * that fails leaves no trace in the output. Such a failure only raises the exit status, and the
 * remaining captures are still tried.
 */
#include "batch/suggest_output.h"

#include "batch/scan_output.h"
#include "batch/standard_input.h"
#include "platform/cp437.h"
#include "platform/dos_error.h"
#include "platform/printable_name.h"
#include "scan/text_decoding.h"

namespace ms {
namespace {

constexpr size_t kShownColumns = 72;

// Cut while a character is still one code page 437 byte, so the cut cannot split a UTF-8 sequence
// and 72 bytes are 72 characters.
std::string shownLine(const std::string& cells) {
  return cp437ToUtf8(std::string_view(cells).substr(0, kShownColumns));
}

std::string advice(const FormatProposal& p) {
  return p.noEcho ? "NoEcho on its line 3: no line ends these messages, each ends where the next begins" : "";
}

// Rounds to the nearest MiB by adding half of one before the shift: 1572864 bytes give "2 MiB",
// and anything under 524288 gives "0 MiB".
std::string mebibytes(int64_t bytes) { return std::to_string((bytes + (1 << 19)) >> 20) + " MiB"; }

}  // namespace

void writeSuggestions(std::ostream& out, const std::string& shownName, const FormatSuggestions& s) {
  const size_t count = s.proposals.size();
  for (size_t i = 0; i < count; ++i) {
    const FormatProposal& p = s.proposals[i];
    const FormatTrial& t = p.trial;
    if (i > 0) out << "\n";
    out << shownName << ": proposal " << i + 1 << " of " << count;
    if (i == 0) out << ", first because " << s.whyFirst;
    if (p.noEcho) out << "; " << advice(p);
    // The four lines stay flush left with nothing added, so they can be pasted as a block; the
    // evidence below is indented to stand apart.
    out << "\n"
        << p.block.extensions << "\n"
        << p.block.firstLineMarker << "\n"
        << p.block.reservedLine << "\n"
        << p.block.lastLineMarker << "\n";
    out << "    " << t.messages << " messages, " << t.medianLines << " lines median, " << t.largestLines
        << " largest\n";
    out << "    " << t.overflows << " over 238 lines";
    // A NoEcho block has no last line to miss, so the figure is dropped here and is null in the
    // JSON.
    if (!p.noEcho) out << ", " << t.endWithoutLastLine << " end without the last-line marker";
    if (t.firstLinesInside) out << ", " << t.firstLinesInside << " run into the next";
    if (p.beginLate) out << ", " << p.beginLate << " begin below their first header line";
    if (p.beginInText) out << ", " << p.beginInText << " begin in the text of another";
    // The other counts cover the whole file, but lines left out are counted in the sample, so a
    // sampled capture has to say so.
    if (p.leftOut.lines)
      out << ", " << p.leftOut.lines << (p.leftOut.lines == 1 ? " line" : " lines") << " left out"
          << (s.sampled ? " of the sample" : "");
    out << "\n";
    for (size_t k = 0; k < t.firstLines.size(); ++k)
      out << (k == 0 ? "    first lines: " : "                 ") << shownLine(t.firstLines[k]) << "\n";
    if (s.sampled)
      out << "    figures of the whole file; markers found in a " << mebibytes(s.sampleBytes) << " sample of its "
          << mebibytes(s.fileBytes) << "\n";
  }
}

// Writes one object per line. Counts of zero are written too, unlike in the text, so a script
// finds the same keys each time; only "why" is limited to rank 1.
void writeSuggestionsJson(std::ostream& out, const std::string& file, const FormatSuggestions& s) {
  for (size_t i = 0; i < s.proposals.size(); ++i) {
    const FormatProposal& p = s.proposals[i];
    const FormatTrial& t = p.trial;
    const Profile& b = p.block;
    out << "{\"file\":" << jsonString(file) << ",\"rank\":" << i + 1 << ",\"block\":[" << jsonString(b.extensions)
        << "," << jsonString(b.firstLineMarker) << "," << jsonString(b.reservedLine) << ","
        << jsonString(b.lastLineMarker) << "],\"noEcho\":" << (p.noEcho ? "true" : "false")
        << ",\"messages\":" << t.messages << ",\"medianLines\":" << t.medianLines
        << ",\"largestLines\":" << t.largestLines << ",\"overflows\":" << t.overflows
        << ",\"endWithoutLastLine\":" << (p.noEcho ? std::string("null") : std::to_string(t.endWithoutLastLine))
        << ",\"runIntoNext\":" << t.firstLinesInside << ",\"beginLate\":" << p.beginLate << ",\"beginInText\":" << p.beginInText
        << ",\"linesLeftOut\":" << p.leftOut.lines << ",\"firstLines\":[";
    for (size_t k = 0; k < t.firstLines.size(); ++k) out << (k ? "," : "") << jsonString(shownLine(t.firstLines[k]));
    out << "],\"sampled\":" << (s.sampled ? "true" : "false");
    if (i == 0) out << ",\"why\":" << jsonString(s.whyFirst);
    out << "}\n";
  }
}

int runSuggest(const ScanOptions& o, std::ostream& out, std::ostream& err, const ScanTerminal& terminal) {
  if (o.output == ScanOutput::count || o.output == ScanOutput::countJson) {
    err << "mailsift-scan: --suggest gives no counts; --json alone writes its proposals for scripts\n";
    return 2;
  }
  // Checked for all names before the first capture is read, so a "-" late in the list cannot leave
  // half the output written.
  for (const std::string& path : o.files)
    if (path == kStandardInputName) {
      err << "mailsift-scan: --suggest reads a capture more than once: name a file, not -\n";
      return 2;
    }
  int status = 0;
  bool wroteAny = false;
  for (const std::string& path : o.files) {
    FormatSuggestions s;
    try {
      s = suggestFormats(path, encodingForFile(o.settings.textEncoding, path), 3, {}, o.settings.codePage);
    } catch (const DosError& e) {
      err << "mailsift-scan: " << printableName(path) << ": cannot read: " << printableName(e.what()) << "\n";
      status = 1;
      continue;
    }
    if (s.proposals.empty()) {
      err << "mailsift-scan: " << printableName(path)
          << ": no format found: no line start recurs the way the first lines of messages do\n";
      status = 1;
      continue;
    }
    if (o.output == ScanOutput::json) {
      writeSuggestionsJson(out, path, s);
    } else {
      // Separates captures that had proposals; one that failed earlier causes no blank line.
      if (wroteAny) out << "\n";
      writeSuggestions(out, terminal.stdoutIsTerminal ? printableName(path) : path, s);
    }
    wroteAny = true;
    // Flushing first brings a failed write to light here, and the run ends with 1 instead of
    // reading further captures for nothing.
    out.flush();
    if (!out) return 1;
  }
  return status;
}

}  // namespace ms
