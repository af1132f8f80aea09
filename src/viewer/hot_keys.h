#pragma once
// The keys of the message screen. One dispatcher serves every polling point of a
// pass: while the next message is read and searched, while it waits to be shown, and
// at the last message. Every key already waiting is acted on in the same call.

#include "console/keys.h"
#include "scan/pass_request.h"
#include "viewer/pass_view.h"

namespace ms {

// What one key did. Its request for the pass is requestOf(outcome).
enum class KeyOutcome {
  handled,    // acted on, or refused with a beep
  ignored,    // no key of the message screen
  next,       // N and its equivalents
  reread,     // R or E repositioned the reader: the message being prepared is given up
  leavePass,  // M or B answered yes
  stopKeys,   // the bookmark could not be written: the keys still waiting are left, reading goes on
};

constexpr PassRequest requestOf(KeyOutcome outcome) {
  switch (outcome) {
    case KeyOutcome::next: return PassRequest::next;
    case KeyOutcome::reread: return PassRequest::reread;
    case KeyOutcome::leavePass: return PassRequest::leavePass;
    default: return PassRequest::stay;
  }
}

// Acts on `key` (a key already read) and then on every key still waiting, and
// returns the strongest request among them. Leaving the pass stops at that key: the
// keys typed after it are the menus'.
PassRequest dispatchHotKeys(PassView& pv, Key key);

// One key by the key table; a key the table lacks is ignored.
KeyOutcome actOnKey(PassView& pv, const Key& key);

// R: back to the message before the one on screen; a beep when none is remembered.
KeyOutcome reverseRead(PassView& pv);
// E: the NoEcho mode flipped and the message on screen read again under it.
KeyOutcome toggleNoEchoAndReread(PassView& pv);
// M: "Return to File Menu Options? (y/N)".
KeyOutcome askReturnToMenus(PassView& pv);

}  // namespace ms
