// mailsift-scan with several jobs: the output of every mode is byte for byte that of
// one job, on generated captures that overflow units, hold Ctrl-Z bytes, long lines
// and TABs, in both NoEcho modes, and large enough that jobs must wait their turn.

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdint>
#include <mutex>
#include <cstdlib>
#include <condition_variable>
#include <chrono>
#include <fstream>
#include <memory>
#include <sstream>
#include <streambuf>
#include <string>
#include <utility>
#include <vector>

#include "batch/batch_scan.h"
#include "batch/mbox_output.h"
#include "batch/ordered_jobs.h"
#include "batch/piece_scan.h"
#include "batch/scan_cli.h"
#include "batch/scan_output.h"
#include "config/configuration.h"
#include "state/encoding_choice.h"
#include "platform/code_page.h"
#include "platform/utf8.h"
#include "support/bytes_read.h"
#include "support/failed_call.h"
#include "support/scratch_dir.h"

namespace ms {
namespace {

using testing::bytesReadSoFar;

const char* const kEnglishWords[] = {"the",   "board", "Marla", "quince", "modem",        "Tobias", "tobias",
                                     "MarlaX", "reply", "Quince", "sysop", "at", "Marla Quince", "file",
                                     "J\xC3\xBCrgen"};
// Words beyond ASCII in UTF-8: accents composed and decomposed, Cyrillic in three
// cases, a mark inside a word, ß and ẞ, the Kelvin sign, signs that end a word, and
// sequences of three and four bytes.
const char* const kWorldWords[] = {
    "J\xC3\xBCrgen", "J\xC3\x9CRGEN", "j\xC3\xBCrgen", "Ju\xCC\x88rgen", "\xD0\x98\xD0\xB2\xD0\xB0\xD0\xBD",
    "\xD0\x98\xD0\x92\xD0\x90\xD0\x9D", "\xD0\xB8\xD0\xB2\xD0\xB0\xD0\xBD",
    "\xD0\x98\xD0\xB2\xD0\xB0\xD0\xBD \xD0\xA1\xD0\xBE\xD0\xBA\xD0\xBE\xD0\xBB\xD0\xBE\xD0\xB2",
    "\xD0\x98\xD0\xB2\xD0\xB0\xCC\x81\xD0\xBD", "\xC2\xAB\xD0\x98\xD0\xB2\xD0\xB0\xD0\xBD\xC2\xBB",
    "Stra\xC3\x9F" "e", "STRA\xE1\xBA\x9E" "E", "\xE2\x84\xAA" "elvin", "Kelvin", "\xE2\x80\x94Tobias",
    "\xE7\x8E\x8B", "\xF0\x9F\x98\x80", "Tobias", "the", "board", "caf\xC3\xA9", "\xD0\xBF\xD0\xBE\xD1\x87\xD1\x82\xD0\xB0"};

class Capture {
 public:
  explicit Capture(uint64_t seed) : state_(seed * 0x9E3779B97F4A7C15ull + 1) {}

  template <size_t N = std::size(kEnglishWords)>
  std::string make(size_t bytes, const char* const (&kWords)[N] = kEnglishWords) {
    std::string out;
    for (int m = 1; out.size() < bytes; ++m) {
      out += "Msg #" + std::to_string(m) + "\r\nFrom: someone\r\n";
      const int lines = below(50) == 0 ? 240 + below(300) : 2 + below(30);  // some overflow
      for (int l = 0; l < lines; ++l) {
        if (below(9) == 0) out += '\t';
        const int words = below(40) == 0 ? 60 + below(100) : below(14);  // some wrap
        for (int w = 0; w < words; ++w) {
          if (w) out += below(60) == 0 ? '\n' : ' ';
          out += kWords[below(sizeof kWords / sizeof kWords[0])];
        }
        if (below(700) == 0) out += '\x1a';  // a Ctrl-Z inside the file
        out += "\r\n";
      }
      if (below(12) != 0) out += " * Origin: somewhere\r\n";
      out += "\r\n";
    }
    return out;
  }

