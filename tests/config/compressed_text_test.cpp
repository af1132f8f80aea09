// A compressed capture reads as the text it holds: the same lines at the same
// positions as the plain file, through any block size, with seeks either way.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "config/format_choice.h"
#include "platform/compressed_file.h"
#include "platform/dos_error.h"
#include "support/compressed_bytes.h"
#include "support/scratch_dir.h"
#include "text/text_file.h"

namespace ms {
namespace {

using testing::ScratchDir;
using testing::compressed;

// The four formats a TextFile decodes in these tests; the loops below hold each one to the same
// expectations. Zip is not among them because opening one is an error with its own test.
constexpr Compression kKinds[] = {Compression::gzip, Compression::bzip2, Compression::xz, Compression::zstd};

// Every line as "text@start>position", reading on past a Ctrl-Z inside the text.
std::vector<std::string> readAll(TextFile& file) {
  std::vector<std::string> seen;
  std::string line;
  for (;;) {
    // A result of none has two meanings, told apart by the position: before the last byte a Ctrl-Z
    // stopped the read, otherwise the text is over. A Ctrl-Z that is itself the last byte leaves
    // position equal to length and so counts as the end.
    if (readLine(file, line) != LineRead::none) {
      seen.push_back(line + "@" + std::to_string(file.lineStart()) + ">" + std::to_string(file.position()));
    } else if (file.position() < file.length()) {
      seen.push_back("^Z@" + std::to_string(file.position()));
      // A failed read does not move past the Ctrl-Z, so without this step the loop would never
      // finish.
      file.seek(file.position() + 1);
    } else {
      return seen;
    }
  }
}

// CR LF lines, a lone LF, NULs, a Ctrl-Z inside and a last line with no line end;
// long enough to take many small blocks and a few reading blocks of the decoder.
std::string sampleText() {
  std::string text;
  for (int i = 0; i < 40000; ++i) {
    text += "Msg #" + std::to_string(i) + " From: Ann\r\n";
    // The NUL is added as a char because a literal holding it would be cut there. Since 0 % 997 is
    // 0, this odd line already follows the first message, within the first 100 bytes.
    if (i % 997 == 0) text += std::string("a\nb") + '\0' + "c\r\n";
    // Message 20000 has just ended with CR LF, so the Ctrl-Z stands at the start of the next line
    // and message 20001 is read after it.
    if (i == 20000) text += "\x1a";
  }
  return text + "last";
}

std::vector<std::string> linesOf(const std::string& path, size_t block) {
  TextFile file(block);
  file.openHost(path);
  return readAll(file);
}

TEST(CompressedText, ReadsAsThePlainFileThroughEveryBlockSize) {
  ScratchDir dir;
  const std::string text = sampleText();
  const std::string plain = dir.write("NEWS.MSG", text);
  for (const Compression kind : kKinds) {
    SCOPED_TRACE(compressionName(kind));
    const std::string packed = dir.write("NEWS.MSG.z", compressed(text, kind));
    // A block of 7 bytes is shorter than any message line, so lines and their CR LF pairs are
    // split at many different places.
    for (const size_t block : {TextFile::kBlockBytes, size_t(4096), size_t(7)}) {
      SCOPED_TRACE(block);
      EXPECT_EQ(linesOf(packed, block), linesOf(plain, block));
    }
    TextFile file;
    file.openHost(packed);
    EXPECT_EQ(file.compression(), kind);
    // The length is that of the decoded text, not of the packed file; readAll depends on this to
    // recognise the end.
    EXPECT_EQ(file.length(), int64_t(text.size()));
  }
}

TEST(CompressedText, SeeksBackAndOnInTheText) {
  ScratchDir dir;
  const std::string text = sampleText();
  for (const Compression kind : kKinds) {
    SCOPED_TRACE(compressionName(kind));
    TextFile file(4096);
    file.openHost(dir.write("S.MSG.z", compressed(text, kind)));
    // find counts from 0 and file positions from 1, hence the + 1. The late target lies beyond the
    // Ctrl-Z after message 20000, which must not stop a seek.
    const int64_t late = int64_t(text.find("Msg #30000 ")) + 1, early = int64_t(text.find("Msg #12 ")) + 1;
    std::string line;
    file.seek(late);
    ASSERT_TRUE(readLine(file, line) != LineRead::none);
    EXPECT_EQ(line, "Msg #30000 From: Ann");
    file.seek(early);  // behind the decoder: it starts again
    ASSERT_TRUE(readLine(file, line) != LineRead::none);
    EXPECT_EQ(line, "Msg #12 From: Ann");
    // Seeking past the end is allowed; it is the read after it that finds nothing.
    file.seek(int64_t(text.size()) + 10);
    EXPECT_FALSE(readLine(file, line) != LineRead::none);
  }
}

TEST(CompressedText, MembersOneAfterAnotherAreOneText) {
  ScratchDir dir;
  for (const Compression kind : kKinds) {
    SCOPED_TRACE(compressionName(kind));
    TextFile file;
    // "one" and its CR LF take positions 1 to 5, so the second member's line starts at 6 and
    // positions run on across the join.
    file.openHost(dir.write("T.MSG.z", compressed("one\r\n", kind) + compressed("two\r\n", kind)));
    EXPECT_THAT(readAll(file), ::testing::ElementsAre("one@1>6", "two@6>11"));
  }
}

TEST(CompressedText, DamagedOrCutShortDataFailsAfterTheTextBeforeIt) {
  ScratchDir dir;
  std::string text;
  // The multiplier scatters the numbers so that neighbouring lines differ. The largest product,
  // 199999 * 7919 = 1583792081, still fits a 32-bit int.
  for (int i = 0; i < 200000; ++i) text += "line " + std::to_string(i * 7919 % 100003) + "\r\n";
  for (const Compression kind : kKinds) {
    SCOPED_TRACE(compressionName(kind));
    const std::string whole = compressed(text, kind);
    std::string spoilt = whole;
    // Every bit of 64 bytes from the middle is flipped, which needs packed data of at least 128
    // bytes. The start stays intact, so the format is still recognised.
    for (size_t i = whole.size() / 2; i < whole.size() / 2 + 64; ++i) spoilt[i] = char(~spoilt[i]);
    for (const std::string& bytes : {whole.substr(0, whole.size() / 2), spoilt}) {
      TextFile file(4096);
      // Opening stands outside the try: the damage has to show while reading, and an error here
      // would fail the test.
      file.openHost(dir.write("D.MSG.z", bytes));
      std::string line;
      int lines = 0;
      try {
        // Past any Ctrl-Z the damage decodes to, up to the failure.
        for (int reads = 0; reads < 400000; ++reads) {
          if (readLine(file, line) != LineRead::none) ++lines;
          else file.seek(file.position() + 1);
        }
        // Reached only when 400000 reads, twice the number of lines written, raised no error.
        ADD_FAILURE() << "damage read as text after " << lines << " lines";
      } catch (const CompressedFileError& e) {
        EXPECT_EQ(e.number, err::deviceIo);
        EXPECT_THAT(e.reason, ::testing::HasSubstr(std::string("damaged or cut-short ") + compressionName(kind)));
      }
      EXPECT_GT(lines, 0);
      EXPECT_LT(lines, 200000);
    }
  }
}

TEST(CompressedText, ZipArchiveIsRefusedAndTheFileStaysClosed) {
  ScratchDir dir;
  TextFile file;
  try {
    // Only the leading signature is that of a zip; the rest is no archive, so the refusal cannot
    // depend on reading its members.
    file.openHost(dir.write("NEWS.ZIP", std::string("PK\x03\x04", 4) + "members"));
    FAIL() << "a zip archive opened";
  } catch (const CompressedFileError& e) {
    EXPECT_EQ(e.number, err::badFileName);
    EXPECT_EQ(e.reason, kZipRefusal);
  }
  EXPECT_FALSE(file.isOpen());
}

TEST(CompressedText, TextStartIsDecodedForProbes) {
  ScratchDir dir;
  const std::string text = sampleText();
  // The first 100 bytes include CR LF pairs, a lone LF and a NUL, so the probe must return raw
  // decoded bytes and not cleaned lines.
  for (const Compression kind : kKinds)
    EXPECT_EQ(readHostTextStart(dir.write("P.z", compressed(text, kind)), 100), text.substr(0, 100));
  EXPECT_EQ(readHostTextStart(dir.write("P", "plain"), 100), "plain");
}

TEST(CompressedText, ExtensionIsThatOfTheNameWithoutTheCompressionSuffix) {
  // The suffix is matched in any case, the result is in capitals, and a dot in a directory name
  // does not count. "NEWS.gz" has nothing left after the suffix is removed, while ".gz" has no
  // name before it and keeps GZ as its extension.
  const std::pair<const char*, const char*> cases[] = {
      {"NEWS.MSG.gz", "MSG"}, {"dir.x/news.msg.BZ2", "MSG"}, {"NEWS.CAP.xz", "CAP"}, {"NEWS.BBS.Zst", "BBS"},
      {"NEWS.gz", ""},        {"NEWS.MSG", "MSG"},           {"NEWS.MSG.tar", "TAR"}, {".gz", "GZ"},
  };
  for (const auto& [path, extension] : cases) EXPECT_EQ(extensionOfPath(path), extension) << path;
}

}  // namespace
}  // namespace ms
