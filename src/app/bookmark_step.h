#pragma once
// A bookmark on disk: the download file's name takes the mark and the bookmark file
// beside it the position (the names are in state/download_marks.h). The names work
// for host names of any length and keep every character; a name an older run cut to
// 7 characters for its mark is still taken up with its bookmark file.

#include <cstdint>
#include <string>
#include <string_view>

#include "state/download_names.h"
#include "state/settings.h"
#include "platform/dos_error.h"
#include "scan/bookmark_file.h"

namespace ms {

// The end of a pass left with a bookmark (key B has shortened `baseName` for the
// mark): the file gets its marked name and Find Bookmark is YES. A file that carried
// the mark already (kept with Find Bookmark NO) keeps its name: its one bookmark file
// got the new position. When the rename fails the file keeps its name (the names are
// put back to it, whatever was cut for the mark), Find Bookmark is none and the
// bookmark file key B wrote is removed, unless another file now has the marked name:
// then it may be that one's and stays.
void markBookmarkedFile(DownloadNames& names, Settings& settings, const ErrorRoute& errors);

// The start of a pass with Find Bookmark YES: reads the position and deletes the
// bookmark file, takes the mark off the name and returns the position to resume at.
// A missing or short bookmark file, or a position of 0 or less, gives 0 and Find
// Bookmark none: the pass reads from the beginning. When the unmarked name is taken
// the file keeps its marked name and still resumes: nothing is overwritten.
int64_t takeBookmark(DownloadNames& names, Settings& settings, const ErrorRoute& errors);

}  // namespace ms
