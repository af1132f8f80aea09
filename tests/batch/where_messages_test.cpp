// What mailsift-scan says of a configuration or a capture it cannot use: where, in the
// same words as mailsift.

#include <gtest/gtest.h>

#include <sstream>

#include "batch/scan_cli.h"
#include "config/configuration.h"
#include "scan/scan_fixture.h"
#include "support/scratch_dir.h"

namespace ms {
namespace {

struct Said {
  int status = 0;
  std::string out, err;
};

Said scanWith(std::vector<std::string> args) {
  args.insert(args.begin(), "mailsift-scan");
  std::ostringstream out, err;
  Said r;
  r.status = runScanCli(args, out, err, ScanTerminal{}, "9.9");
  r.out = out.str();
  r.err = err.str();
  return r;
}

TEST(WhereMessages, AConfigurationEndingEarlySaysTheLineAndTheSectionAsMailsiftDoes) {
  testing::ScratchDir dir("where");
  const std::string path = dir.write("A.DAT", "MSG\r\nMsg #\r\n\r\n---\r\nnotes\r\nmore notes\r\n");
  Configuration config;
  config.configFileName = path;
  EXPECT_THROW(readConfiguration(config), DosError);
  EXPECT_EQ(whereTheFileEnded(config), "the file ends after line 6, in the lines up to \"^\" or \"~~\"");
  const Said run = scanWith({"-c", path, "--count", dir.write("X.MSG", "Msg #1\r\n")});
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.err, "mailsift-scan: " + path + ": bad format: " + whereTheFileEnded(config) + "\n");
}

// An editor's byte-order mark before a UTF-8 configuration is no part of its line 1,
// which would otherwise list no extension the captures have.
TEST(WhereMessages, AByteOrderMarkIsReadAsIfThereWereNone) {
  testing::ScratchDir dir("where");
  const std::string plain = testing::crlf({"MSG TXT", "Msg #", "", " * Origin:", "~~", "Tobias"});
  const std::string path = dir.write("BOM.DAT", "\xEF\xBB\xBF" + plain);
  Configuration config;
  config.configFileName = path;
  readConfiguration(config);
  EXPECT_EQ(config.profiles[0].extensions, "MSG TXT");
  EXPECT_EQ(config.linesRead, 6);
  const std::string capture = dir.write("A.MSG", testing::crlf({"Msg #1", "Tobias", " * Origin: x"}));
  EXPECT_EQ(scanWith({"-c", path, "--count", capture}).out, capture + ": 1 messages processed, 1 names found\n");
}

TEST(WhereMessages, ANameThatIsNoFileSaysSoAndNotItsExtension) {
  testing::ScratchDir dir("where");
  const std::string config = dir.write("MAILSIFT.DAT", testing::crlf({"MSG", "Msg #", "", "---", "~~", "Ann"}));
  dir.makeDirectory("caps");
  struct Case {
    std::string name, says;
  };
  const Case cases[] = {
      {dir / "NOSUCH", "no such file"},
      {dir / "NOSUCH.MSG", "no such file"},
      {dir / "caps", "is a directory"},
  };
  for (const Case& c : cases) {
    const Said run = scanWith({"-c", config, c.name});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "mailsift-scan: " + c.name + ": cannot open: " + c.says + "\n");
    const Said check = scanWith({"--check", "-c", config, c.name});
    EXPECT_EQ(check.out, c.name + ": cannot be read: " + c.says + "; name a capture that can be read\n1 finding\n");
  }
}

}  // namespace
}  // namespace ms
