#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "batch/scan_cli_run.h"
#include "batch/hit_colors.h"
#include "batch/scan_cli.h"
#include "scan/scan_fixture.h"
#include "support/listing_dir.h"

namespace ms {
namespace {

// MAILSIFT_SOURCE_DIR has to come from the build as a string, and without a trailing slash,
// because one is added here.
const std::string kExamples = std::string(MAILSIFT_SOURCE_DIR) + "/examples/";
// The default start sets bold red and the end resets all attributes; each is followed by ESC[K,
// which erases to the end of the line. Both halves are compared literally, so changing either
// sequence in the program breaks nearly every expectation below.
const std::string kStart = "\x1b[01;31m\x1b[K", kEnd = "\x1b[m\x1b[K";

std::string marked(const std::string& hit) { return kStart + hit + kEnd; }

using ScanRun = CliRun;

ScanRun scan(std::vector<std::string> args, const ScanTerminal& terminal) { return runCli(std::move(args), terminal); }

// Standard output a terminal or not, in an environment where colour is welcome.
ScanTerminal colourTerminal(bool stdoutIsTerminal, const char* noColor = nullptr, const char* colors = nullptr,
                            const char* term = "xterm-256color") {
  // The helper's parameters are ordered by how often tests vary them, while colorEnvironmentOf
  // takes the TERM value first. All three are plain C strings, so a swap would still compile. A
  // null pointer stands for an unset variable, which differs from an empty string.
  ScanTerminal t;
  t.stdoutIsTerminal = stdoutIsTerminal;
  t.colors = colorEnvironmentOf(term, noColor, colors);
  return t;
}

class ColouredHits : public ::testing::Test {
 protected:
  testing::ListingDir dir;
  std::string config;
  // Runs before each test. The last two entries are the names the tests expect as hits, and the
  // captures open and close with lines that match the "Msg #" and " * Origin:" entries.
  void SetUp() override {
    dir.write("MAILSIFT.DAT", testing::crlf({"MSG", "Msg #", "", " * Origin:", "~~", "Marla Quince", "Tobias"}));
    config = dir.host("MAILSIFT.DAT");
  }
  std::string capture(const std::string& name, const std::vector<std::string>& lines) {
    dir.write(name, testing::crlf(lines));
    return dir.host(name);
  }
};

TEST_F(ColouredHits, EachHitBetweenTheStartAndTheResetInBothTexts) {
  // Hits at the start of a line, in its middle and at its end.
  const std::string a = capture("A.MSG", {"Msg #1", "Tobias and Tobias met Marla Quince", " * Origin: o"});
  const std::string line = marked("Tobias") + " and " + marked("Tobias") + " met " + marked("Marla Quince");
  const ScanTerminal pipe;
  // With no --text option a pipe gets the lines with their CRLF endings, whereas the glyphs text
  // below ends them in a bare LF. The marks must sit inside the line in both, before its ending.
  EXPECT_EQ(scan({"-c", config, "--color=always", a}, pipe).out,
            "Msg #1\r\n" + line + "\r\n * Origin: o\r\n\n\n\n\n\r\n");
  EXPECT_EQ(scan({"-c", config, "--color=always", "--text", "glyphs", a}, pipe).out,
            "Msg #1\n" + line + "\n * Origin: o\n\n");
  // On a terminal by default, in glyphs.
  EXPECT_EQ(scan({"-c", config, a}, colourTerminal(true)).out, "Msg #1\n" + line + "\n * Origin: o\n\n");
}

TEST_F(ColouredHits, AUtf8CaptureKeepsEachCharacterOnItsSideOfTheHit) {
  // Before the hit a wide character and a letter code page 437 has; after it the euro
  // sign and U+263A, which keep what they stood for beside the line as the wide one
  // does: each part must take its own.
  const std::string u = capture("U.MSG", {"Msg #1", "\xE6\xBC\xA2 M\xC3\xBCller Tobias \xE2\x82\xAC \xE2\x98\xBA",
                                          " * Origin: o"});
  const ScanTerminal pipe;
  // Positions are line, column and length, counted from 1 in characters. The wide character, the
  // space, the six letters of the name and another space fill columns 1 to 9, so the hit starts at
  // 10; counting UTF-8 bytes would give 13.
  EXPECT_EQ(scan({"-c", config, "--json", u}, pipe).out.find("\"hits\":[[2,10,6]]") != std::string::npos, true);
  EXPECT_EQ(scan({"-c", config, "--color=always", u}, pipe).out,
            "Msg #1\r\n\xE6\xBC\xA2 M\xC3\xBCller " + marked("Tobias") +
                " \xE2\x82\xAC \xE2\x98\xBA\r\n * Origin: o\r\n\n\n\n\n\r\n");
  // The glyphs text shows the wide character as U+25A0, while the euro sign and U+263A come
  // through unchanged.
  EXPECT_EQ(scan({"-c", config, "--color=always", "--text", "glyphs", u}, pipe).out,
            "Msg #1\n\xE2\x96\xA0 M\xC3\xBCller " + marked("Tobias") + " \xE2\x82\xAC \xE2\x98\xBA\n * Origin: o\n\n");
  // A name of letters beyond ASCII, found after them.
  const std::string j = capture("J.MSG", {"Msg #1", "\xC3\xA4\xC3\xB6 J\xC3\xBCrgen", " * Origin: o"});
  EXPECT_EQ(scan({"-c", config, "--color=always", "--special", "J\xC3\xBCrgen", j}, pipe).out,
            "Msg #1\r\n\xC3\xA4\xC3\xB6 " + marked("J\xC3\xBCrgen") + "\r\n * Origin: o\r\n\n\n\n\n\r\n");
}

TEST_F(ColouredHits, ACodePageCaptureInItsBytesOrAsUtf8) {
  // The same six-letter word takes six bytes in cp866 and twelve in UTF-8. The name is passed in
  // UTF-8 although the capture holds the cp866 form, so a hit needs the encodings reconciled, and
  // the marks must fit whichever form is written.
  const std::string moscow = "\x8C\xAE\xE1\xAA\xA2\xA0", utf8 = "\xD0\x9C\xD0\xBE\xD1\x81\xD0\xBA\xD0\xB2\xD0\xB0";
  const std::string r = capture("R.MSG", {"Msg #1", moscow + " " + moscow, " * Origin: o"});
  const std::vector<std::string> args = {"-c", config, "--color=always", "--encoding", "cp866", "--special", utf8};
  std::vector<std::string> bytes = args, glyphs = args;
  bytes.insert(bytes.end(), {"--text", "bytes", r});
  glyphs.insert(glyphs.end(), {"--text", "glyphs", r});
  EXPECT_EQ(scan(bytes, {}).out,
            "Msg #1\r\n" + marked(moscow) + " " + marked(moscow) + "\r\n * Origin: o\r\n\n\n\n\n\r\n");
  EXPECT_EQ(scan(glyphs, {}).out, "Msg #1\n" + marked(utf8) + " " + marked(utf8) + "\n * Origin: o\n\n");
}

// With hits coloured, the output is for a terminal (or a pager that passes escapes
// on): whatever the text, the capture's control bytes go as their glyphs, and the
// only escapes are the marks' own.
TEST_F(ColouredHits, NoEscapeOfTheCaptureGoesOutWithTheMarks) {
  const std::string escapes = "\x1b]0;owned\x07 \x1b[2J \x1b[6n \x1bP1$r\x1b\\ \x1b" "c \x9b" "6n";
  const std::string a = capture("E.MSG", {"Msg #1 " + escapes, "Tobias " + escapes, " * Origin: o"});
  // A UTF-8 capture (the C1 CSI is two bytes in it), and one in code page 437 whose bytes
  // a UTF-8 terminal reads as that CSI.
  const std::string u = capture("EU.MSG", {"Msg #1 \xC3\xBC", "Tobias \xC2\x9B" "6n \x1b[2J", " * Origin: o"});
  const std::string c = capture("EC.MSG", {"Msg #1", "Tobias \xC2\x9B" "6n " + escapes, " * Origin: o"});
  const std::string l = capture("EL.MSG", {"Msg #1", "Tobias \x9b" "6n " + escapes, " * Origin: o"});
  const std::vector<std::vector<std::string>> runs = {
      {a},
      {"--text", "bytes", a},
      {"--text", "glyphs", a},
      {"--all", a},
      {u},
      {c},
      {"--encoding", "latin-1", l},
  };
  for (const auto& files : runs) {
    std::vector<std::string> args = {"-c", config, "--color=always"};
    args.insert(args.end(), files.begin(), files.end());
    std::string out = scan(args, {}).out;
    ASSERT_NE(out.find(marked("Tobias")), std::string::npos) << out;
    for (const std::string& own : {kStart, kEnd})
      for (size_t at; (at = out.find(own)) != std::string::npos;) out.erase(at, own.size());
    EXPECT_EQ(out.find_first_of(std::string_view("\x1b\x07", 2)), std::string::npos) << files.back() << ": " << out;
    EXPECT_EQ(out.find("\xc2\x9b"), std::string::npos) << files.back() << ": " << out;  // C1 CSI in UTF-8
    if (files.front() == "--encoding") {
      EXPECT_EQ(out.find('\x9b'), std::string::npos) << out;  // and in Latin-1
    }
  }
  // The glyphs are code page 437's, the line ends and the rest the text's own.
  EXPECT_EQ(scan({"-c", config, "--color=always", capture("T.MSG", {"Msg #1", "Tobias \x1b[2J\tok", " * Origin: o"})},
                 {})
                .out,
            "Msg #1\r\n" + marked("Tobias") + " \xE2\x86\x90[2J\xE2\x97\x8Bok\r\n * Origin: o\r\n\n\n\n\n\r\n");
}

TEST_F(ColouredHits, ANameInsideALongerOneIsMarkedOnce) {
  dir.write("BOTH.DAT", testing::crlf({"MSG", "Msg #", "", " * Origin:", "~~", "Marla Quince", "Marla"}));
  const std::string a = capture("A.MSG", {"Msg #1", "to Marla Quince, Marla", " * Origin: o"});
  const std::string both = dir.host("BOTH.DAT");
  // Column 4 holds both the 12-character name and the 5-character one inside it, and column 18 the
  // short name alone. JSON reports all three hits, but colouring must yield only two marks: a
  // nested start and reset would end the colour after "Marla" and leave " Quince" plain.
  EXPECT_NE(scan({"-c", both, "--json", a}, {}).out.find("\"hits\":[[2,4,12],[2,4,5],[2,18,5]]"), std::string::npos)
      << scan({"-c", both, "--json", a}, {}).out;
  EXPECT_EQ(scan({"-c", both, "--color=always", "--text", "glyphs", a}, {}).out,
            "Msg #1\nto " + marked("Marla Quince") + ", " + marked("Marla") + "\n * Origin: o\n\n");
}

TEST_F(ColouredHits, WhenHitsAreColouredAndInWhatColours) {
  const std::string a = capture("A.MSG", {"Msg #1", "Tobias", " * Origin: o"});
  const std::string plain = "Msg #1\nTobias\n * Origin: o\n\n";
  // Only the start sequence varies with the chosen colours; the reset is the same for all of them.
  const auto in = [](const std::string& start) { return "Msg #1\n" + start + "Tobias" + kEnd + "\n * Origin: o\n\n"; };
  struct Case {
    const char* option;  // nullptr: none
    ScanTerminal terminal;
    std::string out;
  };
  // The table fixes the precedence. An explicit always wins over NO_COLOR and over a pipe, and
  // never wins over a willing terminal. Without an option, or with auto, colour needs a terminal,
  // an unset or empty NO_COLOR, and a TERM that is set and not "dumb". Accepted parameters are
  // used verbatim, so "01;32" becomes ESC[01;32m; a rejected value falls back to the default
  // colours rather than turning colour off.
  const Case cases[] = {
      {nullptr, colourTerminal(true), in(kStart)},
      {"--color=auto", colourTerminal(true), in(kStart)},
      {nullptr, colourTerminal(true, "1"), plain},
      {nullptr, colourTerminal(true, ""), in(kStart)},  // set but empty: as if unset
      {"--color=always", colourTerminal(true, "1"), in(kStart)},
      {"--color=always", colourTerminal(false, "1"), in(kStart)},
      {"--color=never", colourTerminal(true), plain},
      {nullptr, colourTerminal(true, nullptr, nullptr, "dumb"), plain},
      {nullptr, colourTerminal(true, nullptr, nullptr, nullptr), plain},
      {nullptr, colourTerminal(true, nullptr, "01;32"), in("\x1b[01;32m\x1b[K")},
      {nullptr, colourTerminal(true, nullptr, "38;5;208;1"), in("\x1b[38;5;208;1m\x1b[K")},
      // Anything but SGR parameters is ignored: none of it reaches the terminal.
      {nullptr, colourTerminal(true, nullptr, "01;31m\x1b[2J"), in(kStart)},
      {nullptr, colourTerminal(true, nullptr, "mt=01;32"), in(kStart)},
      {nullptr, colourTerminal(true, nullptr, ""), in(kStart)},
  };
  for (const Case& c : cases) {
    // The text form is fixed because its default depends on the terminal: the case on a pipe would
    // otherwise differ in line endings as well as colour.
    std::vector<std::string> args = {"-c", config, "--text", "glyphs"};
    if (c.option) args.push_back(c.option);
    args.push_back(a);
    const ScanRun run = scan(args, c.terminal);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, c.out) << (c.option ? c.option : "no option") << ", NO_COLOR "
                              << c.terminal.colors.noColor << ", MAILSIFT_COLORS " << c.terminal.colors.hitColors;
  }
}

TEST_F(ColouredHits, ABadValueIsAUsageError) {
  const std::string a = capture("A.MSG", {"Msg #1", "Tobias"});
  // An unknown word, an empty value and a wrong letter case are all refused, with status 2 and
  // nothing on standard output.
  for (const char* value : {"--color=sometimes", "--color=", "--color=ALWAYS"}) {
    const ScanRun run = scan({"-c", config, value, a}, {});
    EXPECT_EQ(run.status, 2) << value;
    EXPECT_EQ(run.err, "mailsift-scan: --color takes auto, always or never\nTry 'mailsift-scan --help'.\n") << value;
    EXPECT_EQ(run.out, "");
  }
  // The option comes last so that no argument is left to serve as its value, which gives a
  // different message from a wrong value.
  EXPECT_EQ(scan({"-c", config, a, "--color"}, {}).err, "mailsift-scan: --color needs a value\nTry 'mailsift-scan --help'.\n");
}

// Without colour the output is what it was before there was colour: on a pipe by
// default, and with --color=never anywhere, in every text and output form. Counts and
// JSON never take colour.
TEST(UncolouredOutput, ByteForByteAsWithoutTheOption) {
  const std::string languages = kExamples + "languages/";
  const std::vector<std::vector<std::string>> files = {
      {"-c", kExamples + "MAILSIFT.DAT", kExamples + "DEC14.MSG", kExamples + "SWAPMEET.CAP"},
      {"-c", languages + "MAILSIFT.DAT", languages + "GERMAN.MSG"},
      {"-c", languages + "MAILSIFT.DAT", languages + "RUSSIAN.866"},
      {"-c", languages + "MAILSIFT.DAT", "--encoding", "latin-1", languages + "FRENCH.TXT"},
  };
  const std::vector<std::vector<std::string>> modes = {
      {}, {"--text", "glyphs"}, {"--text", "bytes"}, {"--all"}, {"--noecho", "on"}, {"--no-upper-case-check"},
      {"--json"}, {"--count"}, {"--count", "--json"},
  };
  ScanTerminal uncolouredTerminal;
  uncolouredTerminal.stdoutIsTerminal = true;
  for (const auto& file : files) {
    for (const auto& mode : modes) {
      std::vector<std::string> args = mode;
      args.insert(args.end(), file.begin(), file.end());
      const auto with = [&](const char* option) {
        std::vector<std::string> a = args;
        a.insert(a.begin(), option);
        return a;
      };
      const std::string what = file.back() + " " + (mode.empty() ? "" : mode[0]);
      const ScanRun before = scan(args, {});
      ASSERT_EQ(before.status, 0) << what << before.err;
      EXPECT_EQ(scan(args, colourTerminal(false)).out, before.out) << what;
      EXPECT_EQ(scan(with("--color=auto"), colourTerminal(false)).out, before.out) << what;
      EXPECT_EQ(scan(with("--color=never"), colourTerminal(false)).out, before.out) << what;
      EXPECT_EQ(scan(with("--color=never"), colourTerminal(true)).out, scan(args, uncolouredTerminal).out) << what;
      const bool countsOrJson = std::find(mode.begin(), mode.end(), "--json") != mode.end() ||
                                std::find(mode.begin(), mode.end(), "--count") != mode.end();
      if (countsOrJson) EXPECT_EQ(scan(with("--color=always"), colourTerminal(false)).out, before.out) << what;
      else EXPECT_NE(scan(with("--color=always"), colourTerminal(false)).out, before.out) << what;
    }
  }
}

}  // namespace
}  // namespace ms
