#include "batch/scan_cli.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#include "batch/piece_scan.h"
#include "batch/scan_cli_run.h"
#include "batch/scan_output.h"
#include "config/configuration.h"
#include "scan/scan_fixture.h"

namespace ms {
namespace {

const std::string kExamples = std::string(MAILSIFT_SOURCE_DIR) + "/examples/";

// The figures of an interactive pass: the reading loop with hooks that ask for each
// next message at once.
PassCounters interactivePass(const std::string& file, NoEchoMode noEcho, DisplayMode display) {
  Configuration config;
  config.configFileName = kExamples + "MAILSIFT.DAT";
  readConfiguration(config);
  testing::PassSetup setup;
  const std::string ext = file.substr(file.find('.') + 1);
  setup.profile = config.profiles[size_t(chooseProfile(config, ext) - 1)];
  setup.names = config.nameList;
  setup.settings.noEchoMode = noEcho;
  setup.settings.displayMode = display;
  std::ifstream in(kExamples + file, std::ios::binary);
  return testing::runPass(std::string(std::istreambuf_iterator<char>(in), {}), setup).counters;
}

TEST(ScanCli, CountsEqualThoseOfAnInteractivePassOnTheExamples) {
  const std::vector<std::string> files = {"DEC14.MSG", "GARDEN.TXT", "NIGHTOWL.BBS", "SWAPMEET.CAP"};
  for (const char* noEcho : {"off", "on"}) {
    std::vector<std::string> args = {"--config", kExamples + "MAILSIFT.DAT", "--count", "--json", "--noecho", noEcho};
    for (const auto& f : files) args.push_back(kExamples + f);
    const CliRun run = runCli(args);
    ASSERT_EQ(run.status, 0) << run.err;
    std::istringstream lines(run.out);
    std::string line;
    size_t i = 0;
    for (; std::getline(lines, line); ++i) {
      ASSERT_LT(i, files.size());
      const std::string head = "{\"file\":" + jsonString(kExamples + files[i]) + ",\"messagesProcessed\":";
      ASSERT_EQ(line.substr(0, head.size()), head) << line;
      const size_t names = line.find(",\"namesFound\":");
      ASSERT_NE(names, std::string::npos) << line;
      const PassCounters pass =
          interactivePass(files[i], std::string(noEcho) == "on" ? NoEchoMode::on : NoEchoMode::off, DisplayMode::searchWords);
      EXPECT_GT(pass.messagesProcessed, 5) << files[i];
      EXPECT_GT(pass.namesFound, 0) << files[i];
      EXPECT_EQ(std::stoll(line.substr(head.size())), pass.messagesProcessed) << files[i] << " noecho " << noEcho;
      EXPECT_EQ(std::stoll(line.substr(names + 14)), pass.namesFound) << files[i] << " noecho " << noEcho;
    }
    EXPECT_EQ(i, files.size());
  }
}

// The hits counted by hand in the captures of examples/languages/ (the messages are
// written out in scripts/make_language_examples.py): with the upper case check a hit
// that begins in lower case ("ångström", "москва", "café", "řeka") is none; a name
// inside a longer word ("Dateigröße", "МоскваСеть", "Renée", "Řekami") never is one,
// the letter beside it being a letter of the capture's language.
TEST(LanguageExamples, EachCaptureCountedInItsOwnEncoding) {
  struct Case {
    const char* file;
    const char* encoding;  // what its format's line 3 names; nullptr: told by the bytes
    int messages, hits, hitsWithoutCaseCheck;
  };
  const Case cases[] = {
      {"GERMAN.MSG", nullptr, 4, 10, 11},
      {"FRENCH.TXT", "latin-1", 3, 7, 8},
      {"RUSSIAN.866", "cp866", 4, 5, 6},
      {"CZECH.852", "cp852", 3, 4, 5},
  };
  const std::string dir = kExamples + "languages/";
  for (const bool check : {true, false}) {
    SCOPED_TRACE(check ? "upper case check on" : "upper case check off");
    std::vector<std::string> all = {"-c", dir + "MAILSIFT.DAT", "--count"};
    if (!check) all.push_back("--no-upper-case-check");
    std::string expected;
    for (const Case& c : cases) {
      const std::string counts = dir + c.file + ": " + std::to_string(c.messages) + " messages processed, " +
                                 std::to_string(check ? c.hits : c.hitsWithoutCaseCheck) + " names found\n";
      expected += counts;
      if (!c.encoding) continue;
      // --encoding naming the same set reads the same.
      std::vector<std::string> one = all;
      one.insert(one.end(), {"--encoding", c.encoding, dir + c.file});
      EXPECT_EQ(runCli(one).out, counts);
    }
    for (const Case& c : cases) all.push_back(dir + c.file);
    // One run reads each capture in the set its format names.
    const CliRun run = runCli(all);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, expected);
  }
}

class CliFiles : public ::testing::Test {
 protected:
  testing::ListingDir dir;
  std::string config, download;
  void SetUp() override {
    dir.write("MAILSIFT.DAT", testing::crlf({"MSG", "Msg #", "", " * Origin:", "~~", "Marla Quince", "Tobias"}));
    config = dir.host("MAILSIFT.DAT");
    dir.write("A.MSG", testing::crlf({"Msg #1", "hello Tobias \x1b[2J", " * Origin: o", "Msg #2", "nobody",
                                      " * Origin: o"}));
    download = dir.host("A.MSG");
  }
};

TEST_F(CliFiles, MessagesInTheAddToFormat) {
  const CliRun run = runCli({"-c", config, download});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, "Msg #1\r\nhello Tobias \x1b[2J\r\n * Origin: o\r\n\n\n\n\n\r\n");
  const CliRun all = runCli({"-c", config, "--all", download});
  EXPECT_NE(all.out.find("nobody\r\n"), std::string::npos);
}