 private:
  int below(int n) {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 7;
    state_ ^= state_ << 17;
    return int(state_ % uint64_t(n));
  }
  uint64_t state_;
};

std::string run(std::vector<std::string> args, int* status = nullptr,
                UnitReading unitReading = UnitReading::inBlock) {
  args.insert(args.begin(), "mailsift-scan");
  std::ostringstream out, err;
  ScanTerminal terminal;
  terminal.unitReading = unitReading;
  const int s = runScanCli(args, out, err, terminal, "9.9");
  if (status) *status = s;
  return out.str() + "\n--- stderr\n" + err.str();
}

TEST(ScanJobs, EveryModeWritesWhatOneJobWrites) {
  testing::ScratchDir dir("jobs");
  dir.write("MAILSIFT.DAT", "MSG\r\nMsg #\r\n\r\n * Origin:\r\n~~\r\nMarla Quince\r\nTobias\r\n");
  std::vector<std::string> files;
  for (int i = 0; i < 20; ++i) {
    // Files 1 to 3 are large, so that the files after them are held to the limit.
    const size_t bytes = i >= 1 && i <= 3 ? size_t(6) << 20 : size_t(20000 + 7000 * i);
    files.push_back(dir.write("F" + std::to_string(i) + ".MSG", Capture(uint64_t(i)).make(bytes)));
  }
  files.insert(files.begin() + 5, dir / "MISSING.MSG");  // a failure keeps its place
  for (const char* noEcho : {"off", "on"}) {
    for (const std::vector<std::string>& mode :
         {std::vector<std::string>{"--all"}, {"--json"}, {"--count"}, {"--count", "--json"}, {"--mbox"},
          {"--all", "--mbox"}, {"--list", "--all"}, {"--list", "--json"}}) {
      std::vector<std::string> args = {"-c", dir / "MAILSIFT.DAT", "--noecho", noEcho};
      args.insert(args.end(), mode.begin(), mode.end());
      args.insert(args.end(), files.begin(), files.end());
      std::vector<std::string> one = args;
      one.insert(one.begin(), {"--jobs", "1"});
      int status = 0;
      const std::string expected = run(one, &status);
      EXPECT_EQ(status, 1);
      ASSERT_NE(expected.find("MISSING.MSG"), std::string::npos);
      if (mode[0] == "--all") {
        ASSERT_NE(expected.find("OVERFLOW...continued"), std::string::npos);
      }
      if (mode.back() == "--mbox") {
        ASSERT_NE(expected.find("\nFrom mailsift-scan "), std::string::npos);
      }
      for (const char* jobs : {"2", "7", "16"}) {
        std::vector<std::string> many = args;
        many.insert(many.begin(), {"-j", jobs});
        EXPECT_TRUE(run(many) == expected) << "jobs " << jobs << " noecho " << noEcho << " " << mode.back();
      }
    }
  }
}

TEST(ScanJobs, ATaskThatFailsStillLetsTheOthersWriteInOrder) {
  std::ostringstream out, err;
  EXPECT_THROW(runInOrder(6, 3, out, err,
                          [](size_t i, std::ostream& o, std::ostream&) {
                            o << i;
                            if (i == 2) throw std::runtime_error("task 2");
                          }),
               std::runtime_error);
  EXPECT_EQ(out.str(), "012345");
}

const std::string kSpillChunk(size_t(64) << 10, 'y');
constexpr int kSpillChunks = 160;  // 10 MB: more than a task holds in memory

// Two tasks, the first of which writes "first:" only once the second has written its
// kSpillChunks chunks: the second must set them aside.
void runSecondAheadOfFirst(std::ostream& out) {
  std::mutex mutex;
  std::condition_variable done;
  bool secondDone = false;
  std::ostringstream err;
  runInOrder(2, 2, out, err, [&](size_t i, std::ostream& o, std::ostream&) {
    if (i == 0) {
      std::unique_lock lock(mutex);
      EXPECT_TRUE(done.wait_for(lock, std::chrono::seconds(20), [&] { return secondDone; }))
          << "the second task waited for its turn";
      o << "first:";
      return;
    }
    for (int k = 0; k < kSpillChunks; ++k) o.write(kSpillChunk.data(), std::streamsize(kSpillChunk.size()));
    std::lock_guard lock(mutex);
    secondDone = true;
    done.notify_all();
  });
}

// $TMPDIR, where spill files go, set to `path` for the scope.
class TmpDirAs {
 public:
  explicit TmpDirAs(const char* path) : had_(std::getenv("TMPDIR") != nullptr) {
    if (had_) saved_ = std::getenv("TMPDIR");
    setenv("TMPDIR", path, 1);
  }
  ~TmpDirAs() {
    if (had_) setenv("TMPDIR", saved_.c_str(), 1);
    else unsetenv("TMPDIR");
  }

