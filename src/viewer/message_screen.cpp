#include "viewer/message_screen.h"

#include <algorithm>
#include <string>

#include "console/console.h"
#include "viewer/hot_keys.h"
#include "viewer/pass_view.h"

namespace ms {
namespace {

constexpr int kMaxPages = 10;

// The line number of hit `index` (1-based), or 0 past the last hit.
int hitLine(const HitTable& hits, int index) {
  // The 0 past the last hit equals no line, as lines count from 1, so the loop comparing it stops
  // there without a bounds check.
  return index >= 1 && index <= static_cast<int>(hits.size()) ? hits[index - 1].line : 0;
}

void messageColours(MessageView& v) { setColours(v.ui, v.ui.palette.messageText, v.ui.palette.messageBackground); }

void redrawInfoLine(MessageView& v) {
  if (v.ui.shared.drawInfoLine) v.ui.shared.drawInfoLine();
}

// The characters of a line, for a capture not in code page 437 (whose cells are drawn
// as they are): nothing for one in code page 437. Valid until the next call.
const std::u32string* charactersOf(const MessageView& v, const Slot& slot, int line) {
  const CellAlphabet& alphabet = *v.buffer.alphabet;
  if (!followsUnicode(alphabet)) return nullptr;
  thread_local std::u32string characters;
  lineCharacters(slot.lines[line], slot.originals[line], alphabet, characters);
  return &characters;
}

// Cells `from` to `from + count` of a line, as its characters when it has them.
void writeLinePart(TextScreen& s, std::string_view cells, const std::u32string* characters, size_t from = 0,
                   size_t count = std::string_view::npos) {
  if (characters) writeCharacters(s, std::u32string_view(*characters).substr(from, count));
  else writeText(s, cells.substr(from, count));
}

// Overwrites the hits of `line`, written from row `row`, in reverse colours. A line
// longer than 80 columns runs on into the rows below as the console writes it, and its
// hits with it; nothing of it is shown past row 24.
void drawHitsOfLine(MessageView& v, const Slot& slot, int row, int line, const std::u32string* characters) {
  TextScreen& s = v.ui.console.screen;
  const std::string& text = slot.lines[line];
  setColours(v.ui, v.ui.palette.messageBackground, v.ui.palette.messageText);
  for (; hitLine(slot.hits, v.screen.hitIndex) == line; ++v.screen.hitIndex) {
    const Hit& hit = slot.hits[v.screen.hitIndex - 1];
    if (hit.column < 1 || hit.column > static_cast<int>(text.size()) || hit.length < 1) continue;
    const int runOnRows = (hit.column - 1) / kScreenColumns;
    if (row + runOnRows > kPageLines) {
      // The line's other hits lie further on still, below the page: passed over at once.
      const auto next = std::partition_point(slot.hits.begin() + v.screen.hitIndex, slot.hits.end(),
                                             [line](const Hit& h) { return h.line == line; });
      v.screen.hitIndex = int(next - slot.hits.begin()) + 1;
      break;
    }
    locate(s, row + runOnRows, (hit.column - 1) % kScreenColumns + 1);
    writeLinePart(s, text, characters, size_t(hit.column - 1), size_t(hit.length));
  }
  messageColours(v);
}

void showTextPage(MessageView& v, int textPage) {
  setPages(v.ui.console.screen, textPage, textPage);
  redrawInfoLine(v);
}

// Draws page `page` on the active text page, continuing from hit `hitIndex`.
void drawPageAt(MessageView& v, int page) {
  // Page 3 gives drawEnd 72 and drawLine 48; drawPage steps before it draws, so its first line is
  // 49.
  v.screen.drawEnd = kPageLines * page;
  v.screen.drawLine = v.screen.drawEnd - kPageLines;
  drawPage(v);
}

}  // namespace

void showMessage(MessageView& v, int64_t unitHitCount, int64_t messageStart, int64_t wholeMessageStart) {
  MessageBuffer& b = v.buffer;
  b.fillSlot = displaySlot(b);
  fill(b).slotHasNames = false;
  MessageScreen& m = v.screen;
  m.lineCount = shownLineCount(display(b), std::clamp(b.fillLineCount, 1, kSlotLines), noEchoOn(v.ui.settings));
  m.hitCount = unitHitCount;
  m.pageCount = (m.lineCount + kPageLines - 1) / kPageLines;
  m.shownMessageStart = messageStart;
  m.shownWholeMessageStart = wholeMessageStart;
  drawMessage(v);
}

void drawMessage(MessageView& v) {
  MessageScreen& m = v.screen;
  TextScreen& s = v.ui.console.screen;
  m.drawLine = 0;
  m.hitIndex = 1;
  m.pageHitStart[1] = 1;
  if (v.singlePageDisplay) {
    m.drawEnd = kPageLines;
    m.currentPage = 1;
    drawPage(v);
    m.pageHitStart[2] = m.hitIndex;
  } else {
    m.currentPage = std::min(m.currentPage, kHeldPages);
    // The old view stays in sight while page 0 is cleared.
    setPages(s, 0, m.currentPage - 1);
    messageColours(v);
    clearTextArea(s);
    m.currentPage = 1;
    int d = 1;
    do {
      m.drawEnd = kPageLines * d;
      if (d == kHeldPages) drawnOverByMessage(v.ui.shared.page3);
      setPages(s, d - 1, 0);
      drawPage(v);
      ++d;
      m.pageHitStart[d] = m.hitIndex;
    } while (d <= m.pageCount && d <= kHeldPages);
  }
  const Settings& settings = v.ui.settings;
  if (settings.sound && display(v.buffer).slotHasNames && settings.displayMode == DisplayMode::all)
    playTune(v.ui.console, tunes::foundTune);
  m.currentPage = 1;
  setPages(s, 0, 0);
  if (!m.cleanoutRedraw) {
    if (!m.rereadUnderWay) m.historyIndex = m.historyIndex % kHistorySize + 1;
    m.readHistory[m.historyIndex] = m.shownMessageStart;
    m.wholeMessageHistory[m.historyIndex] = m.shownWholeMessageStart;
    m.rereadUnderWay = false;
  }
  m.cleanoutRedraw = false;
}

void drawPage(MessageView& v) {
  MessageScreen& m = v.screen;
  TextScreen& s = v.ui.console.screen;
  const Slot& slot = display(v.buffer);
  messageColours(v);
  clearTextArea(s);
  redrawInfoLine(v);
  int row = 0;
  do {
    ++m.drawLine;
    ++row;
    locate(s, row, 1);
    const std::u32string* characters = charactersOf(v, slot, m.drawLine);
    writeLinePart(s, slot.lines[m.drawLine], characters);
    if (m.hitCount != 0 && hitLine(slot.hits, m.hitIndex) == m.drawLine)
      drawHitsOfLine(v, slot, row, m.drawLine, characters);
  } while (m.drawLine < m.drawEnd && m.drawLine < m.lineCount && m.drawLine < kSlotLines);
}

void previousPage(MessageView& v) {
  MessageScreen& m = v.screen;
  if (m.currentPage == 1) {
    playTune(v.ui.console, tunes::alertTune);
    return;
  }
  --m.currentPage;
  // Page 4 is drawn again rather than switched to, because page 5 was drawn over it on text page
  // 3.
  if (v.singlePageDisplay || m.currentPage >= kHeldPages) {
    m.hitIndex = m.pageHitStart[m.currentPage];
    drawPageAt(v, m.currentPage);
  } else {
    showTextPage(v, m.currentPage - 1);
  }
}

void nextPage(MessageView& v) {
  MessageScreen& m = v.screen;
  if (m.currentPage >= m.pageCount) {
    playTune(v.ui.console, tunes::alertTune);
    return;
  }
  ++m.currentPage;
  if (!v.singlePageDisplay && m.currentPage <= kHeldPages) {
    showTextPage(v, m.currentPage - 1);
    return;
  }
  drawPageAt(v, m.currentPage);
  // Kept for previousPage and redrawPage, which take the first hit of a page from here; page 10
  // has no successor to record.
  if (m.currentPage < kMaxPages) m.pageHitStart[m.currentPage + 1] = m.hitIndex;
}

void redrawPage(MessageView& v, int page) {
  MessageScreen& m = v.screen;
  int shown = m.currentPage;
  // The information line drawn with the page takes its number from currentPage, so `page` stands
  // there for the drawing and the old value is put back afterwards.
  m.currentPage = page;
  m.hitIndex = m.pageHitStart[page];
  drawPageAt(v, page);
  m.currentPage = shown;
}

PassRequest waitForNextRequest(PassView& pv) {
  MessageScreen& m = screenOf(pv);
  Ui& ui = uiOf(pv);
  // Cleared first, so that a request made during the wait does not set the action message
  // blinking.
  m.searching = false;
  if (m.firstMessage) {
    m.firstMessage = false;
    return PassRequest::next;
  }
  if (!m.nextRequested) {
    setAction(pv.info, action::waiting, ui.palette.actionText);
    redrawInfoLine(pv);
  }
  for (;;) {
    // With a next request already pending, this poll still lets a waiting key act, for instance to
    // leave the pass, before the loop ends.
    std::optional<Key> key = pollKey(ui.console);
    // Nothing can change until a key comes: wait for it instead of spinning.
    if (!key && !m.nextRequested) key = waitKey(ui.console);
    if (key) {
      const PassRequest asked = dispatchHotKeys(pv, *key);
      // nextRequested keeps its value here: a re-read has set it, so the message read again is
      // shown without another key.
      if (abandonsUnit(asked)) return asked;
    }
    if (m.nextRequested) break;
  }
  m.nextRequested = false;
  return PassRequest::next;
}

void requestNext(PassView& pv) {
  MessageScreen& m = screenOf(pv);
  if (m.searching) {
    pv.info.actionColour = uiOf(pv).palette.blinkingActionText;
    redrawInfoLine(pv);
  }
  m.nextRequested = true;
}

void rereadFromHistory(PassView& pv) {
  MessageScreen& m = screenOf(pv);
  m.searching = true;
  requestNext(pv);
  m.rereadUnderWay = true;
  int64_t start = m.readHistory[m.historyIndex];
  guarded(pv.errorRoute, [&] { pv.file.seek(start < 0 ? -start : start); });
  pv.reader.atEnd = false;
  pv.reader.overflowState = start < 0 ? OverflowState::continuesAtPosition : OverflowState::normal;
  pv.reader.wholeMessageStart = m.wholeMessageHistory[m.historyIndex];
}

}  // namespace ms