TEST_F(CliFiles, OnATerminalNoByteOfAMessageActsAsAControl) {
  const CliRun run = runCli({"-c", config, download}, {true, false});
  EXPECT_EQ(run.out.find('\x1b'), std::string::npos);
  EXPECT_EQ(run.out.find('\r'), std::string::npos);
  EXPECT_NE(run.out.find("hello Tobias \xe2\x86\x90[2J\n"), std::string::npos);  // ESC as its glyph
}

TEST_F(CliFiles, TextBytesOrGlyphsWhereverTheOutputGoes) {
  // UTF-8 with characters that have no code page 437 glyph (the euro sign, shown as
  // itself; a wide one, shown as the replacement glyph) or share one with a control
  // byte (U+263A and byte 1), the line cut by the wrapping at 80 columns.
  const std::string head = std::string(70, 'x') + " Tobias ", tail = "\xE2\x82\xAC\xE2\x98\xBA\x01 M\xC3\xBCller";
  dir.write("U.MSG", testing::crlf({"Msg #1 \xE2\x82\xAC \xE6\xBC\xA2", head + tail, " * Origin: \x1b"}));
  const std::string u = dir.host("U.MSG");
  const std::string bytes =
      testing::crlf({"Msg #1 \xE2\x82\xAC \xE6\xBC\xA2", head, tail, " * Origin: \x1b"}) + "\n\n\n\n\r\n";
  EXPECT_EQ(runCli({"-c", config, u}).out, bytes);
  EXPECT_EQ(runCli({"-c", config, "--text", "bytes", u}, {true, false}).out, bytes);
  const std::string glyphs =
      "Msg #1 \xE2\x82\xAC \xE2\x96\xA0\n" + head + "\n\xE2\x82\xAC\xE2\x98\xBA\xE2\x98\xBA M\xC3\xBCller\n * Origin: \xE2\x86\x90\n\n";
  EXPECT_EQ(runCli({"-c", config, u}, {true, false}).out, glyphs);
  EXPECT_EQ(runCli({"-c", config, "--text", "glyphs", u}).out, glyphs);
  EXPECT_EQ(runCli({"-c", config, "--text", "both", u}).status, 2);
}

