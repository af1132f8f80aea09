// --mbox on any capture, in code page 437, UTF-8, Latin-1 or code page 866: the mbox
// is UTF-8 with no control byte but LF, each message begins with a From line after an
// empty line, its headers are printable ASCII (folded lines beginning with a blank),
// no body line begins "From ", and there is one message a unit shown; with names, the
// units walked in the block, their lines read where they lie, write the same mbox as
// the line-by-line path.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>
#include <string_view>

#include "batch/batch_scan.h"
#include "batch/mbox_output.h"
#include "fuzz_file.h"
#include "marked_input.h"
#include "platform/compressed_file.h"
#include "platform/utf8.h"
#include "state/encoding_choice.h"
#include "text/text_file.h"

using namespace ms;

namespace {

// Goes over the text twice: by character for encoding and control bytes, then by line for the mbox
// structure. An empty mbox passes only when `units` is 0.
void checkMbox(std::string_view mbox, int64_t units) {
  for (size_t at = 0; at < mbox.size();) {
    const auto b = uint8_t(mbox[at]);
    // Below 0x20 only LF gets through, so a CR or a tab fails too; bytes from 0x80 up are left to
    // the checks that follow.
    fuzz::require(b >= 0x20 ? b != 0x7F : b == '\n', "a control byte in the mbox");
    const size_t n = utf8WellFormedBytes(mbox, at);
    // Has to stand before the decoding, whose result is dereferenced without a test.
    fuzz::require(n > 0 && n == size_t(utf8SequenceLength(b)), "no UTF-8 in the mbox");
    size_t next = at;
    const char32_t c = *nextUtf8Character(mbox, next);
    // In UTF-8 these controls are two bytes, C2 80 to C2 9F, which the byte test above lets
    // through, so the decoded character is tested.
    fuzz::require(c < 0x80 || c >= 0xA0, "a C1 control in the mbox");
    at = next;
  }
  fuzz::require(mbox.empty() || mbox.ends_with("\n\n"), "an mbox that does not end in an empty line");
  std::istringstream lines{std::string(mbox)};
  std::string line, previous;
  bool first = true, inHeaders = false;
  int64_t messages = 0;
  while (std::getline(lines, line)) {
    if (line.starts_with("From ")) {
      fuzz::require(first || previous.empty(), "a From line not after an empty line");
      // A body line "From " after an empty line would pass the check above; the fixed sender word
      // tells a separator from it.
      fuzz::require(line.starts_with("From mailsift-scan "), "a body line beginning From");
      ++messages;
      inHeaders = true;
    } else if (inHeaders && !line.empty()) {
      for (const char c : line) fuzz::require(uint8_t(c) >= 0x20 && uint8_t(c) < 0x7F, "a header not ASCII");
      // `line` is not empty in this branch, so line[0] exists.
      fuzz::require(line[0] == ' ' || line.find(": ") != std::string::npos, "a header line without its name");
    } else {
      fuzz::require(!first, "an mbox that does not begin with a From line");
      // The first empty line ends the headers; body lines also come here and are free of the
      // header rules until the next From line.
      inHeaders = false;
    }
    first = false;
    previous = line;
  }
  fuzz::require(messages == units, "not one message a unit");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::optional<fuzz::MarkedInput> marked = fuzz::markedInput(data, size);
  if (!marked) return 0;
  const uint8_t flags = marked->flags;
  const std::string_view in = marked->rest;
  static const char* const kEncodings[] = {"cp437", "utf-8", "latin-1", "cp866"};
  const std::optional<EncodingChoice> encoding = encodingChoiceNamed(kEncodings[flags & 3]);
  Settings settings;
  settings.displayMode = DisplayMode::all;
  settings.noEchoMode = flags & 4 ? NoEchoMode::on : NoEchoMode::off;
  settings.lineWrapCheck = !(flags & 8);
  settings.textEncoding = encoding->encoding;
  settings.codePage = encoding->codePage;
  SearchWords words;
  NameList names;
  settleSearchWords(names, settings, words);
  const Profile cells = profileForPass(marked->profile, settings);

  // A capture that opens as a compressed file or an archive is the compressed-text
  // target's: here the bytes are read as they are.
  if (compressionOf(std::string_view(in).substr(0, kCompressionProbeBytes)) != Compression::none) return 0;
  fuzz::MemoryFile input(reinterpret_cast<const uint8_t*>(in.data()), in.size());
  TextFile file;
  file.openHost(input.path());
  std::ostringstream out;
  MboxWriter mbox = mboxWriterFor(out, input.path(), file);
  int64_t units = 0;
  scanDownloadFile(file, cells, settings, words, [&](const ShownUnit& u) {
    mbox.write(u);
    ++units;
  });
  checkMbox(out.str(), units);

  // With names, units walked in the reading block and their lines left there write
  // what the line-by-line path writes: "From" brings the lines the mbox quotes.
  NameList found = {"From", "the", "Msg"};
  settings.displayMode = DisplayMode::searchWords;
  SearchWords named;
  settleSearchWords(found, settings, named);
  const auto mboxOf = [&](UnitReading reading, ShownLines lines) {
    Settings pass = settings;
    TextFile again;
    again.openHost(input.path());
    std::ostringstream text;
    MboxWriter writer = mboxWriterFor(text, input.path(), again);
    scanDownloadFile(again, cells, pass, named, [&](const ShownUnit& u) { writer.write(u); }, {}, reading, lines);
    return text.str();
  };
  fuzz::require(mboxOf(UnitReading::inBlock, ShownLines::inPlace) ==
                    mboxOf(UnitReading::lineByLine, ShownLines::copied),
                "lines read in place written otherwise than line by line");
  return 0;
}