 private:
  bool had_;
  std::string saved_;
};

// A task far ahead of its turn sets its output aside on disk instead of waiting: the
// first task here waits until the second has finished, which before meant waiting
// for ever. Where no spill file can be made, it waits as before, and the output is
// the same either way.
TEST(ScanJobs, ATaskAheadOfItsTurnSpillsToDiskRatherThanWait) {
  std::string expected = "first:";
  for (int k = 0; k < kSpillChunks; ++k) expected += kSpillChunk;
  std::ostringstream out, err;
  runSecondAheadOfFirst(out);
  EXPECT_TRUE(out.str() == expected) << out.str().size() << " bytes";

  // No $TMPDIR to spill to: the task waits its turn, and nothing is lost.
  std::ostringstream waited;
  {
    const TmpDirAs nowhere("/nonexistent/mailsift-spill");
    runInOrder(3, 3, waited, err, [&](size_t i, std::ostream& o, std::ostream&) {
      o << "task " << i << ":";
      if (i > 0)
        for (int k = 0; k < kSpillChunks; ++k) o.write(kSpillChunk.data(), std::streamsize(kSpillChunk.size()));
    });
  }
  std::string three = "task 0:task 1:";
  for (int k = 0; k < kSpillChunks; ++k) three += kSpillChunk;
  three += "task 2:";
  for (int k = 0; k < kSpillChunks; ++k) three += kSpillChunk;
  EXPECT_TRUE(waited.str() == three) << waited.str().size() << " bytes";
}

// An output that takes `room` bytes and then fails, as a full disk does.
class FailingOutput : public std::streambuf {
 public:
  explicit FailingOutput(size_t room) : room_(room) {}

 protected:
  std::streamsize xsputn(const char*, std::streamsize n) override {
    if (size_t(n) > room_) return room_ = 0;
    room_ -= size_t(n);
    return n;
  }
  int_type overflow(int_type c) override { return xsputn(nullptr, 1) == 1 ? c : traits_type::eof(); }

