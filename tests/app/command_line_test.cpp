#include "app/command_line.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <map>

#include "app/start_file_format.h"
#include "support/failed_call.h"
#include "support/scratch_dir.h"

namespace ms {
namespace {

// What the disk holds, for the bare words of the table.
PathKind fakeDisk(const std::string& word) {
  static const std::map<std::string, PathKind> disk = {
      {"GARDEN.TXT", PathKind::file}, {"caps/Fido-Echo-Capture.Msg", PathKind::file},
      {"msgs", PathKind::directory},  {"Dup", PathKind::directory},
      {"-odd", PathKind::file},
  };
  auto it = disk.find(word);
  return it == disk.end() ? PathKind::none : it->second;
}

// The options read, in a few words: only what differs from the defaults.
std::string described(const StartOptions& o) {
  std::string d;
  auto add = [&d](const std::string& word) { d += (d.empty() ? "" : " ") + word; };
  if (!o.configFile.empty()) add("config=" + o.configFile);
  if (o.monochrome) add("mono");
  if (o.singlePage) add("single");
  if (o.profile) add("profile=" + std::to_string(o.profile));
  if (o.encoding == TextEncoding::utf8) add("utf8");
  if (o.encoding == TextEncoding::latin1) add("latin1");
  if (o.encoding == TextEncoding::cp437) add("cp437");
  if (o.encoding == TextEncoding::detect) add("detect");
  if (o.encoding == TextEncoding::codePage) add("page=" + (o.codePage ? o.codePage->name : "none"));
  if (o.startKind == PathKind::file) add("file=" + o.startPath);
  if (o.startKind == PathKind::directory) add("dir=" + o.startPath);
  if (!o.letters.empty()) add("letters=" + o.letters);
  if (o.follow) add("follow");
  if (!o.in.all()) add("in=" + std::to_string(o.in.fields));
  return d;
}

struct Case {
  std::vector<std::string> args;
  CommandLineAction action;
  std::string expected;  // run: the options described; usageError: a part of the message
};

TEST(CommandLine, ArgumentsToOptionsOrAUsageError) {
  using A = CommandLineAction;
  const Case cases[] = {
      {{}, A::run, ""},
      {{"GARDEN.TXT"}, A::run, "file=GARDEN.TXT"},
      {{"caps/Fido-Echo-Capture.Msg"}, A::run, "file=caps/Fido-Echo-Capture.Msg"},
      {{"msgs"}, A::run, "dir=msgs"},
      // Bare words that name nothing on disk are the start-up letters of old.
      {{"dq"}, A::run, "letters=dq"},
      {{"quick", "Dup"}, A::run, "dir=Dup letters=quick"},
      // A word holding "/" or "." is a path, and one that names nothing is refused.
      {{"nosuch.msg"}, A::usageError, "cannot find nosuch.msg: no such file or directory"},
      {{"dq", "caps/gone"}, A::usageError, "cannot find caps/gone"},
      {{"/quick"}, A::usageError, "cannot find /quick"},
      {{"-m", "garden.txt"}, A::usageError, "cannot find garden.txt"},
      {{"Dup", "q"}, A::run, "dir=Dup letters=q"},
      {{"-c", "my.dat", "--mono", "-1"}, A::run, "config=my.dat mono single"},
      {{"--config=other.dat", "--single-page"}, A::run, "config=other.dat single"},
      {{"-cx.dat", "-m1"}, A::run, "config=x.dat mono single"},
      {{"-m1p", "3", "msgs"}, A::run, "mono single profile=3 dir=msgs"},
      {{"--profile", "5"}, A::run, "profile=5"},
      {{"-p2"}, A::run, "profile=2"},
      {{"--encoding", "UTF-8"}, A::run, "utf8"},
      {{"--encoding=latin-1"}, A::run, "latin1"},
      {{"--encoding", "cp437"}, A::run, "cp437"},
      {{"--encoding", "CP866"}, A::run, "page=CP866"},
      {{"--encoding=koi8-r"}, A::run, "page=koi8-r"},
      // Another name of a page the words cover reads as the word does.
      {{"--encoding", "IBM437"}, A::run, "cp437"},
      {{"--encoding", "ISO_8859-1"}, A::run, "latin1"},
      {{"--", "-odd"}, A::run, "file=-odd"},
      {{"-"}, A::run, "letters=-"},
      {{"-h"}, A::help, ""},
      {{"GARDEN.TXT", "--help"}, A::help, ""},
      {{"--version"}, A::version, ""},
      {{"-q"}, A::usageError, "unknown option -q"},
      {{"--frobnicate"}, A::usageError, "unknown option --frobnicate"},
      {{"--help=x"}, A::usageError, "--help takes no value"},
      {{"--bogus", "--help"}, A::usageError, "unknown option --bogus"},
      {{"-c"}, A::usageError, "--config needs a value"},
      {{"--config="}, A::usageError, "--config needs a file name"},
      {{"-p", "6"}, A::usageError, "--profile takes a number from 1 to 5"},
      {{"-p", "0"}, A::usageError, "--profile takes a number from 1 to 5"},
      {{"-p", "2x"}, A::usageError, "--profile takes a number from 1 to 5"},
      {{"--encoding", "nonesuch"}, A::usageError, "--encoding nonesuch: no such code page; utf-8, latin-1, cp437 or"},
      // Known to iconv, but no page of one byte a character that keeps ASCII.
      {{"--encoding", "utf-16"}, A::usageError, "--encoding utf-16: no such code page"},
      {{"--encoding", "shift_jis"}, A::usageError, "--encoding shift_jis: no such code page"},
      {{"GARDEN.TXT", "msgs"}, A::usageError, "one directory or file to start on"},
      {{"--follow", "GARDEN.TXT"}, A::run, "file=GARDEN.TXT follow"},
      {{"--follow"}, A::usageError, "--follow needs the download file to follow"},
      {{"--in", "from"}, A::run, "in=1"},
      {{"--in=to,subject"}, A::run, "in=6"},
      {{"--in", "body,from"}, A::run, "in=9"},
      {{"--in", "from,to,subject,body"}, A::run, ""},
      {{"--in", "From"}, A::usageError, "--in takes from, to, subject or body"},
      {{"--in", "from,"}, A::usageError, "--in takes from, to, subject or body"},
      {{"--in", "from,from"}, A::usageError, "--in takes from, to, subject or body"},
      {{"--in", ""}, A::usageError, "--in takes from, to, subject or body"},
      {{"--follow", "msgs"}, A::usageError, "--follow needs the download file to follow"},
  };
  for (const Case& c : cases) {
    std::string shown;
    for (const std::string& a : c.args) shown += "[" + a + "]";
    SCOPED_TRACE(shown);
    const ParsedCommandLine p = parseCommandLine(c.args, fakeDisk);
    EXPECT_EQ(p.action, c.action);
    if (c.action == A::usageError) {
      EXPECT_NE(p.error.find(c.expected), std::string::npos) << p.error;
    } else if (c.action == A::run) {
      EXPECT_EQ(described(p.options), c.expected);
    }
  }
}

// A file that no format reads is refused before the screen, in mailsift-scan's words,
// unless --profile names a format; a missing configuration is left to the screen.
TEST(CommandLine, AStartFileWithoutAFormatIsRefused) {
  testing::ScratchDir dir("start-format");
  dir.write("my.dat", "MSG TXT\r\nMsg #\r\n\r\n---\r\n~~\r\nAnn\r\n");
  struct Refusal {
    std::string file;
    int profile;
    std::string configFile;
    std::string expected;  // empty: taken
  };
  const Refusal cases[] = {
      {"notes.log", 0, "my.dat", "notes.log: no message format has its extension LOG; --profile names one"},
      {"notes", 0, "my.dat", "notes: no message format has its extension (it has none); --profile names one"},
      {"caps.d/old.Msg", 0, "my.dat", ""},
      {"x.SG", 0, "my.dat", ""},  // found inside MSG, as the screen finds it
      {"notes.log", 2, "my.dat", ""},
      {"notes.log", 0, "gone.dat", ""},
  };
  dir.makeDirectory("caps.d");
  for (const char* file : {"notes.log", "notes", "caps.d/old.Msg", "x.SG"}) dir.write(file, "Msg #1\r\n");
  testing::InDirectory in(dir.path());
  for (const Refusal& c : cases) {
    SCOPED_TRACE(c.file + " -p " + std::to_string(c.profile) + " -c " + c.configFile);
    StartOptions start;
    start.startKind = PathKind::file;
    start.startPath = c.file;
    start.profile = c.profile;
    start.configFile = c.configFile;
    EXPECT_EQ(startFileRefusal(start), c.expected);
  }
  StartOptions directory;
  directory.startKind = PathKind::directory;
  directory.startPath = "notes.log";
  directory.configFile = "my.dat";
  EXPECT_EQ(startFileRefusal(directory), "");
}

// A capture that cannot be read is refused with the system's reason, --profile or not,
// rather than shown chosen and failed at Enter.
TEST(CommandLine, AStartFileThatCannotBeReadIsRefused) {
  if (!testing::faultCasesRun()) GTEST_SKIP() << "the fault library is not preloaded";
  testing::ScratchDir dir("start-unreadable");
  dir.write("my.dat", "MSG\r\nMsg #\r\n\r\n---\r\n~~\r\nAnn\r\n");
  dir.write("locked.msg", "Msg #1\r\n");
  testing::InDirectory in(dir.path());
  for (const int profile : {0, 1}) {
    StartOptions start;
    start.startKind = PathKind::file;
    start.startPath = "locked.msg";
    start.profile = profile;
    start.configFile = "my.dat";
    testing::FailedCall denied("open", EACCES, "locked.msg");
    EXPECT_EQ(startFileRefusal(start), "locked.msg: cannot be read: Permission denied");
  }
}

}  // namespace
}  // namespace ms
