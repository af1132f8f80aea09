#pragma once
// The bookmark file: the messageStart of the unit being prepared (negative for a
// continuation), little-endian at offset 0: 4 signed bytes as it has always been, or
// 8 when 4 cannot hold the position (files past 2 GiB). The reader tells the two by
// the file's size. Its name is the marked download file's with the first "!" as "$"
// (state/download_marks.h).

#include <cstdint>
#include <string_view>

namespace ms {

// Whether 4 signed bytes hold the position (and its negation): a file of exactly 4
// bytes is written then, the format every older bookmark has.
bool bookmarkFitsFourBytes(int64_t messageStart);

// Writes the position whole or not at all (a failure leaves no cut-short file and
// keeps the old one). File errors are raised as DosError.
void writeBookmark(std::string_view bookmarkDosName, int64_t messageStart);

// The stored position: 8 bytes when the file has exactly 8, otherwise its first 4. A
// file shorter than 4 bytes gives 0, a position that cannot be used (the pass then
// reads from the beginning). File errors are raised as DosError.
int64_t readBookmark(std::string_view bookmarkDosName);

}  // namespace ms
