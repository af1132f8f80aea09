#pragma once
// The picker's list: one 39-character line a download file (name, size, date, time)
// from the directory search, only the extensions of the message formats, sorted.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dos_error.h"
#include "platform/files.h"

namespace ms {

constexpr int kFileListLineLength = 39;

// One listed file: the line as the picker shows it and the name the file has on
// disk, which the pick takes (a long host name shows shortened in the line).
struct FileListEntry {
  std::string line;
  std::string hostName;
};
// Holds every qualifying file, however many the directory has.
using FileList = std::vector<FileListEntry>;

// A host name split where its extension begins (extensionPoint: NEWS.MSG.gz is NEWS
// and MSG.gz); no point: all of it is the base name.
struct FileNameParts {
  std::string baseName;
  std::string extension;
};
FileNameParts splitFileName(std::string_view name);

// Characters 1 to 12: the base name padded to 9, then the extension, padded to 12.
// A base name over 8 characters shows its first 7 and "~", an extension over 3 its
// first 2 and "~".
std::string nameField(std::string_view hostName);
// The same field a character a cell, as the picker shows it (shownCharacters).
std::u32string nameFieldCharacters(std::string_view hostName);
// The line as the picker shows it: its name field in the name's own characters.
std::u32string shownLine(const FileListEntry& entry);
// Whether the field shows the name whole and as it is: not shortened, and every
// character drawn as itself (a glyph of code page 437, or one column on a terminal).
bool nameFitsField(std::string_view hostName);
// Characters 14 to 21: the size left-aligned in 8; one of 9 digits or more in
// kilobytes ("K") so the figure stays true.
std::string sizeField(uint32_t size);
// m-dd-yy and h:mma/p of the packed DOS words, each left-aligned in 8 and 6.
std::string dateField(uint16_t date);
std::string timeField(uint16_t time);
std::string fileListLine(const DirectoryEntry& entry);

// The result of one step of the directory search.
struct DirectoryStep {
  int result = -1;  // 0 an entry was read; else the search's code (18 no more, 3 no such path)
  bool accepted = false;
  FileListEntry entry;
};
// One step: the first entry of `pattern` (normal files and directories) when `first`,
// else the next. Directories, names without an extension or holding "$" (bookmark
// files), and extensions that `extensionList` does not hold (in any case of letters)
// are not accepted.
DirectoryStep readDirectoryEntry(DirectorySearch& search, bool first, std::string_view pattern,
                                 std::string_view extensionList);

struct Listing {
  FileList files;
  bool pathMissing = false;
};
// The whole directory; a failure reported while reading ends the list there.
Listing readFileList(std::string_view pattern, std::string_view extensionList, const ErrorRoute& errors);
// Ascending by the character codes of the whole line (in effect by base name, then
// extension), a character code page 437 lacks after all of its; equal lines by host
// name.
void sortFileList(FileList& files);

}  // namespace ms