TEST_F(CliFiles, ACodePageCaptureGoesOutAsGlyphsInUtf8OrAsItsOwnBytes) {
  // Code page 866 "Москва"; Latin-1 "Café" with a C1 control (0x85) and ESC.
  const std::string moscow = "\x8C\xAE\xE1\xAA\xA2\xA0", cafe = "Caf\xE9 \x85\x1B[2J";
  dir.write("R.MSG", testing::crlf({"Msg #1 " + moscow, " * Origin: o"}));
  dir.write("L.MSG", testing::crlf({"Msg #1 " + cafe, " * Origin: o"}));
  const std::string r = dir.host("R.MSG"), l = dir.host("L.MSG");
  EXPECT_EQ(runCli({"-c", config, "--all", "--encoding", "cp866", "--text", "glyphs", r}).out,
            "Msg #1 \xD0\x9C\xD0\xBE\xD1\x81\xD0\xBA\xD0\xB2\xD0\xB0\n * Origin: o\n\n");
  EXPECT_EQ(runCli({"-c", config, "--all", "--encoding", "cp866", "--text", "bytes", r}).out,
            testing::crlf({"Msg #1 " + moscow, " * Origin: o"}) + "\n\n\n\n\r\n");
  // No byte acts on a terminal: the control shows as the replacement glyph, ESC as
  // its code page 437 glyph.
  EXPECT_EQ(runCli({"-c", config, "--all", "--encoding", "latin-1", "--text", "glyphs", l}).out,
            "Msg #1 Caf\xC3\xA9 \xE2\x96\xA0\xE2\x86\x90[2J\n * Origin: o\n\n");
  EXPECT_EQ(runCli({"-c", config, "--all", "--encoding", "latin-1", l}).out,
            testing::crlf({"Msg #1 " + cafe, " * Origin: o"}) + "\n\n\n\n\r\n");
  // The first-line marker "Message n°" of a UTF-8 configuration, found as the
  // capture's byte 0xB0.
  const std::string french = kExamples + "languages/FRENCH.TXT";
  const CliRun run = runCli({"-c", kExamples + "languages/MAILSIFT.DAT", "--count", "--encoding", "latin-1", french});
  EXPECT_EQ(run.out.substr(0, run.out.find(" messages")), french + ": 3");
}

TEST_F(CliFiles, NamesWithoutCaseAreFoundWithTheCheckOnAndASpecialTextIsUtf8) {
  dir.write("HEB.DAT", testing::crlf({"MSG", "Msg #", "", " * Origin:", "~~", "שלום", "王"}));
  dir.write("H.MSG", testing::crlf({"Msg #1", "From: שלום כהן / To: 王", " * Origin: o"}));
  const std::string config = dir.host("HEB.DAT"), h = dir.host("H.MSG");
  EXPECT_EQ(runCli({"-c", config, "--json", h}).out,
            "{\"file\":" + jsonString(h) + ",\"start\":1,\"firstLineByte\":1,\"lines\":3,\"hits\":[[2,7,4],[2,22,1]]}\n");
  // The same in ISO-8859-8, a page that leaves 36 of its high bytes unassigned.
  dir.write("H8.MSG", testing::crlf({"Msg #1", "From: \xF9\xEC\xE5\xED \xEB\xE4\xEF \xBF", " * Origin: o"}));
  const std::string h8 = dir.host("H8.MSG");
  EXPECT_EQ(runCli({"-c", config, "--json", "--encoding", "iso-8859-8", h8}).out,
            "{\"file\":" + jsonString(h8) + ",\"start\":1,\"firstLineByte\":1,\"lines\":3,\"hits\":[[2,7,4]]}\n");
  const CliRun latin1 = runCli({"-c", config, "--count", "--special", "Ren\xE9", h});
  EXPECT_EQ(latin1.status, 2);
  EXPECT_NE(latin1.err.find("--special takes UTF-8 text: byte 4 of it is no UTF-8"), std::string::npos) << latin1.err;
  EXPECT_EQ(runCli({"-c", config, "--count", "--special", "כהן", h}).out, h + ": 1 messages processed, 1 names found\n");
}

