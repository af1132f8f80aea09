/*
 * Runs help as a loop that takes the keys until Esc, then calls the caller's way back. The screen
 * in view is not remembered here but read from lastHelpScreen after a key. Opening and leaving
 * switch text pages where the contents still stand and draw where they do not; noteHelpDrawnOver
 * records that help was covered, so that the next openHelp draws it again.
 */
#include "help/show_help.h"

#include "help/help_screens.h"
#include "menus/title_screen.h"
#include "viewer/message_screen.h"
#include "viewer/prompts.h"

namespace ms {
namespace {

bool isPreviousScreenKey(const Key& k) {
  return k == Key::character('4') || k == Key::character('9') || k == Key::named(NamedKey::pgUp) ||
         k == Key::named(NamedKey::left);
}
bool isNextScreenKey(const Key& k) {
  return k == Key::character('3') || k == Key::character('6') || k == Key::named(NamedKey::pgDn) ||
         k == Key::named(NamedKey::right);
}

void openHelp(HelpView& h) {
  if (h.singlePageDisplay || !helpScreenIntact(h)) {
    drawHelpScreen(h, lastHelpScreen(h));
    return;
  }
  TextScreen& s = h.ui.console.screen;
  if (holdsIntactHelp(h.page3, help_screen::fileNames)) {
    // The file being read may have changed since the screen was drawn.
    setPages(s, kSharedTextPage, kSharedTextPage);
    drawReadingLine(h);
  } else {
    // Only the visible page changes; the active page, which takes the writes, stays as it was.
    setPages(s, s.activePage, kSharedTextPage);
  }
}

void leaveToMessageScreen(HelpView& h, MessageView& v) {
  MessageScreen& m = v.screen;
  TextScreen& s = h.ui.console.screen;
  if (h.singlePageDisplay) {
    noteHelpDrawnOver(h);
    redrawPage(v, m.currentPage);
  } else if (m.currentPage < kHeldPages) {
    if (m.pageCount >= kHeldPages) {
      // Page 4 goes back onto text page 3 out of sight, the page in view staying.
      setPages(s, kSharedTextPage, m.currentPage - 1);
      redrawPage(v, kHeldPages);
      noteHelpDrawnOver(h);
    }
    // Message pages count from 1 and text pages from 0: message page 2 is shown from text page 1.
    // This also takes the writes away from the shared page again.
    setPages(s, m.currentPage - 1, m.currentPage - 1);
  } else {
    setPages(s, kSharedTextPage, kSharedTextPage);
    redrawPage(v, m.currentPage);
    noteHelpDrawnOver(h);
  }
}

void leaveToSetUpMenu(HelpView& h) {
  TextScreen& s = h.ui.console.screen;
  if (!h.singlePageDisplay) {
    setPages(s, 0, 0);  // the menus are on page 0, untouched
    return;
  }
  noteHelpDrawnOver(h);
  drawTitleScreenWithSetUpMenu(h.ui, h.names);
}

}  // namespace

void showHelp(HelpView& h, const std::function<void()>& leave) {
  const Palette& p = h.ui.palette;
  openHelp(h);
  for (;;) {
    setColours(h.ui, p.messageText, p.messageBackground);
    const Key key = waitKey(h.ui);
    if (key == Key::named(NamedKey::esc)) break;
    int shown = lastHelpScreen(h);
    // The screens wrap round: with three of them, back from 1 gives 3 and on from 3 gives 1.
    if (isPreviousScreenKey(key)) drawHelpScreen(h, shown == 1 ? kHelpScreens : shown - 1);
    else if (isNextScreenKey(key)) drawHelpScreen(h, shown == kHelpScreens ? 1 : shown + 1);
  }
  // An empty function is allowed and puts nothing back.
  if (leave) leave();
}

void showHelpOnMessageScreen(PassView& pv, bool monochromePalette) {
  MessageView& v = pv.view;
  HelpView h{v.ui, pv.names, pv.addToTable, v.singlePageDisplay, monochromePalette, v.ui.shared.page3};
  showHelp(h, [&] { leaveToMessageScreen(h, v); });
}

void showHelpOnSetUpMenu(HelpView& h) {
  showHelp(h, [&] { leaveToSetUpMenu(h); });
}

}  // namespace ms
