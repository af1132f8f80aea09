// A file read while it is written: with an end hook, the lines read from a file that
// comes in pieces are the lines of the whole file, wherever the pieces are cut.

#include <fcntl.h>
#include <unistd.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/scratch_dir.h"
#include "text/text_file.h"

namespace ms {
namespace {

using testing::ScratchDir;
using namespace std::string_literals;

struct NothingMore {};

// Every line as "text@start", and "^Z@position" for a Ctrl-Z skipped inside the file,
// up to the true end (or, growing, until the hook has no piece left).
std::vector<std::string> linesOf(TextFile& file, bool growing) {
  std::vector<std::string> seen;
  std::string line;
  try {
    for (;;) {
      if (readLine(file, line) != LineRead::none) {
        seen.push_back(line + "@" + std::to_string(file.lineStart()));
      } else if (file.position() < file.length() || (growing && file.awaitBytesAfterPosition())) {
        seen.push_back("^Z@" + std::to_string(file.position()));
        file.seek(file.position() + 1);
      } else {
        break;
      }
    }
  } catch (const NothingMore&) {
  }
  return seen;
}

void append(const std::string& path, const std::string& bytes) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(::write(fd, bytes.data(), bytes.size()), ssize_t(bytes.size()));
  ::close(fd);
}

// The file written as `first`, then each of `pieces` appended at an end the reader
// meets.
std::vector<std::string> readInPieces(const ScratchDir& dir, const std::string& first,
                                      const std::vector<std::string>& pieces, size_t block) {
  const std::string path = dir.write("grow.msg", first);
  TextFile file(block);
  file.openHost(path);
  size_t next = 0;
  file.setEndHook([&](int64_t) {
    if (next == pieces.size()) throw NothingMore{};
    append(path, pieces[next++]);
  });
  return linesOf(file, true);
}

std::vector<std::string> readWhole(const ScratchDir& dir, const std::string& bytes, size_t block) {
  TextFile file(block);
  file.openHost(dir.write("whole.msg", bytes));
  return linesOf(file, false);
}

TEST(TextFileGrowth, LinesInPiecesAreTheLinesOfTheWholeFileWhereverCut) {
  // The first line end comes in the first piece: it tells the line ends of the file.
  // Each file ends with a line end: a last line without one is never read growing.
  const std::vector<std::string> files = {
      "Msg #1\r\nhello there\r\n * Origin: x\r\nMsg #2\r\nlast line\r\n",
      "one\r\ntwo\rthree\r\n\r\nfour\n\rstill four\r\n\n\r\nend\r\n",  // CR alone, LF in a line, LF CR
      "a\r\nNUL\0\0s dropped\r\n\0\r\n\0\n\r\nend\r\n"s,                 // NULs between CR and LF
      "a\r\nbefore\x1a" "after\r\n\x1a\x1a" "end\r\n",          // Ctrl-Z inside
      "unix\nlines\n\nonly\r here\n",
  };
  ScratchDir dir("growth");
  for (const std::string& bytes : files) {
    const size_t firstEnd = bytes.find_first_of("\r\n") + 1;
    for (size_t block : {size_t(1), size_t(3), size_t(64), size_t(1) << 20}) {
      const std::vector<std::string> whole = readWhole(dir, bytes, block);
      for (size_t cut = firstEnd; cut < bytes.size(); ++cut) {
        EXPECT_EQ(readInPieces(dir, bytes.substr(0, firstEnd), {bytes.substr(firstEnd, cut - firstEnd), bytes.substr(cut)}, block), whole)
            << "cut at " << cut << " block " << block << " of " << bytes;
      }
      std::vector<std::string> bytesOneByOne;
      for (size_t i = firstEnd; i < bytes.size(); ++i) bytesOneByOne.push_back(bytes.substr(i, 1));
      EXPECT_EQ(readInPieces(dir, bytes.substr(0, firstEnd), bytesOneByOne, block), whole) << "block " << block << " of " << bytes;
    }
  }
}

TEST(TextFileGrowth, ALineIsReadOnceItsEndIsThereAndNotBefore) {
  ScratchDir dir("growth");
  const std::string path = dir.write("grow.msg", "one\r\ntw");
  TextFile file;
  file.openHost(path);
  const std::vector<std::string> pieces = {"o\r", "\nthree\r\n"};
  std::vector<std::string> seen, atEachEnd;
  size_t next = 0;
  file.setEndHook([&](int64_t bytesRead) {
    atEachEnd.push_back(std::to_string(bytesRead) + ":" + std::to_string(seen.size()));
    if (next == pieces.size()) throw NothingMore{};
    append(path, pieces[next++]);
  });
  std::string line;
  try {
    while (readLine(file, line) != LineRead::none) seen.push_back(line + "@" + std::to_string(file.lineStart()));
  } catch (const NothingMore&) {
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"one@1", "two@6", "three@11"}));
  // "tw" waits for its end; "two" ended by a CR that was the last byte is read at
  // once, the LF that follows it looked for only when the next line is read.
  EXPECT_EQ(atEachEnd, (std::vector<std::string>{"7:1", "9:2", "17:3"}));
}

TEST(TextFileGrowth, WithoutAHookTheEndEndsTheLastLineAsBefore) {
  ScratchDir dir("growth");
  TextFile file;
  file.openHost(dir.write("end.msg", "one\r\ntw"));
  EXPECT_EQ(linesOf(file, false), (std::vector<std::string>{"one@1", "tw@6"}));
  EXPECT_FALSE(file.awaitBytesAfterPosition());
}

}  // namespace
}  // namespace ms
