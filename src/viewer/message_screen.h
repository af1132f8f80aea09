#pragma once
// The message on rows 1 to 24, 24 lines a page, hits in reverse colours. Pages 1 to 4
// are drawn onto text pages 0 to 3 when a message is shown, so paging among them is a
// switch of the visible page; pages 5 and later are drawn onto text page 3 when
// reached. A single-page display draws every page on page 0.

#include <array>
#include <cstdint>

#include "scan/message_buffer.h"
#include "scan/pass_request.h"
#include "viewer/ui.h"

namespace ms {

constexpr int kPageLines = 24;
constexpr int kHistorySize = 10;
constexpr int kHeldPages = 4;  // message pages 1 to 4 stand on text pages 0 to 3

struct MessageScreen {
  int lineCount = 0;  // of the message on screen; 0 until the pass shows its first
  int pageCount = 0;
  int currentPage = 1;
  int64_t hitCount = 0;  // 0: no highlighting
  std::array<int, 12> pageHitStart{};  // [1] to [10]: first hit that can lie on the page
  int drawLine = 0;  // last line drawn
  int drawEnd = 0;   // last line of the page being drawn
  int hitIndex = 1;  // next hit to draw, 1-based
  // Start positions of the last ten messages shown, a ring; negative: a unit that
  // continues an overflowed message. 64-bit so files past 2 GiB can be re-read.
  std::array<int64_t, kHistorySize + 1> readHistory{};  // [1] to [10]
  // Where the message of each entry begins: the entry itself, or for a continuation
  // the start of the message it continues.
  std::array<int64_t, kHistorySize + 1> wholeMessageHistory{};
  int historyIndex = 1;
  // R or E asked for the message at historyIndex again: from the ask until it is
  // drawn, so that drawing it keeps historyIndex where it is.
  bool rereadUnderWay = false;
  bool firstMessage = true;
  bool nextRequested = false;
  bool searching = true;
  bool cleanoutRedraw = false;
  int64_t shownMessageStart = 0;  // where the message on screen begins
  int64_t shownWholeMessageStart = 0;  // and where the message it continues begins
};

// What the screen draws with during a pass.
struct MessageView {
  Ui& ui;
  MessageBuffer& buffer;
  MessageScreen& screen;
  bool singlePageDisplay = false;
};

// The prepared unit in the fill slot becomes the display slot and is drawn from page 1.
// `wholeMessageStart` is where its message begins (the reader's, for a continuation).
// Never called once leaving the pass is asked: that request ends the reading loop
// before its next show.
void showMessage(MessageView& v, int64_t unitHitCount, int64_t messageStart, int64_t wholeMessageStart);
// Draws the displayed message from page 1 and settles the history (not while the
// cleanout redraws).
void drawMessage(MessageView& v);
// Lines drawLine+1 to drawEnd on the active text page, with the information line.
void drawPage(MessageView& v);
void previousPage(MessageView& v);
void nextPage(MessageView& v);
// Page `page` (one already reached) drawn again on the active text page, its
// information line naming it; puts back what a help screen covered.
void redrawPage(MessageView& v, int page);

struct PassView;

// The prepared unit qualifies. Returns `next` at once for the first message of a pass;
// otherwise shows " Waiting...  " until the next message is asked for, running the hot
// keys meanwhile, and returns `next`; or returns the re-read or leave request that came
// first. Blocks on the keyboard rather than polling when nothing else can happen.
PassRequest waitForNextRequest(PassView& pv);
// N and its equivalents: the next message is shown the moment it is ready; while it
// is still being prepared the action message blinks to acknowledge the key.
void requestNext(PassView& pv);
// Repositions the reader on the message recorded at historyIndex so that it is read
// and shown again (keys R and E); the caller returns the re-read request.
void rereadFromHistory(PassView& pv);

}  // namespace ms