 private:
  size_t room_;
};

// Once the real output has failed, each task's own stream fails as its output is passed
// on, so it stops reading a file whose output nobody will read; and the tool says so
// and exits 1.
TEST(ScanJobs, AFailedOutputFailsTheStreamOfEveryTaskAndTheRun) {
  FailingOutput sink(100000);
  std::ostream out(&sink);
  std::ostringstream err;
  const std::string chunk(size_t(64) << 10, 'x');
  constexpr int kMost = 200;  // 12.8 MB: more than a task holds ahead of its turn
  std::vector<int> written(4);
  // The later tasks start writing only once the first has met the failure: otherwise a
  // busy machine may let one of them write all it has before the output ever fails.
  std::mutex firstToldMutex;
  std::condition_variable firstToldChanged;
  bool firstTold = false;
  runInOrder(written.size(), 2, out, err, [&](size_t i, std::ostream& o, std::ostream&) {
    if (i > 0) {
      std::unique_lock lock(firstToldMutex);
      firstToldChanged.wait(lock, [&] { return firstTold; });
    }
    while (written[i] < kMost && o.write(chunk.data(), std::streamsize(chunk.size()))) ++written[i];
    if (i == 0) {
      std::lock_guard lock(firstToldMutex);
      firstTold = true;
      firstToldChanged.notify_all();
    }
  });
  for (size_t i = 0; i < written.size(); ++i) EXPECT_LT(written[i], kMost) << "task " << i << " was never told";

  testing::ScratchDir dir("failed-output");
  dir.write("MAILSIFT.DAT", "MSG\r\nMsg #\r\n\r\n * Origin:\r\n~~\r\nMarla Quince\r\n");
  std::vector<std::string> args = {"mailsift-scan", "-j", "2", "-c", dir / "MAILSIFT.DAT", "--all"};
  for (int i = 0; i < 4; ++i)
    args.push_back(dir.write("F" + std::to_string(i) + ".MSG", Capture(uint64_t(i)).make(size_t(1) << 20)));
  FailingOutput full(1000);
  std::ostream cutOff(&full);
  std::ostringstream scanErr;
  EXPECT_EQ(runScanCli(args, cutOff, scanErr, {}, "9.9"), 1);
  EXPECT_NE(scanErr.str().find("mailsift-scan: write error"), std::string::npos) << scanErr.str();
}

TEST(ScanJobs, ABadJobCountIsAUsageError) {
  int status = 0;
  for (const char* n : {"0", "x", "-3", "5000"}) {
    run({"--jobs", n, "A.MSG"}, &status);
    EXPECT_EQ(status, 2) << n;
  }
}

Profile msgProfile() {
  Profile profile;
  profile.firstLineMarker = "Msg #";
  profile.lastLineMarker = " * Origin:";
  return profile;
}

Settings settingsIn(const char* encoding, NoEchoMode noEcho) {
  Settings settings;
  settings.textEncoding = encodingChoiceNamed(encoding)->encoding;
  settings.codePage = encodingChoiceNamed(encoding)->codePage;
  settings.noEchoMode = noEcho;
  return settings;
}

// One file in many small pieces: their starts fall inside overflowed messages, on
// Ctrl-Z bytes and on marker lines of every kind, and the figures are still exactly
// those of one pass, in code page 437, in UTF-8 and in code page 866.
TEST(ScanJobs, PiecesOfOneFileCountAsOnePass) {
  testing::ScratchDir dir("pieces");
  const std::string path = dir.write("BIG.MSG", Capture(99).make(size_t(3) << 20));
  const Profile profile = msgProfile();
  NameList names = {"Marla Quince", "Tobias", "J\x81rgen"};  // the last as its glyphs
  for (const char* encoding : {"cp437", "utf-8", "cp866"}) {
    for (NoEchoMode noEcho : {NoEchoMode::off, NoEchoMode::on}) {
      for (bool wrap : {true, false}) {
        Settings settings = settingsIn(encoding, noEcho);
        settings.lineWrapCheck = wrap;
        SearchWords words;
        settleSearchWords(names, settings, words);
        Settings one = settings;
        TextFile file;
        file.openHost(path);
        const BatchPass expected = scanDownloadFile(file, profile, one, words, {});
        ASSERT_GT(expected.overflowCount, 0);
        for (unsigned pieces : {2u, 7u, 16u, 97u}) {
          Settings many = settings;
          const BatchPass got = countInPieces(path, profile, many, words, pieces, 4096);
          EXPECT_EQ(got.counters.messagesProcessed, expected.counters.messagesProcessed) << pieces;
          EXPECT_EQ(got.counters.namesFound, expected.counters.namesFound) << pieces;
          EXPECT_EQ(got.overflowCount, expected.overflowCount) << pieces;
          EXPECT_EQ(many.noEchoMode, one.noEchoMode) << pieces;
        }
      }
    }
  }
}

// Every unit a pass shows in each output form at once: glyphs with hits marked, the
// file's bytes, JSON and mbox, to `out`.
ShownUnitSink everyForm(std::ostream& out) {
  auto mbox = std::make_shared<MboxWriter>(out, "BIG.MSG", CivilTime{1994, 3, 5, 12, 0, 0}, DateOrder::monthFirst);
  return [&out, mbox](const ShownUnit& u) {
    writeMessage(out, u, true, "1;33");
    writeMessage(out, u, false);
    writeUnitJson(out, "BIG.MSG", u);
    mbox->write(u);
  };
}

// One pass over the file line by line, in every output form, and the same in pieces on
// each number of jobs: the bytes and the figures are the same.
void expectPiecesWriteOnePass(const std::string& path, const Settings& settings, const std::vector<unsigned>& jobsList,
                              const std::string& trace) {
  NameList names = {"Marla Quince", "Tobias", "J\x81rgen"};
  SearchWords words;
  settleSearchWords(names, settings, words);
  const Profile pass = profileForPass(msgProfile(), settings);
  Settings one = settings;
  std::ostringstream expected;
  TextFile file;
  file.openHost(path);
  const BatchPass figures = scanDownloadFile(file, pass, one, words, everyForm(expected), {}, UnitReading::lineByLine);
  ASSERT_GT(expected.str().size(), size_t(1) << 20);
  for (const unsigned jobs : jobsList) {
    Settings many = settings;
    std::ostringstream got;
    const BatchPass gotFigures = scanInPieces(path, pass, many, words, jobs, &got, everyForm, 4096);
    SCOPED_TRACE(trace + " jobs " + std::to_string(jobs));
    EXPECT_TRUE(got.str() == expected.str());
    EXPECT_EQ(gotFigures.counters.messagesProcessed, figures.counters.messagesProcessed);
    EXPECT_EQ(gotFigures.counters.namesFound, figures.counters.namesFound);
    EXPECT_EQ(gotFigures.overflowCount, figures.overflowCount);
    EXPECT_EQ(many.noEchoMode, one.noEchoMode);
  }
}

// The same file in pieces writes, in every output form, the bytes one pass line by
// line writes, in order: the units of a later piece from where the reader before it met it.
TEST(ScanJobs, PiecesOfOneFileWriteWhatOnePassWrites) {
  testing::ScratchDir dir("pieces");
  const std::string path = dir.write("BIG.MSG", Capture(98).make(size_t(3) << 20));
  for (const char* encoding : {"cp437", "utf-8", "cp866"}) {
    for (NoEchoMode noEcho : {NoEchoMode::off, NoEchoMode::on}) {
      for (DisplayMode display : {DisplayMode::searchWords, DisplayMode::all}) {
        Settings settings = settingsIn(encoding, noEcho);
        settings.displayMode = display;
        expectPiecesWriteOnePass(path, settings, {2u, 7u, 16u, 97u},
                                 std::string(encoding) + " noecho " + std::to_string(int(noEcho)) + " display " +
                                     std::to_string(int(display)));
      }
    }
  }
}

// A file of more pieces than jobs: each job takes the next piece nobody has taken, and
// a reader that comes to a piece no job has taken yet reads on through it (one job
// alone reads them all so).
TEST(ScanJobs, MorePiecesThanJobsWriteWhatOnePassWrites) {
  testing::ScratchDir dir("more-pieces");
  const size_t size = 4 * 4 * TextFile::kBlockBytes + 4096;  // four pieces of four blocks
  const std::string path = dir.write("BIG.MSG", Capture(97).make(size));
  for (const auto& [encoding, noEcho] : {std::pair{"cp437", NoEchoMode::off}, std::pair{"cp437", NoEchoMode::on},
                                         std::pair{"utf-8", NoEchoMode::off}})
    expectPiecesWriteOnePass(path, settingsIn(encoding, noEcho), {1u, 2u, 3u},
                             std::string(encoding) + " noecho " + std::to_string(int(noEcho)));
}

// One file large enough to be read in pieces: every output mode writes what one job
// reading line by line writes.
TEST(ScanJobs, OneLargeFileWritesWhatOneJobWrites) {
  testing::ScratchDir dir("large");
  dir.write("MAILSIFT.DAT", "MSG\r\nMsg #\r\n\r\n * Origin:\r\n~~\r\nMarla Quince\r\nTobias\r\n");
  const std::string path = dir.write("LARGE.MSG", Capture(5).make(size_t(2 * kLeastPiece) + 4096));
  for (const std::vector<std::string>& mode :
       {std::vector<std::string>{"--json"}, {"--mbox"}, {"--all", "--text", "bytes"},
        {"--color=always", "--text", "glyphs"}, {"--all", "--list"}, {"--json", "--in", "from,subject"}}) {
    std::vector<std::string> args = {"-c", dir / "MAILSIFT.DAT"};
    args.insert(args.end(), mode.begin(), mode.end());
    args.push_back(path);
    std::vector<std::string> one = args;
    one.insert(one.begin(), {"-j", "1"});
    const std::string expected = run(one, nullptr, UnitReading::lineByLine);
    for (const char* jobs : {"2", "7", "16"}) {
      std::vector<std::string> many = args;
      many.insert(many.begin(), {"-j", jobs});
      EXPECT_TRUE(run(many) == expected) << mode[0] << " jobs " << jobs;
    }
  }
  // Output that fails while the pieces are read: told, exit status 1, and the pieces
  // stop without reading the rest of the file: each job within the first blocks of the
  // piece it began (its first block, that of its first line, one more), beside the
  // run's own look at the file's first block.
  FailingOutput full(1000);
  std::ostream cutOff(&full);
  std::ostringstream scanErr;
  const int64_t before = bytesReadSoFar();
  EXPECT_EQ(runScanCli({"mailsift-scan", "-j", "2", "-c", dir / "MAILSIFT.DAT", "--mbox", path}, cutOff, scanErr, {},
                       "9.9"),
            1);
  EXPECT_LT(bytesReadSoFar() - before, int64_t(2 + 2 * 3) * int64_t(TextFile::kBlockBytes));
  EXPECT_NE(scanErr.str().find("mailsift-scan: write error"), std::string::npos) << scanErr.str();
}

// A file's figures from one pass with NoEcho on, and what reading it in pieces needs.
struct OnePass {
  OnePass(const std::string& path, NameList names) {
    profile.firstLineMarker = "Msg #";
    profile.lastLineMarker = " * Origin:";
    settings.noEchoMode = NoEchoMode::on;
    settleSearchWords(names, settings, words);
    Settings one = settings;
    TextFile file;
    file.openHost(path);
    expected = scanDownloadFile(file, profile, one, words, {});
  }
  // The figures in `pieces` pieces of at least 4096 bytes.
  BatchPass inPieces(const std::string& path, unsigned pieces) const {
    Settings many = settings;
    return countInPieces(path, profile, many, words, pieces, 4096);
  }

