#pragma once
// Key C: the control characters that the console would act on instead of showing
// (bells, tabs, stray line feeds, form feeds, cursor codes) become "*" in the message
// on screen, and the message is drawn again from page 1.

#include "scan/message_buffer.h"
#include "viewer/pass_view.h"

namespace ms {

// BEL, HT, LF, VT, FF, GS, RS and US; CR and FS stay.
bool isCleanedOut(char c);

// Lines 1 to `lineCount` of `slot`, in place: each listed code becomes "*", so no
// line changes its length and the hits keep their columns.
void cleanOutLines(Slot& slot, int lineCount);

// "Cleaning up!" over the action message, the display slot cleaned, the message
// redrawn from page 1 without touching the ring of remembered messages.
void cleanout(PassView& pv);

}  // namespace ms