TEST_F(CliFiles, EncodingByNameAndTheNamesOfAUtf8Configuration) {
  dir.write("UTF8.DAT", testing::crlf({"MSG", "Msg #", "", " * Origin:", "~~", "J\xC3\xBCrgen"}));
  dir.write("L.MSG", testing::crlf({"Msg #1 J\xFCrgen", " * Origin: o"}));
  dir.write("U.MSG", testing::crlf({"Msg #1 J\xC3\xBCrgen", " * Origin: o"}));
  const std::string utf8Config = dir.host("UTF8.DAT"), latin1 = dir.host("L.MSG"), utf8 = dir.host("U.MSG");
  const auto found = [](const std::string& file, int names) {
    return file + ": 1 messages processed, " + std::to_string(names) + " names found\n";
  };
  EXPECT_EQ(runCli({"-c", utf8Config, "--count", latin1}).out, found(latin1, 0));
  EXPECT_EQ(runCli({"-c", utf8Config, "--count", "--encoding", "latin-1", latin1}).out, found(latin1, 1));
  EXPECT_EQ(runCli({"-c", utf8Config, "--count", utf8}).out, found(utf8, 1));
  EXPECT_EQ(runCli({"-c", utf8Config, "--count", "--encoding", "cp437", utf8}).out, found(utf8, 0));
  EXPECT_EQ(runCli({"-c", config, "--count", "--special", "J\xC3\xBCrgen", utf8}).out, found(utf8, 1));
  EXPECT_EQ(runCli({"-c", config, "--count", "--special", "J\xC3\xBCrgen", "--encoding", "latin-1", latin1}).out,
            found(latin1, 1));
  // Written back as read: Latin-1 bytes, not UTF-8.
  EXPECT_EQ(runCli({"-c", utf8Config, "--encoding", "latin-1", latin1}).out,
            "Msg #1 J\xFCrgen\r\n * Origin: o\r\n\n\n\n\n\r\n");
  const CliRun unknown = runCli({"-c", utf8Config, "--encoding", "nonesuch", latin1});
  EXPECT_EQ(unknown.status, 2);
  EXPECT_NE(unknown.err.find("--encoding nonesuch: no such code page; utf-8, latin-1, cp437 or a single-byte"),
            std::string::npos)
      << unknown.err;
  // Hits in characters, starts in bytes.
  const std::string first = testing::crlf({"Msg #1 J\xC3\xBCrgen", " * Origin: o"});
  dir.write("J.MSG", first + testing::crlf({"Msg #2 \xC3\xA4 J\xC3\xBCrgen", " * Origin: o"}));
  const std::string j = dir.host("J.MSG");
  EXPECT_EQ(runCli({"-c", utf8Config, "--json", j}).out,
            "{\"file\":" + jsonString(j) + ",\"start\":1,\"firstLineByte\":1,\"lines\":2,\"hits\":[[1,8,6]]}\n" +
                "{\"file\":" + jsonString(j) + ",\"start\":" + std::to_string(first.size() + 1) +
                ",\"firstLineByte\":" + std::to_string(first.size() + 1) + ",\"lines\":2,\"hits\":[[1,10,6]]}\n");
}

TEST_F(CliFiles, ProgressOnATerminalForLargeFilesIsClearedAtTheEnd) {
  ScanTerminal terminal;
  terminal.stderrIsTerminal = true;
  terminal.progressFrom = 10;
  const CliRun run = runCli({"-c", config, "--count", download}, terminal);
  EXPECT_EQ(run.err.rfind("\r" + download + ": ", 0), 0u) << run.err;
  EXPECT_EQ(run.err.substr(run.err.size() - 1), "\r");
  EXPECT_EQ(run.err.find('\n'), std::string::npos);
  terminal.progressFrom = 1 << 20;
  EXPECT_EQ(runCli({"-c", config, "--count", download}, terminal).err, "");
}

