#pragma once
// The state a download file carries in its base name: "#" marked as read in the file
// menu, "!" left with a bookmark, whose position is kept beside it in the bookmark
// file: the same name with its first "!" as "$". The program puts a mark on, and takes
// it off, at the end of the base name; a base name that holds a mark anywhere (a name
// the user gave, or a mark put on a name that kept another) still carries it.

#include <string>
#include <string_view>

#include "state/download_names.h"

namespace ms {

inline constexpr char kFileMenuMark = '#';
inline constexpr char kBookmarkMark = '!';
inline constexpr char kBookmarkFileMark = '$';

bool carriesFileMenuMark(std::string_view baseName);
bool carriesBookmarkMark(std::string_view baseName);
// Whether the mark is the last character, where the program puts it.
bool endsInMark(std::string_view baseName, char mark);
// A file name holding "$" is taken for a bookmark file and never offered for reading.
bool isBookmarkFileName(std::string_view fileName);

// The base name with "#" appended; no character of the name is given up for it.
std::string fileMenuMarkedBaseName(std::string_view baseName);
// The base name with "!" appended. The bookmark replaces the file-menu mark "#" that
// ends the name; every other character stays.
std::string bookmarkMarkedBaseName(std::string_view baseName);
// The base name with the mark at its end, "#" or "!", taken off; unchanged when it
// ends in neither. A name an older run cut to 7 characters for its mark
// ("ABCDEFG!" beside "ABCDEFG$") comes back as those 7.
std::string baseNameBeforeMark(std::string_view baseName);

// The bookmark file's name for a download file name given without its directory, so
// that a "!" in a directory's name is never taken for the mark.
std::string bookmarkFileName(std::string_view downloadFileName);
// The chosen file's bookmark file, in its directory.
std::string bookmarkFilePath(const DownloadNames& names);

}  // namespace ms
