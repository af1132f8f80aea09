#pragma once
// Key B: a bookmark at the message being prepared, then the pass ends.

#include "viewer/hot_keys.h"

namespace ms {

// Beeps at the end of the file and before any message began; otherwise asks "Insert
// BookMark and Quit? (y/N)" and, on yes, writes the bookmark file, sets the
// bookmark-and-quit phase and asks to leave the pass. The bookmark keeps the start of
// the message being prepared; of a continuation, that of the message it continues. A
// download file that already carries the mark keeps its name and its bookmark file
// gets the new position. A marked name that another file has is reported (58) before
// anything is written. A failed write leaves no bookmark and the dispatcher is left.
KeyOutcome insertBookmark(PassView& pv);

}  // namespace ms
