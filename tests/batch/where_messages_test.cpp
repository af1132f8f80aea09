// What mailsift-scan says of a configuration or a capture it cannot use: where, in the
// same words as mailsift.

#include <gtest/gtest.h>

#include <sstream>

#include "batch/scan_cli_run.h"
#include "batch/scan_cli.h"
#include "config/configuration.h"
#include "scan/scan_fixture.h"
#include "support/scratch_dir.h"

namespace ms {
namespace {

using Said = CliRun;

Said scanWith(std::vector<std::string> args) { return runCli(std::move(args)); }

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

// A capture read wrong by what its bytes say is told on stderr, and read right where
// they say enough.
TEST(WhereMessages, ACaptureReadWrongIsToldOnStderr) {
  testing::ScratchDir dir("where");
  const std::string config =
      dir.write("MAILSIFT.DAT", "MSG\r\nMsg #\r\n\r\n * Origin:\r\n~~\r\nGr\xC3\xB6\xC3\x9F" "e\r\n");
  std::string utf8;
  for (int i = 1; i <= 20; ++i) utf8 += "Msg #" + std::to_string(i) + "\r\nGr\xC3\xB6\xC3\x9F" "e\r\n * Origin: x\r\n";
  // One byte of Latin-1 among UTF-8: still UTF-8, the byte a cell of its own.
  const std::string slip = dir.write("SLIP.MSG", utf8 + "Msg #21 caf\xE9\r\n * Origin: x\r\n");
  Said run = scanWith({"-c", config, "--count", slip});
  EXPECT_EQ(run.out, slip + ": 21 messages processed, 20 names found\n");
  EXPECT_EQ(run.err, "");
  // Many such bytes: code page 437, and which byte made it so.
  std::string many = utf8;
  for (int i = 0; i < 4; ++i) many += "Msg #0 caf\xE9 \xE9t\xE9\r\n * Origin: x\r\n";
  const std::string mixed = dir.write("MIXED.MSG", many);
  run = scanWith({"-c", config, "--count", mixed});
  EXPECT_EQ(run.out, mixed + ": 24 messages processed, 0 names found\n");
  EXPECT_EQ(run.err, "mailsift-scan: " + mixed + ": read as code page 437 because the byte 0xE9 at offset " +
                         std::to_string(utf8.size() + 10) +
                         " is no UTF-8 (12 such bytes and 40 UTF-8 characters in its first 64 KiB); --encoding "
                         "utf-8 reads it as UTF-8\n");
  // A set named that the capture plainly is not.
  const std::string german = dir.write("GERMAN.MSG", utf8);
  run = scanWith({"-c", config, "--count", "--encoding", "latin-1", german});
  EXPECT_EQ(run.err, "mailsift-scan: " + german +
                         ": read in latin-1 as named, but its first 64 KiB are UTF-8 (40 multi-byte characters); "
                         "--encoding utf-8 reads it so\n");
  // A compressed capture cut short: read through its decoder, which fails at the cut.
  const std::string packed = dir.write("PACKED.MSG", std::string("\x1F\x8B\x08\x00\x00\x00\x00\x00\x02\x03\xCB\x4D\x57", 13));
  run = scanWith({"-c", config, "--count", packed});
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err, "mailsift-scan: " + packed + ": read failed: damaged or cut-short gzip data after byte 2 of its text\n");
}

}  // namespace
}  // namespace ms
