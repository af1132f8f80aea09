#include "text/text_file.h"

#include <fcntl.h>
#include <random>
#include <unistd.h>

#include <algorithm>
#include <functional>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/dos_error.h"
#include "platform/vector_width.h"
#include "support/case_name.h"
#include "support/child_process.h"
#include "support/scratch_dir.h"

namespace ms {
namespace {

using ::testing::ElementsAreArray;
using testing::ScratchDir;

constexpr int64_t kBlock = int64_t(TextFile::kBlockBytes);

// The next line, error 62 when there is none.
std::string lineOf(TextFile& file) {
  std::string line;
  if (readLine(file, line) == LineRead::none) throw file.readPastEnd();
  return line;
}

std::string visible(const std::string& line) {
  std::string out;
  for (char c : line) {
    if (c == '\n') out += "\\n";
    else if (c == '\r') out += "\\r";
    else out += c;
  }
  return out;
}

std::string describe(const std::string& line, int64_t start, int64_t next) {
  return visible(line) + "@" + std::to_string(start) + ">" + std::to_string(next);
}

// The next line as "text@start>position", or, at a Ctrl-Z inside the file, "^Z@position"
// and a step past it, the way the error handler reads on: false at the true end.
bool readOneOrSkipCtrlZ(TextFile& file, std::string& line, std::vector<std::string>& seen) {
  if (readLine(file, line) != LineRead::none) {
    seen.push_back(describe(line, file.lineStart(), file.position()));
  } else if (file.position() < file.length()) {
    seen.push_back("^Z@" + std::to_string(file.position()));
    file.seek(file.position() + 1);
  } else {
    return false;
  }
  return true;
}

// Every line so, up to the true end.
std::vector<std::string> readAll(TextFile& file) {
  std::vector<std::string> seen;
  std::string line;
  while (readOneOrSkipCtrlZ(file, line, seen)) {
  }
  return seen;
}

struct RuleLine {
  std::string text;
  int64_t start = 0;
  int64_t next = 0;
  bool ctrlZ = false;  // a Ctrl-Z inside the file, at `start`, skipped
};

// The rule applied a byte at a time to the bytes from `from` (0-based), reading on
// past a Ctrl-Z inside the file.
std::vector<RuleLine> ruleLines(const std::string& d, size_t from, bool unixEnds) {
  std::vector<RuleLine> lines;
  size_t i = from;
  while (i < d.size()) {
    if (d[i] == 26) {
      if (i + 1 < d.size()) lines.push_back({"", int64_t(i) + 1, int64_t(i) + 2, true});
      ++i;
      continue;
    }
    RuleLine line{"", int64_t(i) + 1};
    size_t begin = i;
    while (i < d.size() && d[i] != 26) {
      char c = d[i++];
      if (c == 0) continue;
      bool endsLine = unixEnds ? c == '\n' : c == '\r' && !(i - 1 > begin && d[i - 2] == '\n');
      if (endsLine) {
        if (!unixEnds && i < d.size() && d[i] == '\n') ++i;
        break;
      }
      line.text += c;
    }
    line.next = int64_t(i) + 1;
    lines.push_back(line);
  }
  return lines;
}

std::vector<std::string> described(const std::vector<RuleLine>& lines) {
  std::vector<std::string> out;
  for (const RuleLine& l : lines)
    out.push_back(l.ctrlZ ? "^Z@" + std::to_string(l.start) : describe(l.text, l.start, l.next));
  return out;
}

// The first place where two readings differ, or "" when they agree.
std::string firstDifference(const std::vector<std::string>& got,
                            const std::vector<std::string>& want) {
  for (size_t k = 0; k < std::max(got.size(), want.size()); ++k) {
    std::string g = k < got.size() ? got[k] : "(none)";
    std::string w = k < want.size() ? want[k] : "(none)";
    if (g != w) return "item " + std::to_string(k) + ": got " + g + ", want " + w;
  }
  return "";
}

struct LineCase {
  const char* name;
  std::string bytes;
  std::vector<std::string> lines;
};

using namespace std::string_literals;

const LineCase kLineCases[] = {
    {"CrLfEndsLines", "ab\r\ncd\r\n", {"ab@1>5", "cd@5>9"}},
    {"LoneLfStaysInTheLine", "a\nb\r\n", {"a\\nb@1>6"}},
    {"CrRightAfterLfStays", "a\n\rb\rc", {"a\\n\\rb@1>6", "c@6>7"}},
    {"CrAfterARunOfLfsStays", "a\n\n\rb\r\n", {"a\\n\\n\\rb@1>8"}},
    {"LfOfCrLfKeepsNoCr", "a\r\n\rb", {"a@1>4", "@4>5", "b@5>6"}},
    {"LfAfterCrLfStartsTheNextLine", "a\r\n\n\rb\r", {"a@1>4", "\\n\\rb@4>8"}},
    {"CrCrIsAnEmptyLine", "a\r\rb", {"a@1>3", "@3>4", "b@4>5"}},
    {"SecondCrAfterLfCrEnds", "a\n\r\rb", {"a\\n\\r@1>5", "b@5>6"}},
    {"NulDropped", "a\0b\0\r\n"s, {"ab@1>7"}},
    {"NulSeparatesLfAndCr", "a\n\0\rb"s, {"a\\n@1>5", "b@5>6"}},
    {"NulSeparatesCrAndLf", "a\r\0\nb\r"s, {"a@1>3", "\\nb@3>7"}},
    {"NulsOnlyMakeAnEmptyLine", "\0\0"s, {"@1>3"}},
    {"OtherBytesStay", "\t\x1b\xff \x07\r", {"\t\x1b\xff \x07@1>7"}},
    {"CtrlZMidLineCutsItAndTheRestReadsOn", "ab\x1a" "cd\r\n", {"ab@1>3", "^Z@3", "cd@4>8"}},
    {"CtrlZAsLastByteIsTheEnd", "ab\r\n\x1a", {"ab@1>5"}},
    {"CtrlZFirst", "\x1a" "ab", {"^Z@1", "ab@2>4"}},
    {"CtrlZRightAfterCr", "ab\r\x1a\r\n", {"ab@1>4", "^Z@4", "@5>7"}},
    {"NoFinalLineEnd", "ab\r\ncd", {"ab@1>5", "cd@5>7"}},
    {"FinalCrWithoutLf", "ab\r", {"ab@1>4"}},
    {"EmptyFile", "", {}},
    {"LeadingLfStays", "\nab\r", {"\\nab@1>5"}},
};

class LineRule : public ::testing::TestWithParam<LineCase> {};

TEST_P(LineRule, SplitsAndPositions) {
  ScratchDir dir;
  std::string path = dir.write("f.txt", GetParam().bytes);
  // Tiny blocks put a block edge between every pair of bytes.
  for (size_t block : {size_t(1), size_t(2), size_t(3), TextFile::kBlockBytes}) {
    TextFile file(block);
    file.openHost(path);
    EXPECT_FALSE(file.unixLineEnds());
    EXPECT_EQ(file.length(), int64_t(GetParam().bytes.size()));
    EXPECT_THAT(readAll(file), ElementsAreArray(GetParam().lines)) << "block " << block;
  }
}

INSTANTIATE_TEST_SUITE_P(TextFile, LineRule, ::testing::ValuesIn(kLineCases), testing::ByName());

// The file from its start in pieces of at most maxKeep bytes: even-numbered lines are
// read on piece by piece, odd ones skipped after their first piece ("..." marks a
// skip that dropped bytes).
std::vector<std::string> readInPieces(TextFile& file, size_t maxKeep) {
  std::vector<std::string> seen;
  std::string piece;
  file.seek(1);
  for (int lineNumber = 0;;) {
    if (readLine(file, piece, maxKeep) == LineRead::none) {
      if (file.position() >= file.length()) return seen;
      file.seek(file.position() + 1);
      continue;
    }
    int64_t start = file.lineStart();
    std::string line = piece;
    if (lineNumber++ % 2 == 0) {
      while (file.truncated()) {
        if (piece.size() != maxKeep) line += "(short piece)";
        if (readLine(file, piece, maxKeep) == LineRead::none) line += "(lost)";
        line += piece;
      }
    } else if (file.truncated()) {
      line += "...";
      file.skipRestOfLine();
    }
    seen.push_back(describe(line, start, file.position()));
  }
}

// What readInPieces gives for the rule's lines.
std::vector<std::string> cutLines(const std::vector<RuleLine>& lines, size_t maxKeep) {
  std::vector<std::string> want;
  int lineNumber = 0;
  for (const RuleLine& l : lines) {
    if (l.ctrlZ) continue;
    std::string text = l.text;
    if (lineNumber++ % 2 == 1 && text.size() > maxKeep) text = text.substr(0, maxKeep) + "...";
    want.push_back(describe(text, l.start, l.next));
  }
  return want;
}

// readAll with block walks between the reads: each walk takes a few lines, plain
// lines in a batch by a random rule and single ones, and is passed or dropped at
// random; what it passed is described as readAll would have read it.
std::vector<std::string> readAllWalking(TextFile& file, std::mt19937& random) {
  std::vector<std::string> seen;
  std::string line;
  for (;;) {
    const int64_t from = file.position();
    BlockWalk walk = file.walk();
    std::vector<std::pair<std::string, int64_t>> walked;  // text, start
    const char* base = nullptr;
    for (int round = 0; round < 3; ++round) {
      PlainLineRule rule;
      rule.maxLength = random() % 4 == 0 ? SIZE_MAX : random() % 8;
      for (int k = 0; k < 2; ++k) rule.looked[static_cast<unsigned char>("ab\r\n"[random() % 4])] = true;
      uint32_t start[4], length[4];
      const size_t got = walk.plainLines(rule, base, start, length, 1 + random() % 4);
      for (size_t i = 0; i < got; ++i) walked.emplace_back(std::string(base + start[i], length[i]), from + start[i]);
      std::string_view one;
      if (!walk.line(one, random() % 3 == 0 ? random() % 4 : SIZE_MAX)) break;
      if (!base) base = one.data();
      walked.emplace_back(std::string(one), walk.lineStart());
    }
    if (!walked.empty() && random() % 3 != 0) {
      file.passWalk(walk);
      if (file.lineStart() != walked.back().second) seen.push_back("(walk passed with another line start)");
      for (size_t i = 0; i < walked.size(); ++i)
        seen.push_back(describe(walked[i].first, walked[i].second,
                                i + 1 < walked.size() ? walked[i + 1].second : file.position()));
    }
    if (!readOneOrSkipCtrlZ(file, line, seen)) return seen;
  }
}

struct ScanCase {
  const char* name;
  StopScan scan;
};

class EveryStopScan : public ::testing::TestWithParam<ScanCase> {};

// Random bytes rich in CR, LF, NUL and Ctrl-Z, read whole, from random positions, in
// cut pieces and with block walks between the reads, at block sizes that put block
// edges everywhere; with each way of
// scanning a block, not only the one this machine would pick.
TEST_P(EveryStopScan, AgreesWithTheRuleAppliedByteByByte) {
  const StopScan scan = GetParam().scan;
  if (!TextFile::hasStopScan(scan)) GTEST_SKIP() << "not on this machine";
  ScratchDir dir;
  std::mt19937 random(1992);
  for (int trial = 0; trial < 24; ++trial) {
    bool unixEnds = trial % 4 == 3;
    const std::string alphabet = unixEnds ? "aab\n\0\x1a"s : "aab\r\n\0\x1a"s;
    std::string bytes(2000 + random() % 2000, ' ');
    for (char& c : bytes) c = alphabet[random() % alphabet.size()];
    std::string path = dir.write("random", bytes);
    for (size_t block : {size_t(1), size_t(5), size_t(64), size_t(100), size_t(4096)}) {
      SCOPED_TRACE("trial " + std::to_string(trial) + ", block " + std::to_string(block));
      TextFile file(block, scan);
      file.openHost(path);
      ASSERT_EQ(file.unixLineEnds(), unixEnds);
      EXPECT_EQ(firstDifference(readAll(file), described(ruleLines(bytes, 0, unixEnds))), "");

      size_t from = random() % bytes.size();
      file.seek(int64_t(from) + 1);
      EXPECT_EQ(firstDifference(readAll(file), described(ruleLines(bytes, from, unixEnds))), "");

      size_t maxKeep = 1 + random() % 4;
      std::vector<std::string> want = cutLines(ruleLines(bytes, 0, unixEnds), maxKeep);
      EXPECT_EQ(firstDifference(readInPieces(file, maxKeep), want), "") << "maxKeep " << maxKeep;

      file.seek(1);
      EXPECT_EQ(firstDifference(readAllWalking(file, random), described(ruleLines(bytes, 0, unixEnds))), "");
    }
  }
}

INSTANTIATE_TEST_SUITE_P(TextFile, EveryStopScan,
                         ::testing::Values(ScanCase{"Avx512", StopScan::avx512}, ScanCase{"Avx2", StopScan::avx2},
                                           ScanCase{"Sse2", StopScan::sse2},
                                           ScanCase{"Bytes", StopScan::bytes}),
                         testing::ByName());

// A walk that goes far past the stops the file had listed for its own reads (16 KiB
// of them at a time): dropped, it leaves the file reading from where it stood;
// passed, from where it ended.
TEST(TextFile, AWalkPastTheListedStopsLeavesTheFileReadingRight) {
  ScratchDir dir;
  std::string text;
  std::vector<std::string> lines;
  for (int i = 0; i < 6000; ++i) {
    lines.push_back("line " + std::to_string(i));
    text += lines.back() + "\r\n";
  }
  const std::string path = dir.write("f", text);
  for (const bool pass : {false, true}) {
    TextFile file;
    file.openHost(path);
    EXPECT_EQ(lineOf(file), lines[0]);
    BlockWalk walk = file.walk();
    std::string_view line;
    size_t walked = 0;
    while (walked < 4000 && walk.line(line)) {
      EXPECT_EQ(line, lines[1 + walked]);
      ++walked;
    }
    ASSERT_EQ(walked, size_t(4000));
    size_t next = 1;
    if (pass) {
      file.passWalk(walk);
      next += walked;
    }
    for (; next < 4100; ++next) ASSERT_EQ(lineOf(file), lines[next]) << "pass " << pass;
  }
}

// A cap on the vector width (MAILSIFT_VECTOR_WIDTH) caps the stop scan too, and the
// scan of each width reads the same lines.
TEST(TextFile, EachVectorWidthHasAStopScanThatReadsTheSameLines) {
  ScratchDir dir;
  std::mt19937 random(31);
  std::string bytes(200000, ' ');
  for (char& c : bytes) c = "aaaab\r\n\0\x1a"[random() % 9];
  const std::string path = dir.write("f", bytes);
  TextFile plain(TextFile::kBlockBytes, StopScan::bytes);
  plain.openHost(path);
  const std::vector<std::string> want = readAll(plain);
  for (const VectorWidth width : {VectorWidth::bits512, VectorWidth::bits256, VectorWidth::bits128}) {
    const StopScan scan = fastestStopScan(width);
    if (width != VectorWidth::bits512) {
      EXPECT_NE(scan, StopScan::avx512);
    }
    if (width == VectorWidth::bits128) {
      EXPECT_NE(scan, StopScan::avx2);
    }
    ASSERT_TRUE(TextFile::hasStopScan(scan));
    TextFile file(TextFile::kBlockBytes, scan);
    file.openHost(path);
    EXPECT_EQ(firstDifference(readAll(file), want), "") << int(width) << " bits";
  }
  if (TextFile::hasStopScan(StopScan::avx2)) {
    EXPECT_EQ(fastestStopScan(VectorWidth::bits256), StopScan::avx2);
  }
  if (TextFile::hasStopScan(StopScan::avx512)) {
    EXPECT_EQ(fastestStopScan(VectorWidth::bits512), StopScan::avx512);
  }
}

TEST(TextFile, ReadPastTheEndIsError62AndLeavesThePositionAtTheCtrlZ) {
  ScratchDir dir;
  TextFile file;
  file.openHost(dir.write("f.txt", "x\x1ay"));
  EXPECT_EQ(lineOf(file), "x");
  EXPECT_TRUE(file.atEndOrCtrlZ());
  try {
    lineOf(file);
    FAIL() << "no error";
  } catch (const DosError& e) {
    EXPECT_EQ(e.number, err::readPastEnd);
  }
  EXPECT_EQ(file.position(), 2);
  file.seek(3);
  EXPECT_EQ(lineOf(file), "y");
  EXPECT_TRUE(file.atEndOrCtrlZ());
  std::string line = "old";
  EXPECT_EQ(readLine(file, line), LineRead::none);
  EXPECT_EQ(line, "");
}

TEST(TextFile, LinesAcrossTheBlockBoundary) {
  // A CR as the block's last byte with its LF in the next block, a LF CR split the
  // same way, and a line longer than two blocks.
  std::string crLf = std::string(kBlock - 1, 'x') + "\r\nz\r\n";
  std::string lfCr = std::string(kBlock - 1, 'x') + "\n\rq\r";
  std::string longLine = "ab\r\n" + std::string(2 * kBlock + 7, 'y') + "\r\nend";
  ScratchDir dir;
  TextFile file;

  file.openHost(dir.write("a", crLf));
  EXPECT_EQ(lineOf(file).size(), size_t(kBlock - 1));
  EXPECT_EQ(file.position(), kBlock + 2);
  EXPECT_EQ(lineOf(file), "z");
  EXPECT_EQ(file.lineStart(), kBlock + 2);

  file.openHost(dir.write("b", lfCr));
  EXPECT_EQ(lineOf(file), std::string(kBlock - 1, 'x') + "\n\rq");
  EXPECT_TRUE(file.atEndOrCtrlZ());

  file.openHost(dir.write("c", longLine));
  EXPECT_EQ(lineOf(file), "ab");
  EXPECT_EQ(lineOf(file), std::string(2 * kBlock + 7, 'y'));
  EXPECT_EQ(lineOf(file), "end");
  EXPECT_EQ(file.lineStart(), 4 + 2 * kBlock + 7 + 2 + 1);
}

TEST(TextFile, UnixLineEndsWhenTheFirst64KiBHoldMoreLoneLfThanCr) {
  ScratchDir dir;
  TextFile file;
  file.openHost(dir.write("unix", "a\0b\nc\n\nd\x1a"s));
  EXPECT_TRUE(file.unixLineEnds());
  EXPECT_THAT(readAll(file), ElementsAreArray({"ab@1>5", "c@5>7", "@7>8", "d@8>9"}));

  // A CR after the first 64 KiB does not change the decision.
  file.openHost(dir.write("late-cr", "x\n" + std::string(70000, 'x') + "\nA\rB\n"));
  EXPECT_TRUE(file.unixLineEnds());
  lineOf(file);
  lineOf(file);
  EXPECT_EQ(lineOf(file), "A\rB");

  // As many CR as lone LF in the first 64 KiB, or no line end there at all: the rule
  // as it stands.
  file.openHost(dir.write("dos", "a\nb\r"));
  EXPECT_FALSE(file.unixLineEnds());
  // A stray CR among many LF line ends is a character of its line.
  file.openHost(dir.write("stray-cr", "one\ntw\ro\nthree\n"));
  EXPECT_TRUE(file.unixLineEnds());
  EXPECT_THAT(readAll(file), ElementsAreArray({"one@1>5", "tw\\ro@5>10", "three@10>16"}));
  // A DOS file with a few lone LF stays a DOS file: the LF stay in their lines.
  file.openHost(dir.write("dos-few-lf", "a\r\nb\nc\r\nd\r\ne\nf\r\n"));
  EXPECT_FALSE(file.unixLineEnds());
  EXPECT_THAT(readAll(file), ElementsAreArray({"a@1>4", "b\\nc@4>9", "d@9>12", "e\\nf@12>17"}));
  // CR LF pairs count for neither side: their LF follows a CR.
  file.openHost(dir.write("pairs", "a\r\nb\r\nc\nd\n"));
  EXPECT_FALSE(file.unixLineEnds());
  file.openHost(dir.write("late-lf", std::string(70000, 'x') + "\ny"));
  EXPECT_FALSE(file.unixLineEnds());
  EXPECT_EQ(lineOf(file), std::string(70000, 'x') + "\ny");
}

TEST(TextFile, SeekMovesTheReadPosition) {
  ScratchDir dir;
  TextFile file;
  file.openHost(dir.write("f", "one\r\ntwo\r\na\n\rb\r"));
  for (int64_t bad : {int64_t(0), int64_t(-5)}) {
    try {
      file.seek(bad);
      FAIL() << "no error for " << bad;
    } catch (const DosError& e) {
      EXPECT_EQ(e.number, err::badRecordNumber);
    }
  }
  file.seek(7);
  EXPECT_EQ(lineOf(file), "wo");
  EXPECT_EQ(file.lineStart(), 7);
  file.seek(1);
  EXPECT_EQ(lineOf(file), "one");
  // A CR at the seek target begins the line: no LF before it belongs to the line.
  file.seek(13);
  EXPECT_EQ(lineOf(file), "");
  EXPECT_EQ(lineOf(file), "b");
  // Past the end: the next read fails as at the end, and the position stays.
  file.seek(100);
  EXPECT_TRUE(file.atEndOrCtrlZ());
  std::string line;
  EXPECT_EQ(readLine(file, line), LineRead::none);
  EXPECT_EQ(file.position(), 100);
  EXPECT_EQ(file.length(), 15);
}

TEST(TextFile, KeepsAtMostMaxKeepBytesOfALongLine) {
  ScratchDir dir;
  TextFile file;
  file.openHost(dir.write("f", "abcdefgh\r\nxyz\r\nab\n\rc\r"));
  std::string line;

  ASSERT_EQ(readLine(file, line, 3), LineRead::cut);
  EXPECT_EQ(line, "abc");
  EXPECT_TRUE(file.truncated());
  EXPECT_EQ(file.position(), 4);
  file.skipRestOfLine();
  EXPECT_FALSE(file.truncated());
  EXPECT_EQ(file.position(), 11);
  EXPECT_EQ(file.lineStart(), 1);

  // Exactly maxKeep bytes is a whole line.
  ASSERT_EQ(readLine(file, line, 3), LineRead::whole);
  EXPECT_EQ(line, "xyz");
  EXPECT_FALSE(file.truncated());

  // Reading on from a cut: the kept LF still keeps the CR that follows it.
  ASSERT_EQ(readLine(file, line, 3), LineRead::cut);
  EXPECT_EQ(line, "ab\n");
  EXPECT_TRUE(file.truncated());
  ASSERT_EQ(readLine(file, line), LineRead::whole);
  EXPECT_EQ(line, "\rc");
  EXPECT_EQ(file.lineStart(), 19);
  EXPECT_FALSE(file.truncated());
}

TEST(TextFile, SkipsTheRestOfALineLongerThanABlock) {
  ScratchDir dir;
  TextFile file;
  file.openHost(dir.write("f", std::string(3 * kBlock, 'q') + "\r\nnext\r\n"));
  std::string line;
  ASSERT_EQ(readLine(file, line, 100), LineRead::cut);
  EXPECT_EQ(line, std::string(100, 'q'));
  file.skipRestOfLine();
  EXPECT_EQ(lineOf(file), "next");
  EXPECT_EQ(file.lineStart(), 3 * kBlock + 3);
}

// A run of NULs inside a line is dropped whole, however long; the hook of long lines
// is called inside it at block ends, and a hook that gives the read up (by its answer
// or by a throw) leaves the line cut where it stood, its rest read as the next piece.
TEST(TextFile, LongNulRunsAndTheHookInsideALongLine) {
  ScratchDir dir;
  const size_t run = size_t(5) * TextFile::kBlockBytes + 77;
  const std::string path = dir.write("f", "ab" + std::string(run, '\0') + "cd\r\nnext\r\n");
  TextFile file;
  file.openHost(path);
  std::vector<int64_t> calls;
  file.setLongLineHook([&] {
    calls.push_back(file.position());
    return true;
  });
  EXPECT_EQ(lineOf(file), "abcd");
  EXPECT_EQ(lineOf(file), "next");
  // Once the line has taken a whole block, at every block end after.
  EXPECT_EQ(calls, (std::vector<int64_t>{int64_t(2 * kBlock) + 1, int64_t(3 * kBlock) + 1,
                                         int64_t(4 * kBlock) + 1, int64_t(5 * kBlock) + 1}));

  struct GiveUp {};
  std::string line;
  const std::function<bool()> givingUp[] = {[] { return false; }, []() -> bool { throw GiveUp{}; }};
  for (const auto& hook : givingUp) {
    file.setLongLineHook(hook);
    file.seek(1);
    bool thrown = false;
    try {
      EXPECT_EQ(readLine(file, line), LineRead::givenUp);
      EXPECT_EQ(line, "ab");
    } catch (const GiveUp&) {
      thrown = true;
    }
    EXPECT_EQ(thrown, &hook == &givingUp[1]);
    EXPECT_TRUE(file.truncated());
    EXPECT_EQ(file.position(), int64_t(2 * kBlock) + 1);
    file.setLongLineHook({});
    ASSERT_EQ(readLine(file, line), LineRead::whole);
    EXPECT_EQ(line, "cd");
    EXPECT_EQ(lineOf(file), "next");
  }

  // Skipping the rest of a cut line is given up the same way.
  file.setLongLineHook([] { return false; });
  file.seek(1);
  ASSERT_EQ(readLine(file, line, 1), LineRead::cut);
  EXPECT_FALSE(file.skipRestOfLine());
  EXPECT_TRUE(file.truncated());
  EXPECT_EQ(file.position(), int64_t(2 * kBlock) + 1);
}

TEST(TextFile, ReadsPastFourGiBInASparseFile) {
  ScratchDir dir;
  std::string path = dir.write("big", "");
  const int64_t at = (int64_t(1) << 32) - 2;  // the line spans the 4 GiB mark
  int fd = ::open(path.c_str(), O_WRONLY);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(::pwrite(fd, "abc\r\n", 5, off_t(at)), 5);
  ::close(fd);

  TextFile file;
  file.openHost(path);
  EXPECT_EQ(file.length(), at + 5);
  file.seek(at + 1);
  EXPECT_EQ(lineOf(file), "abc");
  EXPECT_EQ(file.lineStart(), at + 1);
  EXPECT_EQ(file.position(), at + 6);
  // NULs before it are dropped, the start stays exact.
  file.seek(at - 9);
  EXPECT_EQ(lineOf(file), "abc");
  EXPECT_EQ(file.lineStart(), at - 9);
}

TEST(TextFile, OpenFailuresCarryTheirNumbers) {
  ScratchDir dir;
  auto numberOf = [](auto open) {
    try {
      open();
    } catch (const DosError& e) {
      return e.number;
    }
    return 0;
  };
  TextFile file;
  EXPECT_EQ(numberOf([&] { file.openHost(dir / "missing.txt"); }), err::fileNotFound);
  EXPECT_EQ(numberOf([&] { file.openHost(dir / "nodir/missing.txt"); }), err::pathNotFound);
  EXPECT_EQ(numberOf([&] { file.open("C:\\MSGS\\A.TXT"); }), err::pathNotFound);
  EXPECT_EQ(numberOf([&] { file.openHost(dir.path()); }), err::badFileName);
  ASSERT_EQ(::mkfifo((dir / "pipe").c_str(), 0600), 0);
  EXPECT_EQ(numberOf([&] { file.openHost(dir / "pipe"); }), err::badFileName);
  EXPECT_FALSE(file.isOpen());
}

TEST(TextFile, OpensADosNameCaseInsensitivelyAndMoves) {
  ScratchDir dir;
  dir.write("Mail/mailsift.dat", "x\r\n");
  TextFile file;
  file.open(dir.path() + "\\MAIL\\MAILSIFT.DAT");
  TextFile moved = std::move(file);
  EXPECT_TRUE(moved.isOpen());
  EXPECT_EQ(lineOf(moved), "x");
  moved.close();
  EXPECT_FALSE(moved.isOpen());
}

}  // namespace
}  // namespace ms

