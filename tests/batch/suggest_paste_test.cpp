// The first proposal of --suggest pasted as it is into a configuration: with no
// option on the command line it reads the messages the proposal claims, where they
// begin, for captures of every family the project writes and of board styles of its
// own here, with CR LF and with LF line ends.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "batch/format_trial.h"
#include "batch/scan_cli.h"
#include "batch/scan_cli_run.h"
#include "batch/suggest_format.h"
#include "scan/text_decoding.h"
#include "support/scratch_dir.h"

namespace ms {
namespace {

const std::string kExamples = std::string(MAILSIFT_SOURCE_DIR) + "/examples/";

std::string withCrLf(const std::string& s) {
  std::string out;
  for (char c : s) out += c == '\n' ? std::string("\r\n") : std::string(1, c);
  return out;
}

std::string joined(const std::vector<std::string>& lines) {
  std::string out;
  for (const std::string& line : lines) out += line + "\n";
  return out;
}

const char* const kBody[] = {"Anyone have the new dialups for the area?", "Thanks for the tip last week.",
                             "I tried it twice and it hung up on me.", "Call me on the weekend.",
                             "See the file section, [J] on the main menu.", "It worked on the second try."};

void addBody(std::vector<std::string>& out, int n) {
  for (int k = 0; k < 2 + n % 5; ++k) out.push_back(kBody[(n + k) % 6]);
}

// Messages that end with the board's read prompt, its key echoed on a line of its own,
// and an area banner where a new area begins.
std::string promptBoard() {
  std::vector<std::string> out = {"Phreakers Switchbox - 300/1200 baud", ""};
  for (int n = 1; n <= 40; ++n) {
    if (n % 15 == 1) out.insert(out.end(), {"< New scan: area " + std::to_string(n / 15 + 1) + " >", ""});
    out.insert(out.end(), {"Msg #" + std::to_string(n) + " of 40", "From: Dr. Who", "To  : All", "Subj: dialups", ""});
    addBody(out, n);
    out.insert(out.end(), {"", "[Phreakers Switchbox] Read:(1-40),[N]ext,[R]eply,[Q]uit? N", "N", ""});
  }
  out.insert(out.end(), {"[Phreakers Switchbox] End of messages. Goodbye!", "NO CARRIER"});
  return joined(out);
}

// Areas named on the first header line, "[A] Data Msg # - 2690"; nothing ends a message.
std::string areaBoard() {
  const char* const areas[] = {"[0] General Mail", "[4] Phone Phreaking", "[A] Data Encryption", "[X] Warez"};
  std::vector<std::string> out;
  for (int n = 1; n <= 26; ++n) {
    out.push_back(std::string(areas[n * 4 / 27]) + " Msg # - " + std::to_string(2660 + n));
    out.insert(out.end(), {"To      : ALL", "From    : PHANTASM", "Subject : uploads", "Time    : 6:06:57 PM  09/08/1995"});
    addBody(out, n);
    out.push_back("");
  }
  return joined(out);
}

// The header's first line numbers the message; a prompt three empty lines below the
// text ends it, and what was typed at it follows on the same line.
std::string selectBoard() {
  std::vector<std::string> out = {"exec inn.seq a", ""};
  for (int n = 48; n <= 64; ++n) {
    out.insert(out.end(), {"Message #" + std::to_string(n) + " of 64", "Subject: Misc. Systems   ",
                           ">From :   Crusader {Level 50}  ", "To:      ALL  ", "Time:    1/12/88 at 2:17 pm", ""});
    addBody(out, n);
    out.insert(out.end(), {"", "              - Crusader", "", "", "",
                           std::string("Select {E}nter {R}eply {A}gain {S} Skip Area {Q}uit: ") + (n % 5 ? "" : "/x"), ""});
  }
  out.insert(out.end(), {"Post now? ", "", "Checking area: {cell}:{Cellular Phreaking}"});
  return joined(out);
}

// Echomail: the area on the header's first line, no empty line below the header, the
// origin line and the net's SEEN-BY line last.
std::string echoBoard() {
  std::vector<std::string> out;
  for (int n = 1; n <= 30; ++n) {
    out.insert(out.end(), {std::string("Area: ") + (n <= 15 ? "NET_DEV" : "MODEM_TALK"),
                           " Msg#: " + std::to_string(100 + n) + "                     Date: 04-12-92  11:22",
                           " From: Ann Ward                     Read: Yes", "   To: All", " Subj: dialups",
                           std::string(70, '-')});
    addBody(out, n);
    out.insert(out.end(), {"--- Blue Wave v2.12", " * Origin: The Keep (1:234/5)", "SEEN-BY: 234/5 6 7 100/1", ""});
  }
  return joined(out);
}

// Read nonstop, a rule as long as the line above each header; text lines in the
// messages that begin with a dash too.
std::string ruledBoard() {
  std::vector<std::string> out = {"Reading messages nonstop", ""};
  for (int n = 1; n <= 25; ++n) {
    out.insert(out.end(), {std::string(79, '-'), '#' + std::to_string(4500 + n) + "  From: Dell Harrow  To: All",
                           "Subj: swap   Date: 03/12/90", ""});
    addBody(out, n);
    out.insert(out.end(), {"", n % 2 ? "- Dell" : "Dell (SysOp)", ""});
  }
  return joined(out);
}

// The read prompt right above the next header, no empty line between.
std::string promptAboveHeaderBoard() {
  std::vector<std::string> out = {"Login: guest", ""};
  for (int n = 1; n <= 30; ++n) {
    out.insert(out.end(), {"Msg " + std::to_string(n) + "/30  From: Ruth Okafor  To: All", "Subj: meeting", ""});
    addBody(out, n);
    out.push_back("Read:(1-30),[N]ext,[R]eply,[Q]uit? N");
  }
  out.push_back("Goodbye.");
  return joined(out);
}

// HEADERS.CAP with an area banner before its sixteenth message.
std::string headersWithBanner() {
  std::string bytes = bytesOf(kExamples + "formats/HEADERS.CAP");
  size_t at = 0;
  for (int i = 0; i < 16; ++i) at = bytes.find("From    :", at + 1);
  return bytes.insert(at, "< New scan: area 5 (Swap Shop) >\r\n\r\n");
}

// The "start" of each message of `--json -a`.
std::vector<int64_t> startsIn(const std::string& json) {
  std::vector<int64_t> starts;
  for (size_t at = json.find("\"start\":"); at != std::string::npos; at = json.find("\"start\":", at + 1))
    starts.push_back(std::stoll(json.substr(at + 8)));
  return starts;
}

// Pasted into a configuration, the first proposal reads with no option what it claims,
// and --check finds nothing wrong with it.
FormatProposal expectPastedFirstProposalReads(const testing::ScratchDir& dir, const std::string& capture,
                                              int64_t messages) {
  SCOPED_TRACE(capture);
  const TextEncoding encoding = encodingForFile(TextEncoding::detect, capture);
  const FormatSuggestions s = suggestFormats(capture, encoding);
  if (s.proposals.empty()) {
    ADD_FAILURE() << "no proposal";
    return {};
  }
  const FormatProposal& first = s.proposals.front();
  EXPECT_EQ(first.trial.messages, messages);
  const Profile& b = first.block;
  const std::string dat = dir.write("PASTED.DAT", b.extensions + "\r\n" + b.firstLineMarker + "\r\n" + b.reservedLine +
                                                      "\r\n" + b.lastLineMarker + "\r\n~~\r\nNobody\r\n");
  const CliRun run = runCli({"-c", dat, "--json", "-a", capture});
  EXPECT_EQ(run.status, 0) << run.err;
  const FormatTrial claimed = tryFormat(capture, b, first.noEcho, encoding, true);
  EXPECT_EQ(claimed.messages, messages);
  EXPECT_EQ(startsIn(run.out), claimed.starts);
  const CliRun count = runCli({"-c", dat, "--count", capture});
  EXPECT_NE(count.out.find(": " + std::to_string(messages) + " messages processed"), std::string::npos) << count.out;
  const CliRun check = runCli({"-c", dat, "--check", capture});
  EXPECT_EQ(check.status, 0) << check.out << check.err;
  return first;
}

TEST(SuggestPasted, TheFirstProposalReadsEveryFamilyAsClaimedWithCrLfAndLf) {
  testing::ScratchDir dir("suggest");
  struct Capture {
    std::string name, bytes;
    int64_t messages;
  };
  const std::vector<Capture> captures = {
      {"ORIGIN.MSG", bytesOf(kExamples + "formats/ORIGIN.MSG"), 36},
      {"HEADERS.CAP", bytesOf(kExamples + "formats/HEADERS.CAP"), 30},
      {"SEPARATOR.BBS", bytesOf(kExamples + "formats/SEPARATOR.BBS"), 28},
      {"TELNET.LOG", bytesOf(kExamples + "formats/TELNET.LOG"), 24},
      {"DEC14.MSG", bytesOf(kExamples + "DEC14.MSG"), 36},
      {"LINUXBOX.CAP", bytesOf(kExamples + "LINUXBOX.CAP"), 40},
      {"NIGHTOWL.BBS", bytesOf(kExamples + "NIGHTOWL.BBS"), 28},
      {"SYSOPS.MSG", bytesOf(kExamples + "SYSOPS.MSG"), 240},
      {"SWAPMEET.CAP", bytesOf(kExamples + "SWAPMEET.CAP"), 30},
      {"GERMAN.MSG", bytesOf(kExamples + "languages/GERMAN.MSG"), 4},
      {"BANNER.CAP", headersWithBanner(), 30},
      {"PROMPT.CAP", promptBoard(), 40},
      {"AREAS.CAP", areaBoard(), 26},
      {"SELECT.CAP", selectBoard(), 17},
      {"ECHO.MSG", echoBoard(), 30},
      {"RULED.TXT", ruledBoard(), 25},
      {"READ.CAP", promptAboveHeaderBoard(), 30},
  };
  for (const Capture& c : captures)
    for (const bool lf : {false, true})
      expectPastedFirstProposalReads(dir, dir.write((lf ? "LF" : "CRLF") + c.name, lf ? withLf(c.bytes) : withCrLf(withLf(c.bytes))),
                                     c.messages);
}

// Where a block needs no option it comes first; where only NoEcho splits, line 3 says so.
TEST(SuggestPasted, ABlockThatNeedsNoOptionComesFirstAndNoEchoIsWrittenOnLine3) {
  testing::ScratchDir dir("suggest");
  struct Case {
    std::string name, bytes, first, options, lastBegins;
  };
  for (const Case& c : {
           Case{"BANNER.CAP", headersWithBanner(), "From    :", "", "[R]eply, [N]ext, [A]gain,"},
           Case{"PROMPT.CAP", promptBoard(), "Msg #", "", "[Phreakers Switchbox]"},
           Case{"SELECT.CAP", selectBoard(), "Message #", "", "Select {E}nter"},
           Case{"AREAS.CAP", areaBoard(), "[", "NoEcho", "["},
           Case{"ECHO.MSG", echoBoard(), "Area:", "", "SEEN-BY:"},
           Case{"RULED.TXT", ruledBoard(), std::string(30, '-'), "NoEcho", std::string(30, '-')},
           Case{"READ.CAP", promptAboveHeaderBoard(), "Msg", "", "Read:"},
           Case{"TELNET.LOG", bytesOf(kExamples + "formats/TELNET.LOG"), "Msg", "NoEcho", "Msg"},
       }) {
    const std::string path = dir.write(c.name, c.bytes);
    const FormatSuggestions s = suggestFormats(path, encodingForFile(TextEncoding::detect, path));
    ASSERT_FALSE(s.proposals.empty()) << c.name;
    const Profile& b = s.proposals.front().block;
    EXPECT_EQ(b.firstLineMarker, c.first) << c.name;
    EXPECT_EQ(b.reservedLine, c.options) << c.name;
    EXPECT_EQ(b.lastLineMarker.compare(0, c.lastBegins.size(), c.lastBegins), 0) << c.name << ": " << b.lastLineMarker;
    EXPECT_EQ(s.proposals.front().beginLate, 0) << c.name;
  }
}

TEST(SuggestPasted, Line3NamesTheCharacterSetOfACaptureNotInCodePage437) {
  EXPECT_EQ(optionsLine(false, TextEncoding::cp437, nullptr), "");
  EXPECT_EQ(optionsLine(true, TextEncoding::cp437, nullptr), "NoEcho");
  EXPECT_EQ(optionsLine(false, TextEncoding::utf8, nullptr), "utf-8");
  EXPECT_EQ(optionsLine(true, TextEncoding::latin1, nullptr), "NoEcho latin-1");
  testing::ScratchDir dir("suggest");
  // TELNET.LOG with a UTF-8 name in it: read as UTF-8, and pasted read so again.
  std::string bytes = bytesOf(kExamples + "formats/TELNET.LOG");
  bytes.insert(bytes.find("Msg 2 of"), "Gr\xC3\xBC\xC3\x9F" "e an J\xC3\xBCrgen\n");
  const std::string path = dir.write("UTF8.LOG", bytes);
  ASSERT_EQ(encodingForFile(TextEncoding::detect, path), TextEncoding::utf8);
  const FormatProposal first = expectPastedFirstProposalReads(dir, path, 24);
  EXPECT_EQ(first.block.reservedLine, "NoEcho utf-8");
  // A code page cannot be told by its bytes: named for --suggest, it is named on line 3.
  const CliRun russian = runCli({"--suggest", "--encoding", "cp866", kExamples + "languages/RUSSIAN.866"});
  EXPECT_NE(russian.out.find("\n866\nMsg #\ncp866\n * Origin:\n"), std::string::npos) << russian.out;
}

}  // namespace
}  // namespace ms
