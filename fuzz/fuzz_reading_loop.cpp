// The reading loop with the search on any download file, markers and names: every
// unit holds at most 240 lines, at most 80 columns after line 1 when wrapping (but for
// a last line that begins with the last-line marker, which is kept whole), its
// start lies in the file, and every hit is a search word where it says; and the units
// read where they lie in the block give what the line-by-line path gives. The names
// field may begin with "8:" or "6:" for a capture in UTF-8 or code page 866.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "batch/batch_scan.h"
#include "fuzz_file.h"
#include "marked_input.h"
#include "platform/ascii.h"
#include "platform/code_page.h"
#include "platform/compressed_file.h"
#include "text/text_file.h"

using namespace ms;

namespace {

void checkUnit(const ShownUnit& u, const SearchWords& words, const Settings& s, const Profile& profile,
               int64_t fileSize) {
  // Beyond code page 437 a hit is a word by Unicode's case and forms, not by its cells.
  const bool cellsAreTheWord = s.textEncoding == TextEncoding::detect;
  fuzz::require(u.lineCount >= 1 && u.lineCount <= kSlotLines, "a unit of more than 240 lines");
  fuzz::require(u.messageStart != 0 && (u.messageStart < 0 ? -u.messageStart : u.messageStart) <= fileSize + 1,
                "a unit starts outside the file");
  if (s.lineWrapCheck)
    for (int i = 2; i <= u.lineCount; ++i) {
      const std::string& line = u.slot.lines[size_t(i)];
      const bool endLine = i == u.lineCount && !noEchoOn(s) && line.starts_with(profile.lastLineMarker);
      fuzz::require(line.size() <= 80 || endLine, "a wrapped line wider than 80 columns");
    }
  for (const Hit& h : u.slot.hits) {
    if (!cellsAreTheWord) {
      fuzz::require(h.line >= 1 && h.line <= kUnitTextLines && h.column >= 1 && h.length >= 1 &&
                        size_t(h.column - 1 + h.length) <= u.slot.lines[size_t(h.line)].size(),
                    "a hit outside its line");
      continue;
    }
    fuzz::require(h.line >= 1 && h.line <= kUnitTextLines, "a hit outside the searched lines");
    const std::string& line = u.slot.lines[size_t(h.line)];
    fuzz::require(h.column >= 1 && h.length >= 1 && size_t(h.column - 1 + h.length) <= line.size(),
                  "a hit outside its line");
    const std::string text = upperCasedAscii(line.substr(size_t(h.column - 1), size_t(h.length)));
    bool isWord = false;
    for (const std::string& w : words.compiled->words) isWord = isWord || w == text;  // in cells
    fuzz::require(isWord, "a hit that is no search word");
  }
}

// A shown unit as a line of text, for the two paths to be compared.
std::string unitText(const ShownUnit& u) {
  std::string text = std::to_string(u.messageStart) + ":" + std::to_string(u.lineCount);
  for (int i = 1; i <= u.lineCount; ++i) text += "|" + u.slot.lines[size_t(i)];
  for (const Hit& h : u.slot.hits)
    text += "/" + std::to_string(h.line) + "," + std::to_string(h.column) + "," + std::to_string(h.length);
  return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::optional<fuzz::MarkedInput> marked = fuzz::markedInput(data, size);
  if (!marked) return 0;
  const uint8_t flags = marked->flags;
  std::string_view in = marked->rest;
  const Profile& markedProfile = marked->profile;
  NameList names;
  std::string_view nameField = fuzz::takeField(in, 200);
  Settings settings;
  if (nameField.starts_with("8:")) {
    settings.textEncoding = TextEncoding::utf8;
    nameField.remove_prefix(2);
  } else if (nameField.starts_with("6:")) {
    settings.textEncoding = TextEncoding::codePage;
    settings.codePage = codePageNamed("cp866");
    nameField.remove_prefix(2);
  }
  while (!nameField.empty() && names.size() < 16) {
    const size_t comma = nameField.find(',');
    names.emplace_back(nameField.substr(0, comma));
    nameField.remove_prefix(comma == std::string_view::npos ? nameField.size() : comma + 1);
  }
  settings.displayMode = flags & 1 ? DisplayMode::all : DisplayMode::searchWords;
  settings.noEchoMode = flags & 2 ? NoEchoMode::on : NoEchoMode::off;
  settings.lineWrapCheck = !(flags & 4);
  settings.upperCaseCheck = !(flags & 8);
  if (flags & 16 && !names.empty()) {
    settings.specialSearch = true;
    settings.specialSearchText = names.back();
  }
  SearchWords words;
  settleSearchWords(names, settings, words);
  // The markers in the capture's cells, as a run takes them.
  const Profile profile =
      settings.textEncoding == TextEncoding::detect ? markedProfile : profileForPass(markedProfile, settings);

  // A capture that opens as a compressed file or an archive is the compressed-text
  // target's: here the bytes are read as they are.
  if (compressionOf(std::string_view(in).substr(0, kCompressionProbeBytes)) != Compression::none) return 0;
  fuzz::MemoryFile input(reinterpret_cast<const uint8_t*>(in.data()), in.size());
  // Small blocks put block ends everywhere; the full block lets whole units lie in one.
  TextFile file((flags >> 5) == 7 ? TextFile::kBlockBytes : size_t(flags >> 5) * 37 + 1);
  file.openHost(input.path());
  const Settings start = settings;
  std::string seen, seenLineByLine;
  const BatchPass pass = scanDownloadFile(file, profile, settings, words, [&](const ShownUnit& u) {
    checkUnit(u, words, start, profile, int64_t(in.size()));
    seen += unitText(u) + "\n";
  });
  fuzz::require(pass.counters.namesFound >= 0 && pass.counters.messagesProcessed >= 0, "negative counters");

  Settings again = start;
  file.openHost(input.path());
  const BatchPass lineByLine = scanDownloadFile(
      file, profile, again, words, [&](const ShownUnit& u) { seenLineByLine += unitText(u) + "\n"; }, {},
      UnitReading::lineByLine);
  fuzz::require(seen == seenLineByLine, "units read in the block differ from those read line by line");
  fuzz::require(pass.counters.messagesProcessed == lineByLine.counters.messagesProcessed &&
                    pass.counters.namesFound == lineByLine.counters.namesFound &&
                    pass.overflowCount == lineByLine.overflowCount && settings.noEchoMode == again.noEchoMode,
                "figures of units read in the block differ from those read line by line");
  return 0;
}