  Profile profile;
  Settings settings;
  SearchWords words;
  BatchPass expected;
};

// NoEcho on, every line a first line: a piece boundary inside a line puts the later
// piece's first unit top just after a line that ended the earlier reader's unit. There
// both stand at the same position, neither overflowed, yet the earlier reader carries
// that line into its next unit and the later one scans afresh: they must not be taken
// to meet, or the carried unit is lost.
TEST(ScanJobs, PiecesMeetOnlyWhereTheWholeReaderStateAgrees) {
  testing::ScratchDir dir("carry");
  std::string bytes;
  for (int m = 1; bytes.size() < 40000; ++m) bytes += "Msg #" + std::to_string(m) + " from Tobias\r\n";
  const std::string path = dir.write("LINES.MSG", bytes);
  const OnePass one(path, {"Tobias"});
  for (unsigned pieces : {2u, 3u, 7u}) {
    const BatchPass got = one.inPieces(path, pieces);
    EXPECT_EQ(got.counters.messagesProcessed, one.expected.counters.messagesProcessed) << pieces;
    EXPECT_EQ(got.counters.namesFound, one.expected.counters.namesFound) << pieces;
  }
}


// Files whose lines run on through several pieces: a run of NULs (a sparse file), a
// line without any CR. The figures are those of one pass, and the pieces read the
// file about once: none searches on for its first message through a line that the
// piece before it reads anyway.
TEST(ScanJobs, LinesThatSpanPiecesAreReadOnce) {
  testing::ScratchDir dir("spanning");
  const size_t big = size_t(24) << 20;
  const std::string message = "Msg #1 from Tobias\r\nTo: Marla Quince\r\n * Origin: here\r\n";
  struct Case {
    const char* name;
    std::string bytes;
  };
  const Case cases[] = {
      {"NULs only", std::string(big, '\0')},
      {"two messages, a tail of NULs", message + message + std::string(big, '\0')},
      {"NULs between messages", message + std::string(big, '\0') + "\r\n" + message},
      {"a line without CR between messages", message + std::string(big, 'A') + "\r\n" + message},
      {"a line without CR holding the marker", message + "Msg #2 " + std::string(big, 'A') + "\r\n" + message},
  };
  for (const Case& c : cases) {
    const std::string path = dir.write("SPAN.MSG", c.bytes);
    for (NoEchoMode noEcho : {NoEchoMode::off, NoEchoMode::on}) {
      Profile profile;
      profile.firstLineMarker = "Msg #";
      profile.lastLineMarker = " * Origin:";
      NameList names = {"Marla Quince", "Tobias"};
      Settings settings;
      settings.noEchoMode = noEcho;
      SearchWords words;
      settleSearchWords(names, settings, words);
      Settings one = settings, many = settings;
      TextFile file;
      file.openHost(path);
      int64_t before = bytesReadSoFar();
      const BatchPass expected = scanDownloadFile(file, profile, one, words, {});
      const int64_t readOnce = bytesReadSoFar() - before;
      before = bytesReadSoFar();
      const BatchPass got = countInPieces(path, profile, many, words, 8, 4096);
      const int64_t read = bytesReadSoFar() - before;
      SCOPED_TRACE(std::string(c.name) + (noEcho == NoEchoMode::on ? ", NoEcho on" : ""));
      EXPECT_EQ(got.counters.messagesProcessed, expected.counters.messagesProcessed);
      EXPECT_EQ(got.counters.namesFound, expected.counters.namesFound);
      EXPECT_EQ(got.overflowCount, expected.overflowCount);
      EXPECT_EQ(many.noEchoMode, one.noEchoMode);
      // The search of each piece for its first message reads at most its own piece
      // and a block or two more.
      EXPECT_LT(read, readOnce + int64_t(c.bytes.size()) * 3 / 2) << "one pass read " << readOnce;
    }
  }
}

// The system refuses to start a thread (the fault library fails pthread_create after
// `started` starts): the jobs and the pieces that did start, and this thread, do the
// work, with the same output and figures, and nothing ends the program.
TEST(ScanJobs, ThreadsTheSystemWillNotStartLeaveTheirWorkToTheOthers) {
  if (!testing::faultCasesRun()) GTEST_SKIP() << "the fault library is not preloaded";
  testing::ScratchDir dir("threads");
  const std::string path = dir.write("BIG.MSG", Capture(7).make(size_t(300) << 10));
  const OnePass one(path, {"Marla Quince", "Tobias"});
  for (int started : {0, 1, 3}) {
    std::ostringstream out, err;
    {
      testing::FailedCall refused("pthread_create", EAGAIN, "thread", started);
      runInOrder(8, 4, out, err, [](size_t i, std::ostream& o, std::ostream&) { o << i; });
    }
    EXPECT_EQ(out.str(), "01234567") << started;
    BatchPass got;
    {
      testing::FailedCall refused("pthread_create", EAGAIN, "thread", started);
      got = one.inPieces(path, 7);
    }
    EXPECT_EQ(got.counters.messagesProcessed, one.expected.counters.messagesProcessed) << started;
    EXPECT_EQ(got.counters.namesFound, one.expected.counters.namesFound) << started;
    EXPECT_EQ(got.overflowCount, one.expected.overflowCount) << started;
  }
}

// The output set aside cannot be read back when its turn comes: it is lost, and the
// real stream fails, so that the run says so instead of ending as if all went out.
TEST(ScanJobs, ASpilledOutputThatCannotBeReadBackFailsTheOutput) {
  if (!testing::faultCasesRun()) GTEST_SKIP() << "the fault library is not preloaded";
  testing::ScratchDir dir("spill-read");
  std::ostringstream out;
  {
    const TmpDirAs spillHere(dir.path().c_str());
    testing::FailedCall unreadable("read", EIO, dir.path());
    runSecondAheadOfFirst(out);
  }
  EXPECT_TRUE(out.bad());
  EXPECT_LT(out.str().size(), size_t(kSpillChunks) * kSpillChunk.size());
}

}  // namespace
}  // namespace ms