TEST_F(CliFiles, JsonLinesOfUnits) {
  const CliRun run = runCli({"-c", config, "--json", "--special", "nobody", "--no-upper-case-check", "--all", download});
  EXPECT_EQ(run.out,
            "{\"file\":" + jsonString(download) + ",\"start\":1,\"firstLineByte\":1,\"lines\":3,\"hits\":[]}\n" +
                "{\"file\":" + jsonString(download) + ",\"start\":42,\"firstLineByte\":42,\"lines\":3,\"hits\":[[2,1,6]]}\n");
}

// "start" is where the scan for a message resumed (what a bookmark keeps), text
// before its first line included; "firstLineByte" is where that line begins, after
// any CR or LF it begins with. A continuation keeps its message's first line.
TEST_F(CliFiles, JsonSaysWhereTheScanResumedAndWhereTheFirstLineBegins) {
  std::string big = "Preamble, 16 b\r\n" + testing::crlf({"Msg #1", "a", " * Origin: o", "between", "\nMsg #2 x"});
  for (int i = 0; i < 240; ++i) big += "line\r\n";
  dir.write("P.MSG", big + " * Origin: o\r\n");
  const CliRun run = runCli({"-c", config, "--json", "--all", dir.host("P.MSG")});
  std::vector<std::string> starts;
  std::istringstream units(run.out);
  for (std::string unit; std::getline(units, unit);)
    starts.push_back(unit.substr(unit.find("\"start\""), unit.find(",\"lines\"") - unit.find("\"start\"")));
  // The scan resumes after the origin line, at byte 42; "between\r\n" and a LF come
  // before Msg #2, at byte 52; its 239th line is the continuation's first.
  const std::vector<std::string> expected = {"\"start\":1,\"firstLineByte\":17", "\"start\":42,\"firstLineByte\":52",
                                             "\"start\":-" + std::to_string(52 + 10 + 237 * 6) + ",\"firstLineByte\":52"};
  EXPECT_EQ(starts, expected) << run.out;
}

TEST_F(CliFiles, OptionsReachThePass) {
  dir.write("B.MSG", testing::crlf({"Msg #1", "tobias", "\tMarla Quince", "Msg #2", "x"}));
  const std::string b = dir.host("B.MSG");
  EXPECT_EQ(runCli({"-c", config, "--count", b}).out, b + ": 1 messages processed, 1 names found\n");
  EXPECT_EQ(runCli({"-c", config, "--count", "--no-upper-case-check", b}).out, b + ": 1 messages processed, 2 names found\n");
  EXPECT_EQ(runCli({"-c", config, "--count", "--noecho", "on", b}).out, b + ": 2 messages processed, 1 names found\n");
  const std::string kept = runCli({"-c", config, "--no-line-wrap", "--all", b}).out;
  EXPECT_NE(kept.find("\tMarla"), std::string::npos);
  EXPECT_EQ(kept.find("     Marla"), std::string::npos);
  // The configuration's extensions and the file's match in any case of letters.
  dir.write("LOWER.DAT", testing::crlf({"log", "Msg #", "", " * Origin:", "~~", "Tobias"}));
  for (const char* name : {"c.LOG", "c.log", "C.Log"}) {
    dir.write(name, testing::crlf({"Msg #1", "Tobias"}));
    EXPECT_EQ(runCli({"-c", dir.host("LOWER.DAT"), "--count", dir.host(name)}).out,
              dir.host(name) + ": 1 messages processed, 1 names found\n");
  }
  dir.write("B.TXT", testing::crlf({"Msg #1", "Tobias"}));
  EXPECT_EQ(runCli({"-c", config, "--count", "--profile", "1", dir.host("B.TXT")}).out,
            dir.host("B.TXT") + ": 1 messages processed, 1 names found\n");
}

