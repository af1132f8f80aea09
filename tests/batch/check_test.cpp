// mailsift-scan --check: planted mistakes found at their lines, and captures read by
// the real reader against a good and a bad format.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <sstream>

#include "batch/scan_cli_run.h"
#include "batch/scan_cli.h"
#include "scan/scan_fixture.h"
#include "support/scratch_dir.h"

namespace ms {
namespace {

using CheckRun = CliRun;

CheckRun runCheck(std::vector<std::string> args) {
  args.insert(args.begin(), "--check");
  return runCli(std::move(args));
}

// Splits at line feeds; the one that ends the text adds no empty line, so "a\nb\n" gives two
// entries.
std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// A configuration that is right; each case below plants one mistake in a copy.
const std::vector<std::string> kGood = {
    "MSG TXT", "Msg #", "", " * Origin:",  // lines 1-4
    "~",                                     // 5
    "LOG", "From:", "", "Read next?",        // 6-9
    "free text",                             // 10
    "^", "F1.SFT", "keep/mine.sft",          // 11-13
    "~~", "Marla Quince", "Tobias",          // 14-16
};

class Check : public ::testing::Test {
 protected:
  testing::ScratchDir dir{"check"};
  void SetUp() override {
    dir.makeDirectory("keep");
    dir.makeDirectory("box.sft");
    ::mkfifo((dir / "pipe.sft").c_str(), 0600);
    std::filesystem::create_symlink("/dev/null", dir / "null.sft");
  }
  std::string config(std::vector<std::string> lines) const { return dir.write("MAILSIFT.DAT", testing::crlf(lines)); }
};

TEST_F(Check, AGoodConfigurationHasNoFindings) {
  // Add-to entries such as keep/mine.sft are relative, so the check has to run with the scratch
  // directory as the current one.
  testing::InDirectory in(dir.path());
  // No capture is named here, and the formats are not reported as unused. F1.SFT doesn't exist
  // either: an add-to file may be missing, but its directory may not.
  const CheckRun run = runCheck({"-c", config(kGood)});
  EXPECT_EQ(run.status, 0) << run.out;
  EXPECT_EQ(run.out, "nothing found wrong\n");
}

TEST_F(Check, EachPlantedMistakeIsFoundAtItsLine) {
  struct Planted {
    const char* what;
    int line;        // 1-based line to change, or 0 to add `text` at `at`
    std::string text;
    int expectedLine;
    std::string says;
  };
  const Planted cases[] = {
      {"empty first-line marker", 2, "", 2, "format 1 has an empty first-line marker"},
      {"empty last-line marker", 9, "", 9, "format 2 has an empty last-line marker"},
      {"no extension", 6, "  ", 6, "format 2 lists no extension"},
      {"empty add-to line", 12, "", 12, "the add-to file of F1 is \".SFT\" (an empty line)"},
      {"add-to into a missing directory", 13, "gone/mine.sft", 13,
       "the add-to file of F2, \"gone/mine.sft\", is in \"gone\", which is no directory"},
      {"add-to a directory", 12, "box.sft", 12, "the add-to file of F1, \"box.sft\", is a directory"},
      {"add-to a FIFO", 13, "pipe.sft", 13, "the add-to file of F2, \"pipe.sft\", is a FIFO, not a regular file"},
      {"add-to a device", 13, "null.sft", 13,
       "the add-to file of F2, \"null.sft\", is a character device, not a regular file"},
      {"name with leading blanks", 16, "  Tobias", 16, "search name \"  Tobias\" begins with blanks"},
      {"duplicate name", 16, "MARLA quince", 16, "search name \"MARLA quince\" repeats line 15"},
      {"extension inside another", 6, "SG", 6, "extension SG of format 2 is found inside \"MSG\" of format 1 (line 1)"},
      {"extension listed twice", 6, "LOG TXT", 6, "extension TXT of format 2 is listed in format 1 (line 1) already"},
      {"a separator with a blank", 5, "~ ", 5, "\"~ \" has blanks beside the \"~\", so it ends the formats after format 1"},
      {"a word on line 3 that is no option", 3, "NoEcho please", 3,
       "line 3 of format 1 holds \"please\", neither NoEcho nor the one character set"},
  };
  testing::InDirectory in(dir.path());
  for (const Planted& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::string> lines = kGood;
    lines[size_t(c.line - 1)] = c.text;
    const std::string path = config(lines);
    const CheckRun run = runCheck({"-c", path});
    EXPECT_EQ(run.status, 1);
    const std::vector<std::string> out = linesOf(run.out);
    ASSERT_EQ(out.size(), 2u) << run.out;  // the finding, then the count
    EXPECT_EQ(out[0].rfind(path + ":" + std::to_string(c.expectedLine) + ": " + c.says, 0), 0u) << out[0];
    EXPECT_NE(out[0].find("; "), std::string::npos) << "says what to do: " << out[0];
    EXPECT_EQ(out[1], "1 finding");
  }
}

// Three messages; the second's last line is " * Origin:" only with the good format.
const std::vector<std::string> kCapture = {
    "Msg #1", "From: Ann", "hello", " * Origin: one",      // lines 1-4
    "Msg #2", "From: Bob", "Marla", " * Origin: two",      // 5-8
    "Msg #3", "From: Cy", "bye", " * Origin: three",       // 9-12
};

// A reply quoting a header holds the first-line marker where no first line has it: the
// message's own text, counted in the summary and no finding. A start swallowed by the
// message before holds it where first lines do, and the finding names its line.
TEST_F(Check, AQuotedMarkerIsTextAndASwallowedStartIsAFinding) {
  testing::InDirectory in(dir.path());
  std::vector<std::string> quoting = kCapture;
  quoting[6] = "> Msg #1 quoted";
  const std::string quoted = dir.write("QUOTED.MSG", testing::crlf(quoting));
  const CheckRun good = runCheck({"-c", config(kGood), "--profile", "1", quoted});
  EXPECT_EQ(good.status, 0) << good.out;
  EXPECT_NE(good.out.find("    first-line markers inside a message: 1\nnothing found wrong\n"), std::string::npos)
      << good.out;

  std::vector<std::string> swallowing = quoting;
  swallowing[3] = "bye for now";  // message 1 no longer ends: message 2 is swallowed
  const std::string swallowed = dir.write("SWALLOW.MSG", testing::crlf(swallowing));
  const CheckRun bad = runCheck({"-c", config(kGood), "--profile", "1", swallowed});
  EXPECT_EQ(bad.status, 1) << bad.out;
  // Message 1 ended without its last-line marker: the finding that says so, and the
  // summary counts it, as the remedy of the swallowed start says.
  EXPECT_EQ(linesOf(bad.out)[0].rfind(swallowed + ":1: 1 message ends without the last-line marker", 0), 0u)
      << bad.out;
  EXPECT_EQ(linesOf(bad.out)[1].rfind(swallowed + ":5: 1 line inside a message holds the first-line marker", 0), 0u)
      << bad.out;
  EXPECT_NE(linesOf(bad.out)[1].find("the message before ends without its last-line marker"), std::string::npos);
  EXPECT_NE(bad.out.find("    messages without the last-line marker: 1\n"), std::string::npos) << bad.out;
  EXPECT_NE(bad.out.find("    first-line markers inside a message: 2\n"), std::string::npos) << bad.out;
}

TEST_F(Check, ACaptureAgainstAGoodAndABadFormat) {
  testing::InDirectory in(dir.path());
  const std::string capture = dir.write("ECHO.MSG", testing::crlf(kCapture));
  const CheckRun good = runCheck({"-c", config(kGood), "--profile", "1", capture});
  EXPECT_EQ(good.status, 0) << good.out;
  EXPECT_EQ(good.out, capture + ": format 1, --profile 1\n    messages found: 3\n    overflows (units of 238 lines): 0\n"
                                "    messages without the last-line marker: 0\n"
                                "    first-line markers inside a message: 0\nnothing found wrong\n");

  // A last-line marker that no line begins with: the first unit swallows the rest.
  std::vector<std::string> bad = kGood;
  bad[3] = " * Origin: nowhere";
  const std::string path = config(bad);
  const CheckRun run = runCheck({"-c", path, capture});
  EXPECT_EQ(run.status, 1);
  // Each of the three: two ran on into the next, the last into the end of the file.
  EXPECT_EQ(linesOf(run.out)[0], capture + ":1: 3 messages end without the last-line marker \" * Origin: nowhere\" (" +
                                     path + ":4) (the first from here); check that marker against the last line of that message");
  EXPECT_EQ(linesOf(run.out)[1].rfind(capture + ":5: 2 lines inside a message hold the first-line marker \"Msg #\" (" +
                                          path + ":2) where a first line has it, and the reader took none as a start",
                                      0),
            0u)
      << run.out;
  // One capture needs one format: the other is not in question.
  EXPECT_EQ(run.out.find("reads none of the captures"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find(capture + ": format 1, by its extension MSG (" + path + ":1)\n    messages found: 1\n"),
            std::string::npos)
      << run.out;
  // Of two captures, the unused format is the one neither chose.
  const std::string other = dir.write("OTHER.TXT", testing::crlf(kCapture));
  EXPECT_NE(runCheck({"-c", path, capture, other}).out.find(
                path + ":6: format 2 reads none of the captures named; check its extensions, or remove it\n"),
            std::string::npos);
}

TEST_F(Check, CaptureFormatsByExtensionAndOverflows) {
  testing::InDirectory in(dir.path());
  const std::string path = config(kGood);
  // The message is 302 lines long: the first line, 300 of text and the last line. One unit fills
  // up at 238 lines and the remaining 64 fit in the next, which gives exactly one overflow.
  std::vector<std::string> long_ = {"Msg #1"};
  for (int i = 0; i < 300; ++i) long_.push_back("line " + std::to_string(i));
  long_.push_back(" * Origin: o");
  // No format lists SG. The first run doesn't need it, as -p names the format; the second has to
  // choose by extension and finds SG only inside MSG.
  const std::string sg = dir.write("X.SG", testing::crlf(long_));
  const std::string log = dir.write("notes.ini", "x\r\n");
  const CheckRun run = runCheck({"-c", path, "-p", "1", sg});
  EXPECT_EQ(linesOf(run.out)[0], sg + ":1: 1 unit ran to the limit of 238 lines (the first in the message from here); "
                                      "if that is more than one message, check the last-line marker \" * Origin:\" (" +
                                      path + ":4)");
  const CheckRun byExtension = runCheck({"-c", path, sg, log});
  const std::vector<std::string> out = linesOf(byExtension.out);
  EXPECT_EQ(out[0], path + ":1: " + sg + ": its extension SG is found only inside \"MSG\", so format 1 reads it; "
                                         "list SG in the format meant for it, or read it with --profile");
  // The extension is reported in upper case although the file is named notes.ini.
  EXPECT_EQ(out[2], log + ": no message format has its extension INI; list INI in a format's line 1, or read it with --profile");
  EXPECT_NE(byExtension.out.find(sg + ": format 1, by its extension SG, found inside \"MSG\" (" + path + ":1)"),
            std::string::npos);
}

TEST_F(Check, JsonLinesAndUsage) {
  testing::InDirectory in(dir.path());
  std::vector<std::string> lines = kGood;
  // Gives the JSON output a known first finding, whose remedy contains quotes that must come out
  // escaped.
  lines[1] = "";
  const std::string path = config(lines);
  const std::string capture = dir.write("ECHO.MSG", testing::crlf(kCapture));
  const CheckRun run = runCheck({"-c", path, "--json", "-p", "2", capture});
  const std::vector<std::string> out = linesOf(run.out);
  ASSERT_GE(out.size(), 2u);
  // The path is pasted in as it is, so the comparison holds only while the scratch directory's
  // name has no character that JSON would escape.
  EXPECT_EQ(out[0], "{\"file\":\"" + path + "\",\"line\":2,\"problem\":\"format 1 has an empty first-line marker, "
                    "which every line holds\",\"remedy\":\"write text found in the first line of every message, e.g. "
                    "\\\"Msg #\\\"\"}");
  // Findings come first and the capture's own summary object last.
  EXPECT_EQ(out.back().rfind("{\"capture\":\"" + capture + "\",\"format\":2,", 0), 0u) << out.back();
  // A missing configuration, an unknown option and format 3 of a configuration with two must give
  // 2, not the 1 of a run with findings. The planted mistake is still in the file for the last two
  // calls and must not decide their status.
  EXPECT_EQ(runCheck({"-c", dir / "gone.dat"}).status, 2);
  EXPECT_EQ(runCheck({"-c", path, "--bogus"}).status, 2);
  EXPECT_EQ(runCheck({"-c", path, "-p", "3"}).status, 2);
}

}  // namespace
}  // namespace ms
