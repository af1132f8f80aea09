// A format's line 3 read by mailsift-scan: NoEcho and the character set of its files,
// with --noecho and --encoding winning over it.

#include <gtest/gtest.h>

#include <sstream>

#include "batch/scan_cli.h"
#include "scan/scan_fixture.h"
#include "support/scratch_dir.h"

namespace ms {
namespace {

struct ScanRun {
  int status = 0;
  std::string out, err;
};

ScanRun scan(std::vector<std::string> args) {
  args.insert(args.begin(), "mailsift-scan");
  std::ostringstream out, err;
  ScanRun r;
  r.status = runScanCli(args, out, err, ScanTerminal{}, "9.9");
  r.out = out.str();
  r.err = err.str();
  return r;
}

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
