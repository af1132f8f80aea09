#include "viewer/hot_keys.h"

#include <array>

#include "state/phase.h"
#include "viewer/bookmark_key.h"
#include "viewer/cleanout.h"
#include "viewer/prompts.h"
#include "viewer/send_message.h"

namespace ms {
namespace {

constexpr int kFunctionKeys = 10;

int64_t magnitude(int64_t v) { return v < 0 ? -v : v; }

KeyOutcome send(PassView& pv, int addToIndex, int keyCode) {
  sendMessage(pv, addToIndex, keyCode);
  return KeyOutcome::handled;
}

KeyOutcome run(PassView& pv, const std::function<void(PassView&)>& operation) {
  if (operation) operation(pv);
  return KeyOutcome::handled;
}

KeyOutcome next(PassView& pv, int) {
  requestNext(pv);
  return KeyOutcome::next;
}
KeyOutcome pageBack(PassView& pv, int) {
  previousPage(pv.view);
  return KeyOutcome::handled;
}
KeyOutcome pageOn(PassView& pv, int) {
  nextPage(pv.view);
  return KeyOutcome::handled;
}
KeyOutcome reverse(PassView& pv, int) { return reverseRead(pv); }
KeyOutcome menus(PassView& pv, int) { return askReturnToMenus(pv); }
KeyOutcome exitQuestion(PassView& pv, int) {
  askExit(uiOf(pv));
  return KeyOutcome::handled;
}
KeyOutcome print(PassView& pv, int keyCode) { return send(pv, 0, keyCode); }
KeyOutcome bookmark(PassView& pv, int) { return insertBookmark(pv); }
KeyOutcome sound(PassView& pv, int) {
  giveFeedback(uiOf(pv), toggleSound(uiOf(pv).settings));
  return KeyOutcome::handled;
}
KeyOutcome upperCase(PassView& pv, int) {
  giveFeedback(uiOf(pv), toggleUpperCaseCheck(uiOf(pv).settings, uiOf(pv).phase));
  return KeyOutcome::handled;
}
KeyOutcome lineWrap(PassView& pv, int) {
  giveFeedback(uiOf(pv), toggleLineWrapCheck(uiOf(pv).settings, uiOf(pv).phase));
  return KeyOutcome::handled;
}
KeyOutcome displayMode(PassView& pv, int) {
  giveFeedback(uiOf(pv), toggleDisplayMode(uiOf(pv).settings, uiOf(pv).phase));
  return KeyOutcome::handled;
}
KeyOutcome noEcho(PassView& pv, int) { return toggleNoEchoAndReread(pv); }
KeyOutcome help(PassView& pv, int) { return run(pv, pv.operations.showHelp); }
KeyOutcome clean(PassView& pv, int) {
  cleanout(pv);
  return KeyOutcome::handled;
}

struct Binding {
  std::array<int, 5> codes;  // unused places 0
  KeyOutcome (*act)(PassView&, int keyCode);
};

// The key table. Keypad digits stand for the arrows and page keys when they type digits.
constexpr Binding kBindings[] = {
    {{'N', 'n', key::enter, '2', key::down}, next},
    {{key::pgUp, key::left, '9', '4'}, pageBack},
    {{key::pgDn, key::right, '3', '6'}, pageOn},
    {{'R', 'r', key::up, '8'}, reverse},
    {{'M', 'm'}, menus},
    {{key::esc}, exitQuestion},
    {{'P', 'p', 'F', 'f'}, print},
    {{'B', 'b'}, bookmark},
    {{'S', 's'}, sound},
    {{'U', 'u'}, upperCase},
    {{'L', 'l'}, lineWrap},
    {{'D', 'd'}, displayMode},
    {{'E', 'e'}, noEcho},
    {{'H', 'h'}, help},
    {{'C', 'c'}, clean},
};

}  // namespace

PassRequest dispatchHotKeys(PassView& pv, std::string keyText) {
  PassRequest request = PassRequest::stay;
  while (!keyText.empty()) {
    const KeyOutcome outcome = actOnKey(pv, keyCodeOf(keyText));
    request = strongest(request, requestOf(outcome));
    if (outcome == KeyOutcome::stopKeys || request == PassRequest::leavePass) break;
    keyText = pollKey(uiOf(pv).console);
  }
  return request;
}

KeyOutcome actOnKey(PassView& pv, int keyCode) {
  if (keyCode >= key::f1 && keyCode < key::f1 + kFunctionKeys) return send(pv, keyCode - key::f1 + 1, keyCode);
  if (keyCode >= key::altF1 && keyCode < key::altF1 + kFunctionKeys)
    return send(pv, keyCode - key::altF1 + 1 + kFunctionKeys, keyCode);
  for (const Binding& b : kBindings)
    for (int code : b.codes)
      if (code != 0 && code == keyCode) return b.act(pv, keyCode);
  return KeyOutcome::ignored;
}

KeyOutcome reverseRead(PassView& pv) {
  if (pv.counters.messagesProcessed == 0) return KeyOutcome::handled;
  MessageScreen& m = screenOf(pv);
  Ui& ui = uiOf(pv);
  int previous = m.historyIndex == 1 ? kHistorySize : m.historyIndex - 1;
  int64_t before = m.readHistory[previous];
  // A ring that has wrapped holds a later message in the previous slot.
  if (before != 0 && before < magnitude(m.readHistory[m.historyIndex])) {
    setSearching(pv.info, ui.palette, m.rereadUnderWay);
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
  setEndMarker(pv.reader, ui.settings, pv.profile);
  // Whatever happens next, the units under the new mode begin at a first line: no unit
  // under the old one left a carry line to start from.
  pv.reader.rescanForStart = true;
  // Nothing on screen to read again (no message processed, or none shown yet).
  if (pv.counters.messagesProcessed == 0 || m.readHistory[m.historyIndex] == 0) {
    beep(ui.console);
    return KeyOutcome::handled;
  }
  setAction(pv.info, action::processing, ui.palette.blinkingActionText);
  rereadFromHistory(pv);
  return KeyOutcome::reread;
}

KeyOutcome askReturnToMenus(PassView& pv) {
  Ui& ui = uiOf(pv);
  bool yes = isYes(askQuestion(ui, "Return to File Menu Options? (y/N)", 23));
  if (yes) ui.phase = phase::returnToMenus;
  redrawInfoLine(pv);
  return yes ? KeyOutcome::leavePass : KeyOutcome::handled;
}

}  // namespace ms
