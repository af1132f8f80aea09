#pragma once
// The steps of the reading loop, shared by its source files: the start of a unit and
// the end of the file (reader.cpp), the lines of a unit with their repair, wrapping
// and overflow (unit_lines.cpp), and units walked in the block (unit_skim.cpp).

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "scan/line_wrapping.h"
#include "scan/reader.h"
#include "scan/text_decoding.h"

namespace ms::reading {

// The most of a line that lines n to 238 can hold after wrapping, and a little more:
// a longer line overflows the unit before its end is needed, and the rest is read
// again from the file by the continuation. So a line without any CR costs no more
// memory, and no more time a unit, than a unit can show.
inline size_t keepFor(int n) { return size_t(kWrapColumn) * size_t(kSlotLines - n) + 16; }

// A read that met a Ctrl-Z or the end of the file: a Ctrl-Z inside the file is
// skipped, marking `lastStored` (when given and short) with " {EOF}", and true says
// to read again; at the true end: atEnd, the final-unit NoEcho value when it applies,
// and false.
bool skipStop(ReadingContext& ctx, std::string* lastStored);

// readLine for a file in UTF-8 or Latin-1: the line decoded, the originals of its
// cells in reader.lineOriginals, maxKeep counted in characters (at least).
bool readDecodedLine(ReadingContext& ctx, std::string& into, size_t maxKeep, std::string* lastStored);

// Reads the next line into `into`, keeping at most maxKeep bytes.
inline bool readLine(ReadingContext& ctx, std::string& into, size_t maxKeep, std::string* lastStored) {
  if (decodes(ctx.reader.encoding)) [[unlikely]]
    return readDecodedLine(ctx, into, maxKeep, lastStored);
  while (readLine(ctx.file, into, maxKeep) == LineRead::none)
    if (!skipStop(ctx, lastStored)) return false;
  return true;
}

// The same as a view (see TextFile::read), for a line that may not be kept.
inline bool readLineView(ReadingContext& ctx, std::string_view& into, size_t maxKeep) {
  while (ctx.file.read(into, maxKeep) == LineRead::none)
    if (!skipStop(ctx, nullptr)) return false;
  return true;
}

// A line read straight from the file, decoded as readDecodedLine does.
void decodeRead(ReadingContext& ctx, std::string& line);

// The originals of the line read last, handed to the lines first to last of the fill
// slot that its text went to, in order.
void keepOriginals(ReadingContext& ctx, int first, int last);

// Reads lines 2 on (or 3 on, after the notices of a continuation) until the unit
// ends: at its end marker, by overflowing at line 239, or at the end of the file.
void readUnitLines(ReadingContext& ctx);

// Ends the unit at line 239 with the notices, and prepares its continuation.
void overflow(ReadingContext& ctx);

// A unit read and searched where its lines lie in the file's block, none of them
// copied (a unit with no hit is most of a file, and is never shown): taken when
// every line of the unit is whole in the block and needs no repair, and its end
// marker comes before it overflows. True when so and the unit holds no hit; the unit
// and the file then stand as readUnitLines and searchUnit would have left them. False
// leaves the file where it stood, for those two to do.
bool skimUnit(ReadingContext& ctx);

// The 1-based file position of the character at `keptOffset` (NUL bytes not counted)
// of the line that begins at `lineStart`. Moves the read position.
int64_t positionInLine(TextFile& file, TextEncoding encoding, int64_t lineStart, size_t keptOffset);

}  // namespace ms::reading
