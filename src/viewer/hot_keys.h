#pragma once
// The keys of the message screen. One dispatcher serves every polling point of a
// pass: while the next message is read and searched, while it waits to be shown, and
// at the last message. Every key already waiting is acted on in the same call.

#include <string>

#include "viewer/pass_view.h"

namespace ms {

// What one key did, for the dispatcher's own loop.
enum class KeyOutcome {
  handled,      // acted on, or refused with a beep
  ignored,      // no key of the message screen
  rereadAsked,  // R or E repositioned the reader: the message being prepared is given up
  leavePass,    // M or B answered yes
  stopKeys,     // the bookmark could not be written: leave the dispatcher, reading goes on
};

// What the keys of one call asked of the loop that called the dispatcher.
struct HotKeyResult {
  bool leavePass = false;    // phase 6 or 7: the pass ends without showing more
  bool rereadAsked = false;  // the re-read state is 2: the message being prepared is dropped
  int lastKeyCode = 0;
};

// Acts on `keyText` (a key already read) and then on every key still waiting.
HotKeyResult dispatchHotKeys(PassView& pv, std::string keyText);

// One key, by its KeyCode.
KeyOutcome actOnKey(PassView& pv, int keyCode);

// R: back to the message before the one on screen; a beep when none is remembered.
KeyOutcome reverseRead(PassView& pv);
// E: the NoEcho mode flipped and the message on screen read again under it.
KeyOutcome toggleNoEchoAndReread(PassView& pv);
// M: "Return to File Menu Options? (y/N)".
KeyOutcome askReturnToMenus(PassView& pv);

}  // namespace ms
