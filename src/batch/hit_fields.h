#pragma once
// Where a message's From, To and Subject stand in its header lines, and so which of
// them, or the body, holds a hit: what --in chooses among, and what --list marks.

#include <string>
#include <vector>

#include "batch/batch_scan.h"
#include "batch/message_headers.h"
#include "scan/message_buffer.h"
#include "scan/name_search.h"
#include "state/message_fields.h"

namespace ms {

// The cells of one header's text: line (1-based; 0 where it is not given), its first
// cell (0-based) and how many.
struct FieldPlace {
  int line = 0;
  size_t first = 0, count = 0;
};

struct HeaderPlaces {
  FieldPlace from, to, subject;
};

// Where the values of `headers` stand in `lines` (UTF-8 glyphs, one character a cell,
// as findMessageHeaders read them), in cells.
HeaderPlaces placesOf(const MessageHeaders& headers, const std::vector<std::string>& lines);

// The lines of `unit` that can hold its header lines, as UTF-8 glyphs (as --mbox
// reads its headers from them), into `lines`.
void headerLinesOf(const ShownUnit& unit, std::vector<std::string>& lines);

// The part of the message a hit begins in: From, To, Subject, or else the body.
MessageField fieldOfHit(const HeaderPlaces& places, const Hit& hit);

// The keeper of the hits in the fields chosen; empty when all are.
HitKeeper hitKeeperFor(FieldChoice choice);

}  // namespace ms