TEST_F(CliFiles, FailuresSayWhatAndExitNonZero) {
  struct Case {
    std::vector<std::string> args;
    int status;
    std::string says;
  };
  const Case cases[] = {
      {{"-c", "/nonexistent/MAILSIFT.DAT", "x.MSG"}, 2, "cannot find the configuration"},
      {{"-c", config, dir.host("MISSING.MSG")}, 1, "MISSING.MSG: cannot open: no such file"},
      {{"-c", config, dir.host("A.XYZ")}, 1, "no message format"},
      {{"-c", config}, 2, "no download file given"},
      {{"--profile", "6", "x"}, 2, "--profile takes a number from 1 to 5"},
      // A format the configuration does not have would take every line for a message.
      {{"-c", config, "--profile", "2", download}, 2, "no message format 2 in " + config + " (it has 1); --profile takes 1 to 1"},
      {{"--noecho", "maybe", "x"}, 2, "--noecho takes on or off"},
      {{"--frobnicate", "x"}, 2, "unknown option --frobnicate"},
      {{"x", "--config"}, 2, "--config needs a value"},
      // The letters and abbreviations getopt_long is given for the options.
      {{"x", "-p"}, 2, "-p needs a value"},
      {{"x", "--conf"}, 2, "--conf needs a value"},
      {{"-x", "x"}, 2, "unknown option -x"},
      {{"--j", "3", "x"}, 2, "unknown option --j"},  // --jobs or --json
      {{"-a", "-j0", "x"}, 2, "--jobs takes a number from 1 to 1024"},
  };
  dir.write("A.XYZ", "Msg #1\r\n");
  for (const Case& c : cases) {
    const CliRun run = runCli(c.args);
    EXPECT_EQ(run.status, c.status) << c.says;
    EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
  }
  dir.write("BAD.DAT", "MSG\r\nMsg #\r\n");
  const CliRun bad = runCli({"-c", dir.host("BAD.DAT"), download});
  EXPECT_EQ(bad.status, 2);
  EXPECT_NE(bad.err.find("bad format"), std::string::npos);
  // A missing file does not stop the others.
  const CliRun mixed = runCli({"-c", config, "--count", dir.host("MISSING.MSG"), download});
  EXPECT_EQ(mixed.status, 1);
  EXPECT_NE(mixed.out.find("A.MSG: 2 messages processed"), std::string::npos);
}

TEST_F(CliFiles, WhatIsNoDownloadFileIsSkippedWithANoteAndTheRestCounted) {
  dir.write("A.XYZ", "Msg #1\r\n");
  const CliRun run = runCli({"-c", config, "--count", config, dir.host("A.XYZ"), download});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, download + ": 2 messages processed, 1 names found\n");
  EXPECT_EQ(run.err, "mailsift-scan: " + config + ": skipped: it is the configuration file\n" +
                         "mailsift-scan: " + dir.host("A.XYZ") +
                         ": skipped: no message format has its extension XYZ; --profile names one\n");
  // Nothing left to read once the skipped are gone.
  EXPECT_EQ(runCli({"-c", config, "--count", config}).status, 1);
}

