/*
 * These tests check that the proposer finds a capture's message format by itself, both through
 * direct calls and through the command line. A table pairs captures with a block known to read
 * them and the number of messages they hold. A shared helper asks for proposals, then runs the
 * first one and the known block over the same capture and compares where messages start. Other
 * tests vary line ends, character set and size, feed in text that has no messages, and pin the
 * printed output. The last ones exercise the two lower steps alone: ranking first-line candidates
 * and cutting a line into possible markers.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "batch/format_candidates.h"
#include "batch/format_trial.h"
#include "batch/scan_cli.h"
#include "batch/scan_cli_run.h"
#include "batch/suggest_format.h"
#include "config/configuration.h"
#include "platform/cp437.h"
#include "scan/text_decoding.h"
#include "support/scratch_dir.h"

namespace ms {
namespace {

const std::string kExamples = std::string(MAILSIFT_SOURCE_DIR) + "/examples/";
const std::string kFormats = kExamples + "formats/";

// A block file: its four lines, CR LF or LF.
Profile blockIn(const std::string& path) {
  // Lines are taken in file order: extensions, first-line marker, options, last-line marker. A
  // line the file lacks stays empty, which reads the same as a blank options line.
  std::istringstream in(bytesOf(path));
  std::string lines[4];
  for (std::string& line : lines) {
    std::getline(in, line);
    // getline stops at LF and keeps the CR of a CR LF file. Left in place, it would become part of
    // the marker and no longer equal the text expected.
    if (!line.empty() && line.back() == '\r') line.pop_back();
  }
  return {lines[0], lines[1], lines[2], lines[3]};
}

// One capture with the answer expected for it. The block serves as the reference for where
// messages start, so it need not be worded like the proposal, which may use another marker that
// splits at the same places.
struct Family {
  std::string capture;
  Profile block;  // the one that reads it
  bool noEcho;
  int64_t messages;  // as many as were written
};

// The order matters to callers: the line-end test takes entry 1 as HEADERS.CAP, so new captures
// belong at the end.
std::vector<Family> families() {
  Configuration examples;
  // The name has to be set before reading, since the profiles indexed below come from that file.
  // They go by position: DEC14.MSG and SYSOPS.MSG share profile 0, so reordering the blocks in
  // MAILSIFT.DAT breaks this table.
  examples.configFileName = kExamples + "MAILSIFT.DAT";
  readConfiguration(examples);
  return {
      {kFormats + "ORIGIN.MSG", blockIn(kFormats + "ORIGIN.fmt"), false, 36},
      {kFormats + "HEADERS.CAP", blockIn(kFormats + "HEADERS.fmt"), false, 30},
      {kFormats + "SEPARATOR.BBS", blockIn(kFormats + "SEPARATOR.fmt"), false, 28},
      {kFormats + "TELNET.LOG", blockIn(kFormats + "TELNET.fmt"), true, 24},
      {kExamples + "DEC14.MSG", examples.profiles[0], false, 36},
      {kExamples + "SYSOPS.MSG", examples.profiles[0], false, 240},
      {kExamples + "LINUXBOX.CAP", examples.profiles[1], false, 40},
      {kExamples + "NIGHTOWL.BBS", examples.profiles[2], false, 28},
  };
}

// The first proposal splits the capture where its own block does, into the messages
// written, and claims just that.
void expectFirstProposalReads(const Family& f, const SampleSize& size = {}) {
  SCOPED_TRACE(f.capture);
  const TextEncoding encoding = encodingForFile(TextEncoding::detect, f.capture);
  const FormatSuggestions s = suggestFormats(f.capture, encoding, 3, size);
  // A failed ASSERT leaves this helper but not the test that called it. It has to precede front(),
  // which needs at least one proposal.
  ASSERT_FALSE(s.proposals.empty());
  const FormatProposal& first = s.proposals.front();
  EXPECT_EQ(first.noEcho, f.noEcho);
  EXPECT_EQ(first.trial.messages, f.messages);
  // The count of messages ending without a last line is checked only when the block relies on one.
  // With NoEcho the JSON output gives null for it.
  if (!first.noEcho) {
    EXPECT_EQ(first.trial.endWithoutLastLine, 0);
  }
  // Both trials use the same encoding, so the starts can be compared one by one. Equal counts
  // alone would not do: two blocks can each find 36 messages and yet begin them at different
  // lines.
  const FormatTrial proposed = tryFormat(f.capture, first.block, first.noEcho, encoding, true);
  const FormatTrial own = tryFormat(f.capture, f.block, f.noEcho, encoding, true);
  EXPECT_EQ(proposed.messages, f.messages);
  EXPECT_EQ(proposed.starts, own.starts);
  EXPECT_FALSE(s.whyFirst.empty());
}

TEST(Suggest, TheFirstProposalSplitsEachFamilyIntoTheMessagesWritten) {
  for (const Family& f : families()) expectFirstProposalReads(f);
}

TEST(Suggest, LineEndsAndCharacterSetsDoNotChangeTheProposal) {
  // HEADERS.CAP is CR LF in code page 437; its LF and UTF-8 forms.
  const std::string original = bytesOf(kFormats + "HEADERS.CAP");
  auto inUtf8 = [](const std::string& s) {
    std::string out;
    // The cast is needed where char is signed: the byte 0x94, ö in code page 437, would be
    // negative there, pass as ASCII and be copied unconverted.
    for (char c : s) out += uint8_t(c) < 0x80 ? std::string(1, c) : cp437ToUtf8(uint8_t(c));
    return out;
  };
  testing::ScratchDir dir("suggest");
  const Family base = families()[1];
  struct Variant {
    std::string name, bytes;
    TextEncoding read;
  };
  for (const Variant& v : {Variant{"CRLF437.CAP", original, TextEncoding::cp437},
                           Variant{"LF437.CAP", withLf(original), TextEncoding::cp437},
                           Variant{"CRLFUTF8.CAP", inUtf8(original), TextEncoding::utf8},
                           Variant{"LFUTF8.CAP", withLf(inUtf8(original)), TextEncoding::utf8}}) {
    // Detection is asserted first, so that a capture taken for the wrong character set is reported
    // as that and not as a bad proposal.
    const std::string path = dir.write(v.name, v.bytes);
    ASSERT_EQ(encodingForFile(TextEncoding::detect, path), v.read) << v.name;
    expectFirstProposalReads({path, base.block, false, base.messages});
    const FormatSuggestions s = suggestFormats(path, v.read);
    EXPECT_EQ(s.proposals.front().block.firstLineMarker, "From    :") << v.name;
    // The trial keeps its first lines in code page 437 whichever encoding was read, so one
    // conversion gives the same name for all four variants.
    EXPECT_EQ(cp437ToUtf8(s.proposals.front().trial.firstLines.front()), "From    : Bj\u00f6rn \u00c5berg") << v.name;
  }
}

TEST(Suggest, ALargeCaptureIsSampledForMarkersAndReadWholeForFigures) {
  testing::ScratchDir dir("suggest");
  std::string many;
  for (int i = 0; i < 40; ++i) many += bytesOf(kFormats + "ORIGIN.MSG");
  const std::string path = dir.write("MANY.MSG", many);
  // The same limits go to the helper below, so the proposal it checks also comes from a sample and
  // not from the whole capture.
  const SampleSize small{64 << 10, 16 << 10, 4};
  const FormatSuggestions s = suggestFormats(path, TextEncoding::cp437, 3, small);
  EXPECT_TRUE(s.sampled);
  EXPECT_LT(s.sampleBytes, int64_t(many.size()) / 4);
  // 40 copies of 36 messages make 1440. The sample is under a quarter of the bytes, so this count
  // can be reached only by reading the whole capture.
  expectFirstProposalReads({path, blockIn(kFormats + "ORIGIN.fmt"), false, 40 * 36}, small);
}

TEST(SuggestCli, TextWithoutRecurringHeadersGetsNoProposal) {
  testing::ScratchDir dir("suggest");
  std::string prose;
  const char* const sentences[] = {"The garden was quiet that spring.", "Nobody had called for weeks.",
                                   "A letter came on Tuesday: the board would close.", "We read it twice."};
  for (int p = 0; p < 40; ++p) {
    // Paragraph p has p % 4 + 1 sentences, starting with sentence p % 4 and wrapping round. For p
    // = 2 these are the third, the fourth and the first, so paragraph lengths and opening lines
    // both vary.
    for (int s = 0; s <= p % 4; ++s) prose += std::string(sentences[(p + s) % 4]) + "\r\n";
    prose += "\r\n";
  }
  // Labels that recur every second line, each line below them alike: a listing, whose
  // entries are too close together to be messages.
  std::string nodes;
  for (int n = 1; n <= 30; ++n)
    nodes += std::string("Node: 1:234/") + std::to_string(n) + "\r\nPhone: 1-555-" + std::to_string(1000 + n) + "\r\n";
  for (const std::string& path : {dir.write("NOTES.TXT", prose), dir.write("NODES.TXT", nodes),
                                  kExamples + "WELCOME.TXT", kExamples + "FILELIST.BBS"}) {
    const CliRun run = runCli({"--suggest", path});
    EXPECT_EQ(run.status, 1) << path;
    EXPECT_EQ(run.out, "") << path;
    EXPECT_NE(run.err.find(": no format found: no line start recurs"), std::string::npos) << run.err;
  }
}

TEST(SuggestCli, WritesBlocksReadyToPasteOrJsonLinesInRankOrder) {
  const CliRun text = runCli({"--suggest", kFormats + "ORIGIN.MSG"});
  ASSERT_EQ(text.status, 0) << text.err;
  const std::string head = kFormats + "ORIGIN.MSG: proposal 1 of ";
  ASSERT_EQ(text.out.compare(0, head.size(), head), 0) << text.out;
  // Skips the heading line. What follows must be the four block lines exactly, the blank options
  // line included, and then figures indented by four spaces.
  const size_t block = text.out.find('\n') + 1;
  const std::string pasted = "MSG\n Msg #:\n\n * Origin:\n    ";
  EXPECT_EQ(text.out.substr(block, pasted.size()), pasted);
  EXPECT_NE(text.out.find("    36 messages, "), std::string::npos);
  EXPECT_NE(text.out.find("0 over 238 lines, 0 end without the last-line marker\n"), std::string::npos);

  const CliRun json = runCli({"--suggest", "--json", kFormats + "ORIGIN.MSG", kFormats + "TELNET.LOG"});
  ASSERT_EQ(json.status, 0) << json.err;
  std::istringstream lines(json.out);
  std::string line;
  std::vector<std::string> all;
  while (std::getline(lines, line)) all.push_back(line);
  // Guards the indexing below: all[1] must exist and be the second proposal for the first file, as
  // the output goes file by file and by rank within each.
  ASSERT_GE(all.size(), 2u);
  EXPECT_EQ(all[0].find("{\"file\":\"" + kFormats +
                        "ORIGIN.MSG\",\"rank\":1,\"block\":[\"MSG\",\" Msg #:\",\"\",\" * "
                        "Origin:\"],\"noEcho\":false,\"messages\":36,"),
            0u)
      << all[0];
  EXPECT_NE(all[0].find("\"why\":"), std::string::npos);
  EXPECT_EQ(all[1].find("{\"file\":\"" + kFormats + "ORIGIN.MSG\",\"rank\":2,"), 0u) << all[1];
  // The number of proposals for ORIGIN.MSG is not fixed, so the first line for TELNET.LOG is
  // searched for, not indexed.
  const auto telnet = std::find_if(all.begin(), all.end(), [](const std::string& l) {
    return l.find("TELNET.LOG\",\"rank\":1,") != std::string::npos;
  });
  ASSERT_NE(telnet, all.end());
  EXPECT_NE(telnet->find("\"block\":[\"LOG\",\"Msg\",\"NoEcho\",\"Msg\"],\"noEcho\":true,\"messages\":24,"),
            std::string::npos);
  EXPECT_NE(telnet->find("\"endWithoutLastLine\":null"), std::string::npos);
}

TEST(SuggestCli, RefusesStandardInputAndCountsAndTellsAFileItCannotRead) {
  EXPECT_EQ(runCli({"--suggest", "--profile", "1", "-"}).status, 2);
  EXPECT_EQ(runCli({"--suggest", "--count", kFormats + "ORIGIN.MSG"}).status, 2);
  // The unreadable file comes first on purpose: the run must report it, still write proposals for
  // the next file, and end with status 1.
  const CliRun missing = runCli({"--suggest", kFormats + "NOSUCH.MSG", kFormats + "ORIGIN.MSG"});
  EXPECT_EQ(missing.status, 1);
  EXPECT_NE(missing.err.find("NOSUCH.MSG: cannot read"), std::string::npos) << missing.err;
  EXPECT_NE(missing.out.find("ORIGIN.MSG: proposal 1 of "), std::string::npos);
}

// The line that begins a header comes first; the lines below it are known to be, also
// where one message lacks it; a prompt right above the header, missing above the
// first, is no part of it.
TEST(FirstLineCandidates, TheTopLineOfAHeaderComesFirstAndTheLinesBelowItAreKnown) {
  SampleLines lines = {"Login: guest", ""};
  for (int n = 1; n <= 12; ++n) {
    // Message 7 lacks its top line, leaving 11 of them. The area changes at message 6, so "[0]"
    // begins 5 lines and "[X]" 6, while "[" begins all 11.
    if (n != 7) lines.push_back('[' + std::string(n < 6 ? "0] General" : "X] Warez") + " Msg # - " + std::to_string(2660 + n));
    const std::string text[] = {"Has anyone got the new dialups?", "Thanks for the upload.", "See you Tuesday."};
    lines.insert(lines.end(), {"To      : ALL", "From    : PHANTASM", text[n % 3], text[(n + 1) % 3],
                               "Read:(1-12),[N]ext? N"});
  }
  const std::vector<FirstLineCandidate> found = firstLineCandidates(lines, 12);
  ASSERT_FALSE(found.empty());
  EXPECT_EQ(found.front().marker, "[");
  EXPECT_EQ(found.front().belowHeaderTop, 0u);
  // Gives -1 for a marker that is not among the candidates, which keeps it apart from 0, the value
  // of a line at the top of a header.
  auto below = [&](const std::string& marker) {
    for (const FirstLineCandidate& c : found)
      if (c.marker == marker) return int(c.belowHeaderTop);
    return -1;
  };
  // "To" follows the top line in 11 of 12 messages, all but message 7. "From" has "To" above it in
  // all 12, so the gap does not lower its count.
  EXPECT_EQ(below("To      : ALL"), 11);
  EXPECT_EQ(below("From    : PHANTASM"), 12);
}

TEST(MarkerForms, AreTheLineStartsAHeaderCouldShare) {
  // The order inside each list is compared too. For "Msg #12 of 40  Date: 12-01-89" the text
  // before the first digit leads, then the text up to the colon, then the first one, two and three
  // words. Empty, blank and one-letter lines give no form.
  const std::vector<std::pair<std::string, std::vector<std::string>>> cases = {
      {"Msg #12 of 40  Date: 12-01-89", {"Msg #", "Msg #12 of 40  Date:", "Msg", "Msg #12", "Msg #12 of"}},
      {" * Origin: Lakeside (1:234/56)", {" * Origin: Lakeside (", " * Origin:", " *", " * Origin: Lakeside"}},
      {"UTIL3.ARC  120541  print spooler", {"UTIL3.ARC", "UTIL3.ARC  120541", "UTIL3.ARC  120541  print"}},
      {"==== Message 3 of 28 ====", {"=", "==== Message", "====", "==== Message 3"}},
      {"[0] General Mail Msg # - 2666", {"[", "[0]", "[0] General", "[0] General Mail"}},
      {"[A] Data Encryption Msg # - 2690", {"[", "[A] Data Encryption Msg # -", "[A]", "[A] Data", "[A] Data Encryption"}},
      {"- Crusader", {"-", "- Crusader"}},
      {"", {}},
      {"x", {}},
      {"   ", {}},
  };
  for (const auto& [line, forms] : cases) EXPECT_EQ(markerForms(line), forms) << line;
}

}  // namespace
}  // namespace ms
