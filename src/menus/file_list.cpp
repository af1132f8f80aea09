#include "menus/file_list.h"

#include <algorithm>

#include "state/download_marks.h"
#include "config/format_choice.h"
#include "platform/ascii.h"
#include "platform/cp437.h"
#include "platform/unicode_text.h"
#include "menus/menu_box.h"

namespace ms {
namespace {

constexpr uint8_t kDirectoryAttribute = 16;
constexpr int kPathDoesNotExist = 3;
constexpr uint32_t kLargestExactSize = 99'999'999;  // 8 digits

template <class Text>
Text padded(Text text, size_t width) {
  text.resize(width, ' ');
  return text;
}

std::string twoDigits(int n) {
  std::string text = std::to_string(n % 100);
  return text.size() < 2 ? "0" + text : text;
}

std::u32string shortened(const std::u32string& text, size_t width) {
  if (text.size() <= width) return text;
  return text.substr(0, width - 1) + U"~";
}

// A character a cell draws as itself: one of code page 437 or one a terminal draws
// in one column.
bool drawnAsItself(char32_t c) { return unicodeToCp437(c) >= 0 || drawnInOneColumn(c); }

}  // namespace

FileNameParts splitFileName(std::string_view name) {
  const size_t point = extensionPoint(name);
  if (point == std::string_view::npos) return {std::string(name), {}};
  return {std::string(name.substr(0, point)), std::string(name.substr(point + 1))};
}

std::u32string nameFieldCharacters(std::string_view hostName) {
  FileNameParts parts = splitFileName(hostName);
  std::u32string field = padded(shortened(shownCharacters(parts.baseName), 8), 9);
  field += shortened(shownCharacters(parts.extension), 3);
  return padded(field, 12);
}

std::string nameField(std::string_view hostName) {
  std::string field;
  for (const char32_t c : nameFieldCharacters(hostName)) {
    const int code = unicodeToCp437(c);
    field += code < 0 ? '?' : char(code);
  }
  return field;
}

bool nameFitsField(std::string_view hostName) {
  FileNameParts parts = splitFileName(hostName);
  const std::u32string shown = shownCharacters(hostName);
  std::string again;
  for (const char32_t c : shown) appendUtf8(again, c);
  return shownCharacters(parts.baseName).size() <= 8 && shownCharacters(parts.extension).size() <= 3 &&
         again == hostName && std::all_of(shown.begin(), shown.end(), drawnAsItself);
}

std::u32string shownLine(const FileListEntry& entry) {
  std::u32string line = nameFieldCharacters(entry.hostName);
  for (size_t i = line.size(); i < entry.line.size(); ++i) line += char32_t(uint8_t(entry.line[i]));
  return line;
}

std::string sizeField(uint32_t size) {
  if (size <= kLargestExactSize) return padded(std::to_string(size), 8);
  // Rounds up, in 64 bits so that adding 1023 cannot wrap: 100,000,000 gives 97657K. The largest
  // size gives 4194304K, which just fills the 8.
  return padded(std::to_string((uint64_t(size) + 1023) / 1024) + "K", 8);
}

std::string dateField(uint16_t date) {
  // Day in the low 5 bits, month in the next 4, years since 1980 above: 22631 is 7 + 3 * 32 + 44 *
  // 512, shown as 3-07-24.
  int day = date % 32;
  int month = (date / 32) % 16;
  int year = 1980 + date / 512;
  return padded(std::to_string(month) + "-" + twoDigits(day) + "-" + twoDigits(year), 8);
}

std::string timeField(uint16_t time) {
  int minutes = (time / 32) % 64;
  int hour = time / 2048;
  bool afternoon = hour >= 12;
  // Hours 0 and 12 both show as 12; 26784 is hour 13, minute 5, shown as 1:05p.
  int shownHour = hour % 12 == 0 ? 12 : hour % 12;
  return padded(std::to_string(shownHour) + ":" + twoDigits(minutes) + (afternoon ? "p" : "a"), 6);
}

std::string fileListLine(const DirectoryEntry& entry) {
  // 12 + 1 + 8 + 2 + 8 + 2 + 6 characters make the 39 of kFileListLineLength.
  return nameField(entry.name) + " " + sizeField(entry.size) + "  " + dateField(entry.date) + "  " +
         timeField(entry.time);
}

DirectoryStep readDirectoryEntry(DirectorySearch& search, bool first, std::string_view pattern,
                                 std::string_view extensionList) {
  DirectoryEntry found;
  DirectoryStep step;
  step.result = first ? search.findFirst(pattern, kDirectoryAttribute, found) : search.findNext(found);
  if (step.result != 0) return step;
  if (found.attribute & kDirectoryAttribute) return step;
  // The extension of the capture a compressed file holds: NEWS.MSG.gz is listed as MSG.
  std::string extension = extensionOfPath(found.name);
  if (extension.empty() || isBookmarkFileName(found.name) || !containsIgnoringAsciiCase(extensionList, extension))
    return step;
  step.accepted = true;
  step.entry = {fileListLine(found), found.name};
  return step;
}

Listing readFileList(std::string_view pattern, std::string_view extensionList, const ErrorRoute& errors) {
  Listing listing;
  DirectorySearch search;
  auto next = [&](bool first) {
    return guarded(errors, [&] { return readDirectoryEntry(search, first, pattern, extensionList); });
  };
  // A failure the handler gave up ends the listing: the files found so far are listed.
  runStep([&] {
    DirectoryStep step = next(true);
    if (step.result == kPathDoesNotExist) listing.pathMissing = true;
    while (step.result == 0) {
      if (step.accepted) listing.files.push_back(std::move(step.entry));
      step = next(false);
    }
  });
  return listing;
}

void sortFileList(FileList& files) {
  // By the codes of code page 437, and a character it lacks after all of them by its
  // own code: names in another script sort among themselves as their letters go.
  struct Keyed {
    std::u32string key;
    FileListEntry entry;
  };
  std::vector<Keyed> keyed;
  keyed.reserve(files.size());
  for (FileListEntry& entry : files) {
    std::u32string key = shownLine(entry);
    for (char32_t& c : key) {
      const int code = unicodeToCp437(c);
      c = code >= 0 ? char32_t(code) : 0x100 + c;
    }
    keyed.push_back({std::move(key), std::move(entry)});
  }
  std::sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) {
    if (a.key != b.key) return a.key < b.key;
    return a.entry.hostName < b.entry.hostName;
  });
  for (size_t i = 0; i < files.size(); ++i) files[i] = std::move(keyed[i].entry);
}

}  // namespace ms