TEST_F(CliFiles, StandardInputIsReadToItsEndThroughAScratchFileThatIsGoneAfter) {
  testing::ScratchDir scratch("stdin");
  const char* before = std::getenv("TMPDIR");
  const std::string saved = before ? before : "";
  setenv("TMPDIR", scratch.path().c_str(), 1);
  auto fromPipe = [](const std::string& bytes, const std::vector<std::string>& args) {
    int fds[2];
    EXPECT_EQ(pipe(fds), 0);
    EXPECT_EQ(write(fds[1], bytes.data(), bytes.size()), ssize_t(bytes.size()));
    close(fds[1]);
    ScanTerminal terminal;
    terminal.inputFd = fds[0];
    const CliRun run = runCli(args, terminal);
    close(fds[0]);
    return run;
  };
  std::ifstream in(download, std::ios::binary);
  const std::string bytes(std::istreambuf_iterator<char>(in), {});
  const CliRun run = fromPipe(bytes, {"-c", config, "--count", "--profile", "1", "-"});
  // A pipe in UTF-8 is told by its bytes as a file is: the name with a non-ASCII letter
  // is found.
  dir.write("UTF8.DAT", testing::crlf({"MSG", "Msg #", "", " * Origin:", "~~", "J\xC3\xBCrgen"}));
  const CliRun utf8 = fromPipe(testing::crlf({"Msg #1", "J\xC3\xBCrgen wrote", " * Origin: o"}),
                               {"-c", dir.host("UTF8.DAT"), "--count", "--profile", "1", "-"});
  if (before)
    setenv("TMPDIR", saved.c_str(), 1);
  else
    unsetenv("TMPDIR");
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "-: 2 messages processed, 1 names found\n");
  EXPECT_EQ(utf8.out, "-: 1 messages processed, 1 names found\n") << utf8.err;
  EXPECT_TRUE(std::filesystem::is_empty(scratch.path()));

  // Standard input large enough for pieces is read whole all the same: it has no name
  // for the pieces to open again.
  std::string large;
  while (large.size() < size_t(2 * kLeastPiece)) large += bytes;
  dir.write("LARGE.MSG", large);
  const std::string largePath = dir.host("LARGE.MSG");
  const int largeFd = open(largePath.c_str(), O_RDONLY);
  ASSERT_GE(largeFd, 0);
  ScanTerminal fromFile;
  fromFile.inputFd = largeFd;
  const CliRun piped = runCli({"-c", config, "-j", "4", "--count", "--profile", "1", "-"}, fromFile);
  close(largeFd);
  EXPECT_EQ(piped.status, 0) << piped.err;
  EXPECT_EQ(piped.out,
            std::string("-").append(runCli({"-c", config, "-j", "1", "--count", largePath}).out.substr(largePath.size())));

  for (const std::vector<std::string>& args : {std::vector<std::string>{"-c", config, "-"},
                                               std::vector<std::string>{"-c", config, "-p", "1", "-", "-"}}) {
    const CliRun usage = runCli(args);
    EXPECT_EQ(usage.status, 2);
    EXPECT_NE(usage.err.find("standard input (-)"), std::string::npos) << usage.err;
  }
}