namespace ms {
namespace {

// The same bytes with LF line ends (and so every lone LF a line end too).
std::string withLfLineEnds(const std::string& bytes) {
  std::string out;
  out.reserve(bytes.size());
  for (size_t i = 0; i < bytes.size(); ++i)
    if (!(bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n')) out += bytes[i];
  return out;
}

// Units whose lines the wrapping cuts where a name lies: inside a word, at a blank in
// the middle of a name, right before one; TAB lines that wrap; a first-line marker
// where a cut puts it; marker lines longer than 80 characters, with blanks and
// without; marker lines beyond ASCII; and, for a configuration whose last-line marker
// is blanks, TAB lines that turn into it.
std::string edgesOfTheWrapping() {
  std::string edges;
  for (int m = 1; m <= 60; ++m) {
    edges += "Msg #" + std::to_string(m);
    if (m % 8 == 3) edges += " From: Someone Important To: Another Person Subject: a long subject, Tobias TAIL";
    if (m % 8 == 6) edges += std::string(90, 'q') + "Tobias";
    edges += m % 10 == 7 ? "\r\nFrom Tobias\r\n" : "\r\nFrom: Tobias\r\n";
    if (m % 4 == 0) edges += std::string(80, 'x') + "Tobias Marla Quince\r\n";
    if (m % 4 == 1) edges += std::string(74 - m % 5, 'y') + " Marla Quince and Tobias\r\n";
    if (m % 4 == 2) edges += "\t" + std::string(70 + m % 9, 'z') + " Tobias\r\n";
    if (m % 4 == 3) edges += "\t - end of Tobias\r\n";
    if (m % 7 == 5) edges += std::string(76, 'y') + " Msg #0 " + std::string(76, 'w') + " cut twice\r\n";
    // Cyrillic of two bytes a letter around 80 characters, a name at the end.
    if (m % 5 == 4) {
      for (int k = 0; k < 70 + m % 13; ++k) edges += "\xD0\xB6";
      edges += " \xD0\x98\xD0\xB2\xD0\xB0\xD0\xBD\r\n";
    }
    // Lines an mbox quotes, and codes with no ASCII glyph.
    if (m % 5 == 3) edges += "From here on, Tobias\r\n>>From the board\r\nFrom\r\n>From \r\n";
    if (m % 10 == 8) edges += std::string("From\0Marla\r\n", 12);
    if (m % 6 == 2) edges += "\xB3 box \x01 Tobias \x7F del \xFF" + std::string(70, '\xC4') + "\r\n";
    edges += (m % 3 ? "" : "\t") + std::string("Marla Quince\r\n");
    edges += std::string("      - end") + (m % 5 == 2 ? " J\xC3\xBCrgen" : "") + "\r\n * Origin: x";
    edges += std::string(m % 6 == 1 ? " J\xC3\xBCrgen" : "");
    if (m % 9 == 4) edges += " A Board Of Some Length, Somewhere In A Town Far Away, Tobias (1:234/567.8)";
    edges += "\r\n\r\n";
  }
  return edges;
}

// UTF-8 text in code page 866: its Cyrillic in the page's bytes, what the page lacks
// as a question mark.
std::string inCodePage866(const std::string& utf8) {
  const auto page = codePageNamed("cp866");
  std::string out;
  for (const char32_t c : utf8Characters(utf8)) {
    size_t b = 0;
    while (b < 256 && (c < 0x80 ? b != c : page->characters[b] != c)) ++b;
    out += b < 256 ? char(b) : '?';
  }
  return out;
}

// Units read where they lie in the reading block, lines uncopied unless shown, write
// what the line-by-line path writes: every output mode, in code page 437, UTF-8 and
// code page 866, with CR LF and LF line ends, both NoEcho modes, with and without the
// wrapping and the upper case check, at 1, 2, 7 and 16 jobs.
TEST(ScanJobs, UnitsReadInTheBlockWriteWhatTheLineByLinePathWrites) {
  testing::ScratchDir dir("skim");
  // A name with a blank in it, one that is also a common word, and one beyond ASCII.
  dir.write("MAILSIFT.DAT",
            "MSG\r\nMsg #\r\n\r\n * Origin:\r\n~~\r\nMarla Quince\r\nTobias\r\nboard\r\nJ\xC3\xBCrgen\r\n");
  dir.write("BLANKS.DAT", "MSG\r\nMsg #\r\n\r\n      - end\r\n~~\r\nMarla Quince\r\nTobias\r\n");
  // Names beyond ASCII, one of them written decomposed.
  dir.write("WORLD.DAT",
            "MSG\r\nMsg #\r\n\r\n * Origin:\r\n~~\r\nTobias\r\nJu\xCC\x88rgen\r\n\xD0\x98\xD0\xB2\xD0\xB0\xD0\xBD "
            "\xD0\xA1\xD0\xBE\xD0\xBA\xD0\xBE\xD0\xBB\xD0\xBE\xD0\xB2\r\n\xD0\x98\xD0\xB2\xD0\xB0\xD0\xBD\r\n"
            "Stra\xC3\x9F" "e\r\nKelvin\r\n\xD0\xBF\xD0\xBE\xD1\x87\xD1\x82\xD0\xB0\r\n");
  std::vector<std::string> files;
  for (int i = 0; i < 4; ++i) {
    std::string bytes = Capture(uint64_t(40 + i)).make(size_t(80000 + 30000 * i));
    if (i % 2 == 1) bytes = withLfLineEnds(bytes);
    files.push_back(dir.write("S" + std::to_string(i) + ".MSG", bytes));
  }
  files.push_back(dir.write("EDGES.MSG", edgesOfTheWrapping()));
  const std::string world = Capture(44).make(60000, kWorldWords);
  files.push_back(dir.write("WORLD.MSG", world));
  files.push_back(dir.write("WORLD866.MSG", inCodePage866(world)));
  const std::vector<std::vector<std::string>> flagSets = {{}, {"--no-upper-case-check"}, {"--no-line-wrap"}};
  const std::vector<std::vector<std::string>> modes = {
      {"--text", "bytes"}, {"--text", "glyphs"}, {"--color=always", "--text", "glyphs"},
      {"--json"},          {"--count"},          {"--count", "--json"},
      {"--mbox"}};
  for (const char* config : {"MAILSIFT.DAT", "BLANKS.DAT", "WORLD.DAT"}) {
    for (const char* encoding : {"cp437", "utf-8", "cp866"}) {
      for (const char* noEcho : {"off", "on"}) {
        for (const std::vector<std::string>& flags : flagSets) {
          for (const std::vector<std::string>& mode : modes) {
            std::vector<std::string> args = {"-c", dir / config, "--noecho", noEcho, "--encoding", encoding};
            args.insert(args.end(), flags.begin(), flags.end());
            args.insert(args.end(), mode.begin(), mode.end());
            args.insert(args.end(), files.begin(), files.end());
            std::vector<std::string> one = args;
            one.insert(one.begin(), {"-j", "1"});
            const std::string expected = run(one, nullptr, UnitReading::lineByLine);
            for (const char* jobs : {"1", "2", "7", "16"}) {
              std::vector<std::string> many = args;
              many.insert(many.begin(), {"-j", jobs});
              EXPECT_TRUE(run(many) == expected) << config << " " << encoding << " noecho " << noEcho << " "
                                                 << (flags.empty() ? "" : flags[0]) << " " << mode[0] << " jobs "
                                                 << jobs;
            }
          }
        }
      }
    }
  }
}

}  // namespace
}  // namespace ms
