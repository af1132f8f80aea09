// A format's line 3 read by mailsift-scan: NoEcho and the character set of its files,
// with --noecho and --encoding winning over it.

#include <gtest/gtest.h>

#include <sstream>

#include "batch/scan_cli_run.h"
#include "batch/scan_cli.h"
#include "scan/scan_fixture.h"
#include "support/scratch_dir.h"

namespace ms {
namespace {

using ScanRun = CliRun;

ScanRun scan(std::vector<std::string> args) { return runCli(std::move(args)); }

// A session log whose messages begin and end at a line "Msg ...": with NoEcho off each
// first line after the first ends the message before, and the next is lost.
const std::vector<std::string> kLog = {
    "Msg 1 of 4", "From: Ann", "Tobias here", "",
    "Msg 2 of 4", "From: Bob", "Tobias too", "",
    "Msg 3 of 4", "From: Cy", "Tobias again", "",
    "Msg 4 of 4", "From: Di", "Tobias last", "",
};

class FormatOptionsCli : public ::testing::Test {
 protected:
  testing::ScratchDir dir{"format-options"};
  std::string config(const std::string& lineThree, const std::string& name = "Tobias") const {
    return dir.write("MAILSIFT.DAT", testing::crlf({"LOG MSG", "Msg", lineThree, "Msg", "~~", name}));
  }
};

TEST_F(FormatOptionsCli, NoEchoOnLineThreeReadsEveryMessageUnlessTheCommandLineSaysOff) {
  const std::string log = dir.write("SESSION.LOG", testing::crlf(kLog));
  struct Case {
    const char* lineThree;
    std::vector<std::string> options;
    const char* counts;
  };
  const Case cases[] = {
      {"NoEcho", {}, ": 4 messages processed, 4 names found\n"},
      {"noecho cp437", {}, ": 4 messages processed, 4 names found\n"},
      {"NoEcho", {"--noecho", "off"}, ": 2 messages processed, 2 names found\n"},
      {"", {}, ": 2 messages processed, 2 names found\n"},
      {"", {"--noecho", "on"}, ": 4 messages processed, 4 names found\n"},
      // Not an option line: ignored whole, as a configuration of old expects.
      {"NoEcho please", {}, ": 2 messages processed, 2 names found\n"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = {"-c", config(c.lineThree), "--count"};
    args.insert(args.end(), c.options.begin(), c.options.end());
    args.push_back(log);
    const ScanRun run = scan(args);
    EXPECT_EQ(run.out, log + c.counts) << "line 3 \"" << c.lineThree << "\" " << ::testing::PrintToString(c.options)
                                       << run.err;
  }
}

// NoEcho off, each first line after the first taken as a last one: said once on
// stderr with the count, as a --check finding at the first such line, and with the
// pieces of a big file counted as one pass counts them.
TEST_F(FormatOptionsCli, FirstLinesTakenAsLastOnesAreToldWithTheRemedy) {
  const std::string log = dir.write("SESSION.LOG", testing::crlf(kLog));
  const std::string path = config("");
  const std::string note = "mailsift-scan: " + log +
                           ": 2 messages end on a line that holds the first-line marker \"Msg\", so the message it "
                           "begins is not read; write NoEcho on line 3 of format 1 (" + path +
                           ":3), or read with --noecho on\n";
  EXPECT_EQ(scan({"-c", path, "--count", log}).err, note);
  EXPECT_EQ(scan({"-c", path, log}).err, note);
  EXPECT_EQ(scan({"-c", path, "--count", "--noecho", "on", log}).err, "");

  const ScanRun check = scan({"--check", "-c", path, log});
  EXPECT_EQ(check.status, 1);
  EXPECT_EQ(check.out.substr(0, check.out.find('\n')),
            log + ":5: 2 messages end on a line that holds the first-line marker \"Msg\" (" + path +
                ":2), so the message it begins is lost (the first here); write NoEcho on line 3 of format 1 (" + path +
                ":3), or read with --noecho on");
  EXPECT_EQ(check.out.find("inside a message hold"), std::string::npos) << "told once: " << check.out;
  EXPECT_NE(scan({"--check", "--json", "-c", path, log}).out.find(",\"lastLinesThatBegin\":2}"), std::string::npos);

  // In NoEcho mode the last-line marker is not used, and --check says nothing of it.
  for (const bool byFormat : {true, false}) {
    std::vector<std::string> args = {"--check", "-c", config(byFormat ? "NoEcho" : "")};
    if (!byFormat) args.insert(args.end(), {"--noecho", "on"});
    args.push_back(log);
    const ScanRun run = scan(args);
    EXPECT_EQ(run.status, 0) << run.out;
    EXPECT_EQ(run.out, log + ": format 1, by its extension LOG (" + path +
                           ":1), NoEcho on\n    messages found: 4\n    overflows (units of 238 lines): 0\n"
                           "    first-line markers inside a message: 0\nnothing found wrong\n");
  }

  // A file read in pieces: the count of every piece, told once.
  std::string big;
  const std::string bytes = testing::crlf(kLog);
  while (big.size() < 3 * (size_t(16) << 20)) big += bytes;
  const std::string bigLog = dir.write("BIG.LOG", big);
  const std::string lost = std::to_string(big.size() / bytes.size() * 2);
  for (const char* jobs : {"1", "4"}) {
    const ScanRun run = scan({"-c", path, "--count", "-j", jobs, bigLog});
    EXPECT_EQ(run.err.rfind("mailsift-scan: " + bigLog + ": " + lost + " messages end on", 0), 0u) << jobs << run.err;
    EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << run.err;
  }
}

TEST_F(FormatOptionsCli, TheCharacterSetOnLineThreeReadsItsFilesAndTheMarkersInIt) {
  // Code page 866: "Привет" and "Москва"; the configuration is UTF-8.
  const std::string cyrillic = "\x8f\xe0\xa8\xa2\xa5\xe2";
  const std::string moscow = "\x8c\xae\xe1\xaa\xa2\xa0";
  const std::string capture =
      dir.write("RU.MSG", testing::crlf({cyrillic + " 1", moscow + "!", "--- end", cyrillic + " 2", "--- end"}));
  const std::string path =
      dir.write("RU.DAT", testing::crlf({"MSG", "\xd0\x9f\xd1\x80\xd0\xb8\xd0\xb2\xd0\xb5\xd1\x82", "cp866", "---",
                                         "~~", "\xd0\x9c\xd0\xbe\xd1\x81\xd0\xba\xd0\xb2\xd0\xb0"}));
  EXPECT_EQ(scan({"-c", path, "--count", capture}).out, capture + ": 2 messages processed, 1 names found\n");
  // --encoding wins: in Latin-1 neither the marker nor the name is in the file.
  EXPECT_EQ(scan({"-c", path, "--count", "--encoding", "latin-1", capture}).out,
            capture + ": 0 messages processed, 0 names found\n");
}

}  // namespace
}  // namespace ms
