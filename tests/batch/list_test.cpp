// mailsift-scan --list: the same messages as --json, numbered as the pass counts them,
// and fields that neither break the tab-separated form nor act on a terminal; --in,
// which counts names only in the fields --list reads.

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "batch/scan_cli.h"
#include "platform/utf8.h"
#include "scan_cli_run.h"
#include "support/scratch_dir.h"

namespace ms {
namespace {

// Runs the scanner in-process on the example captures and on small ones written to a scratch
// directory, then checks the text and status it returns. Several tests hold one output form
// against another for the same capture, so the expected listing need not be stored. Output is cut
// by linesOf, then by fieldsOf for tab-separated rows, or searched by numberIn and hitsIn for JSON
// lines. runCli stands for output that is no terminal, runOnTerminal for a screen, where width and
// color matter. The tests share only constant data, so they can run in any order.
const std::string kExamples = std::string(MAILSIFT_SOURCE_DIR) + "/examples/";

// The newline that ends the text adds no empty last line, so the size is the number of lines
// written; empty text gives none.
std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Keeps empty fields, also at the end: n tabs give n + 1 fields, and an empty line gives one. The
// field counts checked below rest on this.
std::vector<std::string> fieldsOf(const std::string& line) {
  std::vector<std::string> fields;
  size_t at = 0;
  for (size_t tab; (tab = line.find('\t', at)) != std::string::npos; at = tab + 1) fields.push_back(line.substr(at, tab - at));
  fields.push_back(line.substr(at));
  return fields;
}

// The number after "key": in a JSON line.
long long numberIn(const std::string& line, const std::string& key) {
  // The 3 covers the two quotes and the colon: for start, 5 + 3 skips the eight characters up to
  // the value. The first match counts, and stoll stops at the comma after the number. A missing
  // key gives -1, but a value that is no number makes stoll throw.
  const size_t at = line.find("\"" + key + "\":");
  return at == std::string::npos ? -1 : std::stoll(line.substr(at + key.size() + 3));
}

// Counts the seams between the inner arrays: [[1,2],[3,4]] has one "],[" and so two hits. No seam
// can mean one hit or none, hence the separate look for an empty list. This holds only while
// nothing else in the line contains "],[".
size_t hitsIn(const std::string& jsonLine) {
  size_t n = 0;
  for (size_t at = 0; (at = jsonLine.find("],[", at)) != std::string::npos; ++at) ++n;
  return jsonLine.find("\"hits\":[]") != std::string::npos ? 0 : n + 1;
}

// Being a terminal and showing color are set apart, so a test can ask for the screen layout
// without any marks in it.
CliRun runOnTerminal(const std::vector<std::string>& args, bool colors, int columns = 80) {
  ScanTerminal terminal;
  terminal.stdoutIsTerminal = true;
  terminal.columns = columns;
  terminal.colors.terminalShowsColor = colors;
  return runCli(args, terminal);
}

struct Captures {
  std::string config;
  std::vector<std::string> files;
};

// The examples and the generated capture families, each with its configuration.
const std::vector<Captures>& everyCapture() {
  // Built once, at the first call. ManyJobsWriteWhatOneDoes takes the first entry by its index, so
  // the order matters.
  static const std::vector<Captures> all = {
      {kExamples + "MAILSIFT.DAT",
       {kExamples + "DEC14.MSG", kExamples + "GARDEN.TXT", kExamples + "NIGHTOWL.BBS", kExamples + "SWAPMEET.CAP",
        kExamples + "SYSOPS.MSG", kExamples + "LINUXBOX.CAP"}},
      {kExamples + "formats/MAILSIFT.DAT",
       {kExamples + "formats/ORIGIN.MSG", kExamples + "formats/HEADERS.CAP", kExamples + "formats/SEPARATOR.BBS",
        kExamples + "formats/TELNET.LOG"}},
  };
  return all;
}

TEST(ScanList, GivesTheMessagesOfJsonNumberedAsThePassCountsThem) {
  for (const Captures& c : everyCapture()) {
    // With --all the numbers must run without a gap; with the other option they need only rise,
    // since messages may be left out.
    for (const char* all : {"--all", "--noecho=off"}) {
      for (const std::string& file : c.files) {
        const CliRun json = runCli({"-c", c.config, "--json", all, file});
        const CliRun list = runCli({"-c", c.config, "--list", "--json", all, file});
        const CliRun tabs = runCli({"-c", c.config, "--list", all, file});
        const CliRun counts = runCli({"-c", c.config, "--count", "--json", all, file});
        ASSERT_EQ(list.status, 0) << list.err;
        const std::vector<std::string> units = linesOf(json.out), listed = linesOf(list.out), rows = linesOf(tabs.out);
        // These two must stop the test: the loop below indexes all three vectors by the size of
        // units.
        ASSERT_EQ(listed.size(), units.size()) << file << " " << all;
        ASSERT_EQ(rows.size(), units.size()) << file << " " << all;
        const bool every = std::string(all) == "--all";
        if (every) {
          EXPECT_GT(units.size(), 3u) << file;
        }
        // Starting at 0 makes the first number at least 1. The strict comparison below also
        // catches a number given twice and a missing key, which reads as -1.
        long long last = 0;
        for (size_t i = 0; i < units.size(); ++i) {
          EXPECT_EQ(numberIn(listed[i], "start"), numberIn(units[i], "start")) << file << " " << i;
          EXPECT_EQ(numberIn(listed[i], "firstLineByte"), numberIn(units[i], "firstLineByte")) << file << " " << i;
          EXPECT_EQ(numberIn(listed[i], "lines"), numberIn(units[i], "lines")) << file << " " << i;
          EXPECT_EQ(numberIn(listed[i], "hits"), (long long)hitsIn(units[i])) << file << " " << i;
          const long long number = numberIn(listed[i], "number");
          EXPECT_GT(number, last) << file << " " << i;
          // With every message listed, the numbers are 1, 2, 3 ...
          if (every) {
            EXPECT_EQ(number, (long long)i + 1) << file;
          }
          last = number;
          const std::vector<std::string> f = fieldsOf(rows[i]);
          // The nine are file, number, start, date, lines, hits, from, to and subject; the indexes
          // below rely on that order.
          ASSERT_EQ(f.size(), 9u) << rows[i];
          EXPECT_EQ(f[0], file);
          EXPECT_EQ(f[1], std::to_string(number));
          EXPECT_EQ(f[2], std::to_string(numberIn(units[i], "start")));
          EXPECT_EQ(f[4], std::to_string(numberIn(units[i], "lines")));
        }
        // Messages left out after the last one listed still count as processed, so the last number
        // may fall short of the total. It must reach it when every message is listed.
        EXPECT_LE(last, numberIn(counts.out, "messagesProcessed")) << file;
        if (every) {
          EXPECT_EQ(last, numberIn(counts.out, "messagesProcessed")) << file;
        }
      }
    }
  }
}

TEST(ScanList, ReadsTheHeaderLinesAndLeavesEmptyWhatACaptureDoesNotGive) {
  const CliRun run = runCli({"-c", kExamples + "MAILSIFT.DAT", "--list", "-a", kExamples + "DEC14.MSG"});
  ASSERT_EQ(run.status, 0) << run.err;
  const std::vector<std::string> rows = linesOf(run.out);
  ASSERT_FALSE(rows.empty());
  EXPECT_EQ(rows[0], kExamples + "DEC14.MSG\t1\t1\t1989-12-01 17:45:00\t20\t1\tImogen Pratt\tOttis Crane\tFile area");
  // Nothing in a capture of lines read nonstop names its writer.
  const CliRun telnet = runCli({"-c", kExamples + "formats/MAILSIFT.DAT", "--list", "--json", "-a",
                                kExamples + "formats/TELNET.LOG"});
  ASSERT_EQ(telnet.status, 0) << telnet.err;
  // The pattern ends at the opening quote, so it also matches an empty date: the key must be there
  // as a string even where no date was found.
  for (const std::string& line : linesOf(telnet.out)) EXPECT_NE(line.find("\"date\":\""), std::string::npos) << line;
}

// Tabs, control bytes, a wide character and a character no terminal draws in the
// header lines: one field each still, no control byte out, the columns in line.
TEST(ScanList, AFieldNeverBreaksTheTabsNorActsOnATerminal) {
  testing::ScratchDir dir("list");
  const std::string config = dir.write("MAILSIFT.DAT", "MSG\r\nMsg #\r\n\r\n * Origin:\r\n~~\r\nMarla\r\n");
  // The first header holds a tab, a clear-screen sequence, a bell and a sequence that sets the
  // window title. The second To begins with a combining accent; its literal is split because the
  // hex escape would otherwise take in the letters "acc".
  const std::string capture = dir.write(
      "T.MSG",
      "Msg #1  Date: 05 Dec 91 14:22:10\r\nFrom: Marla\tQuince\x1b[2J\r\nTo: \xE6\xBC\xA2\xE5\xAD\x97 Li\r\n"
      "Subj: bell\x07 and\x1b]0;title\x07\r\n\r\nfor Marla\r\n * Origin: here\r\n"
      "Msg #2\r\nFrom: Marla Quince\r\nTo: \xCC\x81" "accent\r\nSubj: plain\r\n\r\nhi\r\n * Origin: there\r\n");
  // The same bytes make different text: E6 BC A2 is one wide character in UTF-8 but three
  // characters in code page 437.
  for (const char* encoding : {"utf-8", "cp437"}) {
    const CliRun tabs = runCli({"-c", config, "--list", "--encoding", encoding, "--color=always", capture});
    ASSERT_EQ(tabs.status, 0) << tabs.err;
    const std::vector<std::string> rows = linesOf(tabs.out);
    ASSERT_EQ(rows.size(), 2u) << tabs.out;
    for (const std::string& row : rows) {
      EXPECT_EQ(fieldsOf(row).size(), 9u) << row;
      for (size_t i = 0; i < row.size(); ++i) {
        // Unsigned, because a plain char may be negative from 0x80 up, and every UTF-8 byte there
        // would then fail the test against 0x20.
        const auto b = uint8_t(row[i]);
        // Only the marks of the hits, which --color=always asks for.
        const bool mark = row.compare(i, 3, "\x1b[0") == 0 || row.compare(i, 3, "\x1b[m") == 0 ||
                          row.compare(i, 3, "\x1b[K") == 0;
        // An escape byte passes only as the start of a mark, such as the one that begins 01;31m.
        // The capture's own clear-screen, which goes on with 2J, matches none of the three and
        // would fail.
        EXPECT_TRUE(b >= 0x20 || b == '\t' || mark) << encoding << " byte " << int(b) << " in " << row;
      }
    }
    const CliRun screen = runOnTerminal({"-c", config, "--list", "--encoding", encoding, capture}, false);
    ASSERT_EQ(screen.status, 0) << screen.err;
    const std::vector<std::string> shown = linesOf(screen.out);
    // The heading and one row for each of the two messages.
    ASSERT_EQ(shown.size(), 3u) << screen.out;
    EXPECT_EQ(shown[0].substr(0, 4), "FILE");
    // SUBJECT is the last heading, so its column is the length of the line less 7: a heading line
    // of 60 characters puts it at 53.
    const size_t subject = utf8Characters(shown[0]).size() - std::string("SUBJECT").size();
    for (const std::string& row : shown) {
      const std::u32string characters = utf8Characters(row);
      EXPECT_LT(characters.size(), 80u) << row;
      // Looks at decoded characters, not bytes: 0x80 to 0x9F are control characters as code
      // points, but ordinary continuation bytes inside UTF-8.
      for (const char32_t c : characters) EXPECT_TRUE(c >= 0x20 && c != 0x7F && !(c >= 0x80 && c < 0xA0)) << row;
      ASSERT_GT(characters.size(), subject) << row;
      // A blank just before the column and text right at it show that the fields to the left were
      // padded or cut to the same width in each row.
      EXPECT_EQ(characters[subject - 1], U' ') << row;
      EXPECT_NE(characters[subject], U' ') << row;
    }
  }
}

TEST(ScanList, MarksHitsInTheFieldsAsColorSays) {
  const std::vector<std::string> args = {"-c", kExamples + "MAILSIFT.DAT", "--list", kExamples + "DEC14.MSG"};
  // Bold red and erase to the end of the line, the name, then reset and erase again.
  const std::string marked = "\x1b[01;31m\x1b[KImogen Pratt\x1b[m\x1b[K";
  EXPECT_NE(runOnTerminal(args, true, 132).out.find(marked), std::string::npos);
  // Cut short to fit 80 columns, the mark ends where the name is cut.
  const std::string cut = runOnTerminal(args, true).out;
  EXPECT_NE(cut.find("\x1b[01;31m\x1b[KImogen"), std::string::npos) << cut;
  // The reset comes before the ellipsis, so the ellipsis itself is not colored.
  EXPECT_NE(cut.find("\x1b[m\x1b[K\u2026"), std::string::npos) << cut;
  EXPECT_EQ(runOnTerminal(args, false).out.find('\x1b'), std::string::npos);
  std::vector<std::string> never = args;
  never.push_back("--color=never");
  EXPECT_EQ(runOnTerminal(never, true).out.find('\x1b'), std::string::npos);
  std::vector<std::string> always = args;
  always.push_back("--color=always");
  EXPECT_NE(runCli(always).out.find(marked), std::string::npos);
  // JSON carries no marks, even when color is asked for outright.
  always.push_back("--json");
  EXPECT_EQ(runCli(always).out.find('\x1b'), std::string::npos);
}

TEST(ScanList, ManyJobsWriteWhatOneDoes) {
  std::vector<std::string> args = {"-c", kExamples + "MAILSIFT.DAT", "--list", "-a", "-j", "1"};
  for (const std::string& f : everyCapture()[0].files) args.push_back(f);
  const CliRun one = runCli(args);
  // Index 5 is the value after -j; the files were appended behind it, so it has not moved.
  args[5] = "8";
  const CliRun eight = runCli(args);
  EXPECT_EQ(one.status, 0);
  EXPECT_GT(linesOf(one.out).size(), 40u);
  EXPECT_EQ(one.out, eight.out);
}

// --in: a name counts only in the fields chosen, by the header lines --list reads; two
// labels on one line are two fields.
TEST(ScanIn, ANameCountsOnlyInTheFieldsChosen) {
  testing::ScratchDir dir("in");
  const std::string config = dir.write("MAILSIFT.DAT", "MSG\r\nMsg #\r\n\r\n * Origin:\r\n~~\r\nAnn Ward\r\nBo Lind\r\n");
  const std::string capture = dir.write(
      "T.MSG",
      "Msg #1\r\nFrom: Ann Ward\r\nTo: All\r\nSubj: hello\r\n\r\nnothing\r\n * Origin: a\r\n"
      "Msg #2\r\nFrom: Cy\r\nTo: Bo Lind\r\nSubj: hi\r\n\r\nnothing\r\n * Origin: b\r\n"
      "Msg #3\r\nFrom: Cy\r\nTo: All\r\nSubj: about Ann Ward\r\n\r\nnothing\r\n * Origin: c\r\n"
      "Msg #4\r\nFrom: Cy\r\nTo: All\r\nSubj: x\r\n\r\nAnn Ward and Bo Lind\r\n * Origin: d\r\n"
      "Msg #5\r\nFrom: Ann Ward  To: Bo Lind\r\nSubj: Ann Ward\r\n\r\nBo Lind\r\n * Origin: e\r\n");
  // Numbers stay those of the pass though messages drop out: with "from" only messages 1 and 5 are
  // listed, and 5 is not renumbered to 2. Message 5 has one name in each of the four fields, hence
  // 5:4 without --in and 5:2 for "from,to".
  const struct {
    const char* in;
    const char* listed;  // number:hits of each message listed
  } cases[] = {
      {nullptr, "1:1 2:1 3:1 4:2 5:4"},
      {"from", "1:1 5:1"},
      {"to", "2:1 5:1"},
      {"subject", "3:1 5:1"},
      {"body", "4:2 5:1"},
      {"from,to", "1:1 2:1 5:2"},
      {"body,subject,to,from", "1:1 2:1 3:1 4:2 5:4"},
  };
  for (const auto& c : cases) {
    std::vector<std::string> args = {"-c", config, "--list", "--json", capture};
    // Put in front, so that places counted from the end stay the same for the replacement of
    // --list below.
    if (c.in) args.insert(args.begin(), {"--in", c.in});
    const CliRun run = runCli(args);
    ASSERT_EQ(run.status, 0) << run.err;
    std::string listed;
    long long hits = 0;
    for (const std::string& line : linesOf(run.out)) {
      // Appended piece by piece: GCC 12 warns falsely of "literal" + std::string&& at -O3.
      if (!listed.empty()) listed += ' ';
      listed += std::to_string(numberIn(line, "number"));
      listed += ':';
      listed += std::to_string(numberIn(line, "hits"));
      hits += numberIn(line, "hits");
    }
    EXPECT_EQ(listed, c.listed) << (c.in ? c.in : "all");
    // Third from the end is --list, with or without --in: index 2 of 5 or 4 of 7. The total must
    // equal the hits listed, 1 + 1 + 1 + 2 + 4 = 9 when no field is chosen.
    args[args.size() - 3] = "--count";
    EXPECT_EQ(numberIn(runCli(args).out, "namesFound"), hits) << (c.in ? c.in : "all");
  }
  // A field name that is not known is refused with status 2; the capture exists, so a missing file
  // is not the cause.
  EXPECT_EQ(runCli({"--in", "sender", capture}).status, 2);
}

// The hits of the four fields add up to all of them, in every capture; a hit in From
// is one in a message whose header lines give a From.
TEST(ScanIn, TheFourFieldsShareTheHitsOfEveryCapture) {
  long long inFrom = 0;
  for (const Captures& c : everyCapture()) {
    for (const std::string& file : c.files) {
      const auto names = [&](const char* in) {
        std::vector<std::string> args = {"-c", c.config, "--count", "--json", "--no-upper-case-check", file};
        if (in) args.insert(args.begin(), {"--in", in});
        return numberIn(runCli(args).out, "namesFound");
      };
      const long long all = names(nullptr);
      // A hit counted in two fields would make the sum too great, and one that falls in no field
      // too small.
      EXPECT_EQ(names("from") + names("to") + names("subject") + names("body"), all) << file;
      inFrom += names("from");
      for (const std::string& line : linesOf(runCli({"-c", c.config, "--list", "--json", "--in", "from", file}).out))
        EXPECT_EQ(line.find("\"from\":\"\""), std::string::npos) << line;
    }
  }
  // Without this, the sums would still agree if no hit were ever put down to From.
  EXPECT_GT(inFrom, 10);
}

TEST(ScanList, GoesWithNeitherCountsNorMboxNorCheck) {
  for (const char* other : {"--count", "--mbox", "--check", "--suggest"}) {
    const CliRun run = runCli({"--list", other, "A.MSG"});
    EXPECT_EQ(run.status, 2) << other;
    // The message is checked too, since status 2 alone would not tell this refusal from another;
    // A.MSG is only a name here, and the test writes no such file.
    EXPECT_NE(run.err.find("--list goes with neither"), std::string::npos) << run.err;
  }
}

}  // namespace
}  // namespace ms