// Hostile input at a size a test affords (bench/bad_input.sh runs it at 100 MB with
// time and memory): each run ends, and what it writes keeps the shape of a unit.
TEST(ScanCli, BadInputEndsAndKeepsUnitsInShape) {
  testing::ListingDir dir;
  std::mt19937 random(2026);
  std::string noise(1 << 18, ' ');
  for (char& c : noise) c = char(random());
  dir.write("NOISE.MSG", noise);
  dir.write("CR.MSG", std::string(1 << 16, '\r'));
  std::string longLine = "Msg #1 ";
  while (longLine.size() < (4u << 20)) longLine += "Tobias and text ";
  dir.write("LONG.MSG", longLine);
  dir.write("EMPTY.DAT", testing::crlf({"MSG", "", "", "", "~~", "Tobias"}));
  dir.write("PLAIN.DAT", testing::crlf({"MSG", "Msg #", "", " * Origin:", "~~", "Tobias"}));
  const std::string empty = dir.host("EMPTY.DAT"), plain = dir.host("PLAIN.DAT");

  // Every unit of random bytes: at most 240 lines, a start inside the file.
  const CliRun json = runCli({"-c", empty, "--json", "--all", dir.host("NOISE.MSG")});
  ASSERT_EQ(json.status, 0) << json.err;
  std::istringstream units(json.out);
  int count = 0;
  for (std::string unit; std::getline(units, unit); ++count) {
    const int64_t start = std::stoll(unit.substr(unit.find("\"start\":") + 8));
    const int lines = std::stoi(unit.substr(unit.find("\"lines\":") + 8));
    EXPECT_TRUE(start != 0 && std::llabs(start) <= int64_t(noise.size())) << unit;
    EXPECT_TRUE(lines >= 1 && lines <= 240) << unit;
  }
  EXPECT_GT(count, 100);

  // CR bytes only: every CR an empty line, and with empty markers each one a first
  // line (NoEcho on) or a first and a last line (off).
  const std::string cr = dir.host("CR.MSG");
  EXPECT_EQ(runCli({"-c", empty, "--count", "--all", "--noecho", "on", cr}).out,
            cr + ": 65536 messages processed, 0 names found\n");
  EXPECT_EQ(runCli({"-c", empty, "--count", "--all", cr}).out, cr + ": 32768 messages processed, 0 names found\n");
  EXPECT_EQ(runCli({"-c", plain, "--count", cr}).out, cr + ": 0 messages processed, 0 names found\n");

  // A line of 4 MB without any CR that holds the marker is one message, every hit
  // counted.
  const std::string lng = dir.host("LONG.MSG");
  EXPECT_EQ(runCli({"-c", plain, "--count", lng}).out,
            lng + ": 1 messages processed, " + std::to_string((longLine.size() - 7) / 16) + " names found\n");
}

TEST(ScanCli, TenThousandNamesAndNamesOfAThousandCharacters) {
  // Names of letters only, all of one length, so none is a whole word inside another.
  const auto nameOf = [](int i) {
    std::string n = "Zz";
    for (int k = 0; k < 3; ++k, i /= 26) n += char('a' + i % 26);
    return n;
  };
  testing::ListingDir dir;
  std::vector<std::string> config = {"MSG", "Msg #", "", " * Origin:", "~~"};
  for (int i = 0; i < 10000; ++i) config.push_back(nameOf(i));
  const std::string longName(1000, 'Q');
  config.push_back(longName);
  dir.write("MANY.DAT", testing::crlf(config));
  dir.write("A.MSG", testing::crlf({"Msg #1", nameOf(9998) + " and " + nameOf(9999) + ", not Zzzzz", " * Origin: o",
                                    "Msg #2", nameOf(0), longName, " * Origin: o"}));
  const CliRun run = runCli({"-c", dir.host("MANY.DAT"), "--json", dir.host("A.MSG")});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.out.find("\"hits\":[[2,1,5],[2,11,5]]"), std::string::npos) << run.out;
  // The long name is wrapped at 80 columns like its line, so no line holds it whole.
  EXPECT_NE(run.out.find("\"lines\":16,\"hits\":[[2,1,5]]"), std::string::npos) << run.out;
}

TEST(ScanCli, HelpAndVersion) {
  const CliRun help = runCli({"--help"});
  EXPECT_EQ(help.status, 0);
  for (const char* part : {"NAME", "SYNOPSIS", "OPTIONS", "EXIT STATUS", "--no-upper-case-check", "--encoding",
                           "--text glyphs|bytes", "the capture's own bytes, control bytes included"})
    EXPECT_NE(help.out.find(part), std::string::npos) << part;
  EXPECT_EQ(runCli({"--version"}).out, "mailsift-scan 9.9\n");
}

TEST(ScanCli, JsonStringsEscapeWhatJsonCannotHold) {
  EXPECT_EQ(jsonString("a\"b\\c"), R"("a\"b\\c")");
  EXPECT_EQ(jsonString("\x01\x7f"), R"("\u0001\u007f")");
  EXPECT_EQ(jsonString("caf\xc3\xa9"), "\"caf\xc3\xa9\"");
  EXPECT_EQ(jsonString("\xe9t\xe9"), R"("\u00e9t\u00e9")");
}

}  // namespace
}  // namespace ms