namespace ms {
namespace {

TEST(TextFile, AFileTruncatedWhileReadEndsWhereItNowEnds) {
  // Lines "line 000" to "line 199" with CR LF: 10 bytes each; blocks of 64 bytes, so
  // most of the file is not read yet when it shrinks.
  std::string bytes;
  for (int i = 0; i < 200; ++i) bytes += "line " + std::string(i < 10 ? "00" : i < 100 ? "0" : "") + std::to_string(i) + "\r\n";
  const std::vector<std::string> tenLines = {
      "line 010@101>111", "line 011@111>121", "line 012@121>131", "line 013@131>141", "line 014@141>151",
      "line 015@151>161", "line 016@161>171", "line 017@171>181", "line 018@181>191", "line 019@191>201"};
  struct Case {
    const char* name;
    off_t newSize;  // past the block being read, which keeps what it holds
    std::vector<std::string> rest;  // the lines read after the truncation
  };
  const Case cases[] = {
      {"at a line end", 200, tenLines},
      {"inside a line", 164, {tenLines[0], tenLines[1], tenLines[2], tenLines[3], tenLines[4], tenLines[5], "line@161>165"}},
  };
  for (const Case& k : cases) {
    ScratchDir dir;
    const std::string path = dir.write("shrinks.txt", bytes);
    TextFile file(64);
    file.openHost(path);
    for (int i = 0; i < 10; ++i) lineOf(file);
    ASSERT_EQ(::truncate(path.c_str(), k.newSize), 0);
    // No Ctrl-Z is taken for the bytes that are gone ("^Z@..."): the reading ends at once.
    EXPECT_THAT(readAll(file), ElementsAreArray(k.rest)) << k.name;
    EXPECT_EQ(file.length(), k.newSize) << k.name;
  }
}

}  // namespace
}  // namespace ms

namespace ms {
namespace {

// A line that runs over many blocks is held once, in the string it is read into: no
// copy in the file's own buffer, no room doubled and copied as it grows.
TEST(TextFileMemory, ALongLineIsHeldOnce) {
  ScratchDir dir("long_line");
  constexpr size_t kLine = size_t(48) << 20;
  const std::string path = dir / "LONG.MSG";
  {
    const std::string line(kLine, 'x');
    dir.write("LONG.MSG", "Msg #1\r\n" + line + "\r\nend\r\n");
  }
#ifndef __SANITIZE_ADDRESS__
  // Tenths of the line's size taken at the peak.
  const int tenths = testing::statusInChild([&] {
    TextFile file;
    file.openHost(path);
    std::string line;
    readLine(file, line);
    const int64_t before = testing::peakResident();
    readLine(file, line);
    if (line.size() != kLine) return 255;
    return int((testing::peakResident() - before) * 10 / int64_t(kLine));
  });
  EXPECT_GE(tenths, 0);
  EXPECT_LE(tenths, 12) << "tenths of the line's size at the peak";
#endif
}

}  // namespace
}  // namespace ms
