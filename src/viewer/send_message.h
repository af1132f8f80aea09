#pragma once
// Keys P and F, F1 to F10 and Alt+F1 to Alt+F10: the message on screen sent to the
// printer device (entry 0 of the add-to table) or appended to an add-to file (entries
// 1 to 20). Row 25 says where it goes meanwhile.
//
// Each line goes out with CR LF; the message ends with FF after F or f, otherwise
// with LF LF LF LF CR LF. A file is opened, created when missing, and closed for
// every message, which goes into it whole or not at all: a failed add leaves the
// file as it was before, every earlier message in it byte for byte.

#include "viewer/pass_view.h"

namespace ms {

// Nothing at all for an empty entry; only a beep while no message has been shown in
// the pass. A file or device failure goes to the error
// route; when the handler gives the step up, the information line is put back and
// the message screen goes on.
void sendMessage(PassView& pv, int addToIndex, const Key& key);

}  // namespace ms
