#pragma once
// An error route that reports like the program's handler where the menus and the
// bookmarks meet it: it keeps each number, takes off the mark that a failed rename
// had just appended to the base name, and gives the step up.

#include <vector>

#include "state/download_marks.h"
#include "platform/dos_error.h"

namespace ms::testing {

inline ErrorRoute recordingRoute(std::vector<int>& reported, DownloadNames& names) {
  return ErrorRoute{[&reported, &names](const DosError& e) {
    reported.push_back(e.number);
    if (e.number == err::fileAlreadyExists) names.baseName = baseNameBeforeMark(names.baseName);
    return Resume::abandonStep;
  }};
}

}  // namespace ms::testing
