/*
 * Checks how TextFile cuts a file's bytes into lines and which 1-based positions it reports on the
 * way. Each test writes its bytes to a temporary directory, opens them and compares lines, starts
 * and positions, either through readAll or call by call. Position, line start and the cut-line
 * state carry over from one read to the next, so the order of calls within a test matters. Block
 * edges, the choice of line-end rule, seeks, limited reads, offsets beyond 4 GiB and failed opens
 * follow the basic line table.
 */
#include "config/text_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "console/dos_error.h"
#include "console/temp_dir.h"

namespace ms {
namespace {

using ::testing::ElementsAreArray;
using testing::TempDir;

// Signed, because it is mixed with file positions in the sums below.
constexpr int64_t kBlock = int64_t(TextFile::kBlockBytes);

// Writes CR and LF as two-character escapes so that the expected strings can show them; other
// bytes, including control codes, pass unchanged.
std::string visible(const std::string& line) {
  std::string out;
  for (char c : line) {
    if (c == '\n') out += "\\n";
    else if (c == '\r') out += "\\r";
    else out += c;
  }
  return out;
}

// Every line as "text@start>position", reading on past a Ctrl-Z inside the file the
// way the error handler does ("^Z@position"), up to the true end.
std::vector<std::string> readAll(TextFile& file) {
  std::vector<std::string> seen;
  std::string line;
  for (;;) {
    // False means a Ctrl-Z or the end. In "ab\r\n\x1a" the Ctrl-Z is at position 5 of 5, so the
    // comparison below takes it as the end and no "^Z" entry appears.
    if (file.readLine(line)) {
      seen.push_back(visible(line) + "@" + std::to_string(file.lineStart()) + ">" +
                     std::to_string(file.position()));
    } else if (file.position() < file.length()) {
      seen.push_back("^Z@" + std::to_string(file.position()));
      file.seek(file.position() + 1);
    } else {
      return seen;
    }
  }
}

// The bytes are a std::string since some cases contain NULs, which need the s suffix on the
// literal to survive.
struct LineCase {
  const char* name;
  std::string bytes;
  std::vector<std::string> lines;
};

using namespace std::string_literals;

// A CR ends a line and takes an LF directly after it along. An LF not taken that way is text, and
// so is a CR straight after it: in "a\n\r\rb" the first CR is kept and the second ends the line,
// leaving position 5. NULs are dropped but still separate their neighbours, so in "a\n\0\rb" the
// CR does end the line.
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
  TempDir dir;
  TextFile file;
  file.openHost(dir.write("f.txt", GetParam().bytes));
  // A case that holds an LF must also hold a CR, or the file would be judged to have Unix line
  // ends and be split by the other rule.
  EXPECT_FALSE(file.unixLineEnds());
  // Dropped NULs and Ctrl-Zs still count in the length, as they do in positions.
  EXPECT_EQ(file.length(), int64_t(GetParam().bytes.size()));
  EXPECT_THAT(readAll(file), ElementsAreArray(GetParam().lines));
}

// The case name becomes part of the test name, so it must be unique and made of letters and
// digits.
INSTANTIATE_TEST_SUITE_P(TextFile, LineRule, ::testing::ValuesIn(kLineCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(TextFile, ReadPastTheEndIsError62AndLeavesThePositionAtTheCtrlZ) {
  TempDir dir;
  TextFile file;
  file.openHost(dir.write("f.txt", "x\x1ay"));
  EXPECT_EQ(file.readLine(), "x");
  EXPECT_TRUE(file.atEndOrCtrlZ());
  try {
    // This form of readLine reports the end by throwing; the form that fills a string returns
    // false instead.
    file.readLine();
    FAIL() << "no error";
  } catch (const DosError& e) {
    EXPECT_EQ(e.number, err::readPastEnd);
  }
  EXPECT_EQ(file.position(), 2);
  file.seek(3);
  EXPECT_EQ(file.readLine(), "y");
  EXPECT_TRUE(file.atEndOrCtrlZ());
  // A failed read must empty the string, so that a caller does not take the previous line for a
  // new one.
  std::string line = "old";
  EXPECT_FALSE(file.readLine(line));
  EXPECT_EQ(line, "");
}

TEST(TextFile, LinesAcrossTheBlockBoundary) {
  // A CR as the block's last byte with its LF in the next block, a LF CR split the
  // same way, and a line longer than two blocks.
  std::string crLf = std::string(kBlock - 1, 'x') + "\r\nz\r\n";
  // The LF is the block's last byte and the CR the next block's first. The CR is text only if the
  // reader remembers the LF across the refill.
  std::string lfCr = std::string(kBlock - 1, 'x') + "\n\rq\r";
  std::string longLine = "ab\r\n" + std::string(2 * kBlock + 7, 'y') + "\r\nend";
  TempDir dir;
  TextFile file;

  file.openHost(dir.write("a", crLf));
  EXPECT_EQ(file.readLine().size(), size_t(kBlock - 1));
  // The CR is at position kBlock and its LF at kBlock + 1. The LF has to be consumed with this
  // line although it lies in the next block, or "z" would start with it.
  EXPECT_EQ(file.position(), kBlock + 2);
  EXPECT_EQ(file.readLine(), "z");
  EXPECT_EQ(file.lineStart(), kBlock + 2);

  // Opening again on the same object replaces the file and starts at position 1.
  file.openHost(dir.write("b", lfCr));
  EXPECT_EQ(file.readLine(), std::string(kBlock - 1, 'x') + "\n\rq");
  EXPECT_TRUE(file.atEndOrCtrlZ());

  file.openHost(dir.write("c", longLine));
  EXPECT_EQ(file.readLine(), "ab");
  EXPECT_EQ(file.readLine(), std::string(2 * kBlock + 7, 'y'));
  EXPECT_EQ(file.readLine(), "end");
  // 4 bytes for "ab" with its line end, the long line, 2 for its CR LF, and 1 because positions
  // start at 1.
  EXPECT_EQ(file.lineStart(), 4 + 2 * kBlock + 7 + 2 + 1);
}

TEST(TextFile, UnixLineEndsWhenTheFirst64KiBHoldLfButNoCr) {
  TempDir dir;
  TextFile file;
  file.openHost(dir.write("unix", "a\0b\nc\n\nd\x1a"s));
  EXPECT_TRUE(file.unixLineEnds());
  // With Unix line ends each LF ends a line, so the two in a row give an empty one at 7. NULs are
  // dropped here too.
  EXPECT_THAT(readAll(file), ElementsAreArray({"ab@1>5", "c@5>7", "@7>8", "d@8>9"}));

  // A CR after the first 64 KiB does not change the decision.
  file.openHost(dir.write("late-cr", "x\n" + std::string(70000, 'x') + "\nA\rB\n"));
  EXPECT_TRUE(file.unixLineEnds());
  file.readLine();
  file.readLine();
  // Under the Unix rule a CR is ordinary text.
  EXPECT_EQ(file.readLine(), "A\rB");

  // A CR in the first 64 KiB, or no line end there at all: the rule as it stands.
  file.openHost(dir.write("dos", "a\nb\r"));
  EXPECT_FALSE(file.unixLineEnds());
  // The only LF comes after 70000 bytes, beyond the 65536 looked at, so it stays inside the line.
  file.openHost(dir.write("late-lf", std::string(70000, 'x') + "\ny"));
  EXPECT_FALSE(file.unixLineEnds());
  EXPECT_EQ(file.readLine(), std::string(70000, 'x') + "\ny");
}

TEST(TextFile, SeekMovesTheReadPosition) {
  TempDir dir;
  TextFile file;
  file.openHost(dir.write("f", "one\r\ntwo\r\na\n\rb\r"));
  // Positions start at 1, so zero and negative targets are refused.
  for (int64_t bad : {int64_t(0), int64_t(-5)}) {
    try {
      file.seek(bad);
      FAIL() << "no error for " << bad;
    } catch (const DosError& e) {
      EXPECT_EQ(e.number, err::badRecordNumber);
    }
  }
  // Position 7 is the "w" of "two": a seek may land inside a line, and the read takes that place
  // as the line's start.
  file.seek(7);
  EXPECT_EQ(file.readLine(), "wo");
  EXPECT_EQ(file.lineStart(), 7);
  file.seek(1);
  EXPECT_EQ(file.readLine(), "one");
  // A CR at the seek target begins the line: no LF before it belongs to the line.
  file.seek(13);
  EXPECT_EQ(file.readLine(), "");
  EXPECT_EQ(file.readLine(), "b");
  // Past the end: the next read fails as at the end, and the position stays.
  file.seek(100);
  EXPECT_TRUE(file.atEndOrCtrlZ());
  std::string line;
  EXPECT_FALSE(file.readLine(line));
  EXPECT_EQ(file.position(), 100);
  EXPECT_EQ(file.length(), 15);
}

TEST(TextFile, KeepsAtMostMaxKeepBytesOfALongLine) {
  TempDir dir;
  TextFile file;
  file.openHost(dir.write("f", "abcdefgh\r\nxyz\r\nab\n\rc\r"));
  std::string line;

  // Three bytes are kept and the read stops at position 4 inside the line. Skipping the rest
  // passes the CR LF at 9 and 10, while the line start remains 1.
  ASSERT_TRUE(file.readLine(line, 3));
  EXPECT_EQ(line, "abc");
  EXPECT_TRUE(file.truncated());
  EXPECT_EQ(file.position(), 4);
  file.skipRestOfLine();
  EXPECT_FALSE(file.truncated());
  EXPECT_EQ(file.position(), 11);
  EXPECT_EQ(file.lineStart(), 1);

  // Exactly maxKeep bytes is a whole line.
  ASSERT_TRUE(file.readLine(line, 3));
  EXPECT_EQ(line, "xyz");
  EXPECT_FALSE(file.truncated());

  // Reading on from a cut: the kept LF still keeps the CR that follows it.
  ASSERT_TRUE(file.readLine(line, 3));
  EXPECT_EQ(line, "ab\n");
  EXPECT_TRUE(file.truncated());
  // Continuing differs from seeking: after a seek to a CR the LF before it is forgotten, but here
  // it is remembered, so the CR at 19 is text.
  ASSERT_TRUE(file.readLine(line));
  EXPECT_EQ(line, "\rc");
  EXPECT_EQ(file.lineStart(), 19);
  EXPECT_FALSE(file.truncated());
}

TEST(TextFile, SkipsTheRestOfALineLongerThanABlock) {
  TempDir dir;
  TextFile file;
  file.openHost(dir.write("f", std::string(3 * kBlock, 'q') + "\r\nnext\r\n"));
  std::string line;
  ASSERT_TRUE(file.readLine(line, 100));
  EXPECT_EQ(line, std::string(100, 'q'));
  // The 100 kept bytes leave almost three blocks to pass over before the CR LF is found.
  file.skipRestOfLine();
  EXPECT_EQ(file.readLine(), "next");
  EXPECT_EQ(file.lineStart(), 3 * kBlock + 3);
}

TEST(TextFile, ReadsPastFourGiBInASparseFile) {
  TempDir dir;
  std::string path = dir.write("big", "");
  // As a 0-based offset this puts "a" and "b" below 4 GiB and "c" exactly on it, so a position
  // held in 32 bits would go wrong within the line.
  const int64_t at = (int64_t(1) << 32) - 2;  // the line spans the 4 GiB mark
  int fd = ::open(path.c_str(), O_WRONLY);
  ASSERT_GE(fd, 0);
  // Writing far past the end of an empty file leaves a hole that reads as NULs, so the test needs
  // no 4 GiB of data.
  ASSERT_EQ(::pwrite(fd, "abc\r\n", 5, off_t(at)), 5);
  ::close(fd);

  TextFile file;
  file.openHost(path);
  EXPECT_EQ(file.length(), at + 5);
  file.seek(at + 1);
  EXPECT_EQ(file.readLine(), "abc");
  EXPECT_EQ(file.lineStart(), at + 1);
  EXPECT_EQ(file.position(), at + 6);
  // NULs before it are dropped, the start stays exact.
  file.seek(at - 9);
  EXPECT_EQ(file.readLine(), "abc");
  EXPECT_EQ(file.lineStart(), at - 9);
}

TEST(TextFile, OpenFailuresCarryTheirNumbers) {
  TempDir dir;
  // Returns the error number that was thrown, or 0 if the open succeeded.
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
  // A plain blocking open of a pipe without a writer would wait forever, so this also checks that
  // the refusal comes at once.
  ASSERT_EQ(::mkfifo((dir / "pipe").c_str(), 0600), 0);
  EXPECT_EQ(numberOf([&] { file.openHost(dir / "pipe"); }), err::badFileName);
  EXPECT_FALSE(file.isOpen());
}

TEST(TextFile, OpensADosNameCaseInsensitivelyAndMoves) {
  TempDir dir;
  dir.write("Mail/mailsift.dat", "x\r\n");
  TextFile file;
  // Host directory and DOS-style rest are joined in one name; the capitals must find the
  // lower-case file.
  file.open(dir.path() + "\\MAIL\\MAILSIFT.DAT");
  // The open file and its read position go to the new object, which reads on from there.
  TextFile moved = std::move(file);
  EXPECT_TRUE(moved.isOpen());
  EXPECT_EQ(moved.readLine(), "x");
  moved.close();
  EXPECT_FALSE(moved.isOpen());
}

}  // namespace
}  // namespace ms
