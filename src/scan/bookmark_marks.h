#pragma once
// The state a download file carries in the last character of its base name: "#"
// marked as read in the file menu, "!" left with a bookmark, whose position is kept
// in the bookmark file of the same name with that "!" as "$". The names here work
// for host names of any length; the rules that shorten a base name of 8 characters
// keep the old 8.3 names and their bookmark files valid.

#include <cstdint>
#include <string>
#include <string_view>

#include "state/download_names.h"
#include "state/settings.h"
#include "platform/dos_error.h"
#include "scan/bookmark_file.h"

namespace ms {

constexpr char kMarkedMark = '#';

// The base name a "#" is appended to: one of 8 characters loses its last one, so
// the marked name still fits 8.3.
std::string baseNameBeforeMark(std::string baseName);
// The bookmark file of the chosen file: in its directory, the file name with its
// first "!" as "$" (a "!" in a directory's name is no mark).
std::string bookmarkFilePath(const DownloadNames& names);

// Renames through the error route without ever replacing a file: true when the file
// has its new name, false when the failure was reported and the step given up.
bool renameWithoutReplacing(const ErrorRoute& errors, const std::string& from, const std::string& to);

// The end of a pass left with a bookmark (key B has shortened `baseName` for the
// mark): the file gets its marked name and Find Bookmark is YES. A file that carried
// the mark already (kept with Find Bookmark NO) keeps its name: its one bookmark file
// got the new position. When the marked name is taken the file keeps its name (the names
// are put back to it, whatever was cut for the mark) and Find Bookmark is none: the
// bookmark file stays, it may be the other file's.
void markBookmarkedFile(DownloadNames& names, Settings& settings, const ErrorRoute& errors);

// The start of a pass with Find Bookmark YES: reads the position and deletes the
// bookmark file, takes the mark off the name and returns the position to resume at.
// A missing or short bookmark file, or a position of 0 or less, gives 0 and Find
// Bookmark none: the pass reads from the beginning. When the unmarked name is taken
// the file keeps its marked name and still resumes: nothing is overwritten.
int32_t takeBookmark(DownloadNames& names, Settings& settings, const ErrorRoute& errors);

}  // namespace ms
