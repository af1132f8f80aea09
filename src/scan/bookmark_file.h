#pragma once
// The bookmark file: exactly 4 bytes at offset 0, the messageStart of the unit being
// prepared as a signed 32-bit little-endian integer (negative for a continuation).
// Its name is the marked download file's with the first "!" as "$"
// (state/download_marks.h).

#include <cstdint>
#include <string_view>

namespace ms {

// Whether 4 signed bytes hold the position (and its negation): files beyond 2 GiB
// have starts that do not fit.
bool bookmarkCanHold(int64_t messageStart);

enum class BookmarkWrite { written, positionTooLarge };

// Writes the position; refuses, writing nothing, one that does not fit. File errors
// are raised as DosError.
BookmarkWrite writeBookmark(std::string_view bookmarkDosName, int64_t messageStart);

// The stored position. A file shorter than 4 bytes gives 0, a position that cannot be
// used (the pass then reads from the beginning). File errors are raised as DosError.
int32_t readBookmark(std::string_view bookmarkDosName);

}  // namespace ms
