/*
 * Turns keystrokes on the message screen into actions and into a request for the reading pass.
 * dispatchHotKeys works through a key and those waiting behind it. For each one, actOnKey tries
 * the function keys first, then a constant table that pairs keys with handlers. A handler returns
 * a KeyOutcome, which requestOf translates and the dispatcher merges into one PassRequest. The
 * handlers that read a message again share the history ring and reader state in PassView, and set
 * the ring index and action text before rereadFromHistory uses them.
 */
#include "viewer/hot_keys.h"

#include <algorithm>
#include <array>
#include <optional>

#include "state/phase.h"
#include "viewer/bookmark_key.h"
#include "viewer/cleanout.h"
#include "viewer/prompts.h"
#include "viewer/send_message.h"

namespace ms {
namespace {

constexpr int kFunctionKeys = 10;

// History entries are negative for continuations, so file positions are compared without their
// sign: -300 counts as 300.
int64_t magnitude(int64_t v) { return v < 0 ? -v : v; }

KeyOutcome send(PassView& pv, int addToIndex, const Key& key) {
  sendMessage(pv, addToIndex, key);
  return KeyOutcome::handled;
}

KeyOutcome run(PassView& pv, const std::function<void(PassView&)>& operation) {
  // Calling an empty std::function would throw, so an operation nobody provided is passed over and
  // the key still counts as handled.
  if (operation) operation(pv);
  return KeyOutcome::handled;
}

KeyOutcome next(PassView& pv, const Key&) {
  requestNext(pv);
  return KeyOutcome::next;
}
KeyOutcome pageBack(PassView& pv, const Key&) {
  previousPage(pv.view);
  return KeyOutcome::handled;
}
KeyOutcome pageOn(PassView& pv, const Key&) {
  nextPage(pv.view);
  return KeyOutcome::handled;
}
KeyOutcome reverse(PassView& pv, const Key&) { return reverseRead(pv); }
KeyOutcome menus(PassView& pv, const Key&) { return askReturnToMenus(pv); }
KeyOutcome exitQuestion(PassView& pv, const Key&) {
  askExit(uiOf(pv));
  return KeyOutcome::handled;
}
// Index 0 marks a send that is not to an add-to file; the key goes along because four letters
// share this handler.
KeyOutcome print(PassView& pv, const Key& key) { return send(pv, 0, key); }
KeyOutcome bookmark(PassView& pv, const Key&) { return insertBookmark(pv); }
KeyOutcome sound(PassView& pv, const Key&) {
  giveFeedback(uiOf(pv), toggleSound(uiOf(pv).settings));
  return KeyOutcome::handled;
}
KeyOutcome upperCase(PassView& pv, const Key&) {
  giveFeedback(uiOf(pv), toggleUpperCaseCheck(uiOf(pv).settings, uiOf(pv).phase));
  return KeyOutcome::handled;
}
KeyOutcome lineWrap(PassView& pv, const Key&) {
  giveFeedback(uiOf(pv), toggleLineWrapCheck(uiOf(pv).settings, uiOf(pv).phase));
  return KeyOutcome::handled;
}
KeyOutcome displayMode(PassView& pv, const Key&) {
  giveFeedback(uiOf(pv), toggleDisplayMode(uiOf(pv).settings, uiOf(pv).phase));
  return KeyOutcome::handled;
}
KeyOutcome noEcho(PassView& pv, const Key&) { return toggleNoEchoAndReread(pv); }
KeyOutcome help(PassView& pv, const Key&) { return run(pv, pv.operations.showHelp); }
KeyOutcome clean(PassView& pv, const Key&) {
  cleanout(pv);
  return KeyOutcome::handled;
}

// The longest row of the table, the one for next, fills all five places; a longer row needs this
// raised or it will not compile.
constexpr int kMostKeysOfAnAction = 5;

struct Binding {
  std::array<Key, kMostKeysOfAnAction> keys;  // unused places hold no key
  KeyOutcome (*act)(PassView&, const Key& key);
};

constexpr Key typed(char32_t ch) { return Key::character(ch); }
constexpr Key named(NamedKey name) { return Key::named(name); }

// The key table. Keypad digits stand for the arrows and page keys when they type digits.
constexpr Binding kBindings[] = {
    {{typed('N'), typed('n'), typed('2'), named(NamedKey::enter), named(NamedKey::down)}, next},
    {{typed('9'), typed('4'), named(NamedKey::pgUp), named(NamedKey::left)}, pageBack},
    {{typed('3'), typed('6'), named(NamedKey::pgDn), named(NamedKey::right)}, pageOn},
    {{typed('R'), typed('r'), typed('8'), named(NamedKey::up)}, reverse},
    {{typed('M'), typed('m')}, menus},
    {{named(NamedKey::esc)}, exitQuestion},
    {{typed('P'), typed('p'), typed('F'), typed('f')}, print},
    {{typed('B'), typed('b')}, bookmark},
    {{typed('S'), typed('s')}, sound},
    {{typed('U'), typed('u')}, upperCase},
    {{typed('L'), typed('l')}, lineWrap},
    {{typed('D'), typed('d')}, displayMode},
    {{typed('E'), typed('e')}, noEcho},
    {{typed('H'), typed('h')}, help},
    {{typed('C'), typed('c')}, clean},
};

bool binds(const Binding& b, const Key& key) {
  // Unused places equal Key(), so without the first test an empty key would match the first row
  // with a free place, pageBack.
  return key != Key() && std::find(b.keys.begin(), b.keys.end(), key) != b.keys.end();
}

// 1 to 10 for F1 to F10, 11 to 20 for Alt+F1 to Alt+F10: the add-to files; 0 for
// every other key.
int addToIndexOf(const Key& key) {
  for (int n = 1; n <= kFunctionKeys; ++n) {
    if (key == Key::function(n)) return n;
    if (key == Key::function(n, KeyModifier::alt)) return n + kFunctionKeys;
  }
  return 0;
}

}  // namespace

PassRequest dispatchHotKeys(PassView& pv, Key key) {
  PassRequest request = PassRequest::stay;
  for (;;) {
    const KeyOutcome outcome = actOnKey(pv, key);
    request = strongest(request, requestOf(outcome));
    // stopKeys needs its own test because requestOf maps it to stay; a request gathered from
    // earlier keys is still returned.
    if (outcome == KeyOutcome::stopKeys || request == PassRequest::leavePass) break;
    std::optional<Key> waiting = pollKey(uiOf(pv).console);
    if (!waiting) break;
    key = *waiting;
  }
  return request;
}

KeyOutcome actOnKey(PassView& pv, const Key& key) {
  // Index 0 is false, so any key but a function key falls through to the table.
  if (int index = addToIndexOf(key)) return send(pv, index, key);
  for (const Binding& b : kBindings)
    if (binds(b, key)) return b.act(pv, key);
  return KeyOutcome::ignored;
}

KeyOutcome reverseRead(PassView& pv) {
  if (pv.counters.messagesProcessed == 0) return KeyOutcome::handled;
  MessageScreen& m = screenOf(pv);
  Ui& ui = uiOf(pv);
  // Slots run from 1 to 10, so the one before 1 is 10. After twelve messages the newest is in slot
  // 3; nine steps back reach slot 4, and the next is refused because slot 3 holds a higher
  // position.
  int previous = m.historyIndex == 1 ? kHistorySize : m.historyIndex - 1;
  const int64_t before = m.readHistory[previous];
  // A ring that has wrapped holds a later message in the previous slot, a continuation
  // (negative) as well: the positions decide, not the signs.
  if (before != 0 && magnitude(before) < magnitude(m.readHistory[m.historyIndex])) {
    setSearching(pv.info, ui.palette, m.rereadUnderWay);
    // Must move before rereadFromHistory, which seeks to the entry at historyIndex and redraws the
    // line with the text set above.
    m.historyIndex = previous;
    rereadFromHistory(pv);
    if (noEchoOn(ui.settings)) pv.reader.rescanForStart = true;
    return KeyOutcome::reread;
  }
  beep(ui.console);
  return KeyOutcome::handled;
}

KeyOutcome toggleNoEchoAndReread(PassView& pv) {
  Ui& ui = uiOf(pv);
  MessageScreen& m = screenOf(pv);
  giveFeedback(ui, toggleNoEchoMode(ui.settings, ui.phase));
  // Follows the toggle because the end marker is set from the settings as they now stand.
  setEndMarker(pv.reader, ui.settings, pv.profile);
  // Whatever happens next, the units under the new mode begin at a first line: no unit
  // under the old one left a carry line to start from.
  pv.reader.rescanForStart = true;
  // Nothing on screen to read again (no message processed, or none shown yet).
  if (pv.counters.messagesProcessed == 0 || m.readHistory[m.historyIndex] == 0) {
    // Only the re-read is refused here; the mode stays switched.
    beep(ui.console);
    return KeyOutcome::handled;
  }
  setAction(pv.info, action::processing, ui.palette.blinkingActionText);
  // historyIndex is left alone, so the message on screen is the one read again.
  rereadFromHistory(pv);
  return KeyOutcome::reread;
}

KeyOutcome askReturnToMenus(PassView& pv) {
  Ui& ui = uiOf(pv);
  bool yes = isYes(askQuestion(ui, "Return to File Menu Options? (y/N)", 23));
  // Changed only on yes; the line is redrawn after either answer.
  if (yes) ui.phase = phase::returnToMenus;
  redrawInfoLine(pv);
  return yes ? KeyOutcome::leavePass : KeyOutcome::handled;
}

}  // namespace ms
