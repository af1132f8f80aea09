#pragma once
// Row 25 of the message screen: what happens to the next message, the keys, the
// counts of messages and hits, and the page on screen. Each area is built here as row
// content and written by the owner of row 25 (bottom_row.h).

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "console/palette.h"
#include "console/text_screen.h"
#include "viewer/row_content.h"

namespace ms {

namespace action {
constexpr std::string_view searching = " Searching...";
constexpr std::string_view waiting = " Waiting...  ";
constexpr std::string_view processing = " Processing..";
constexpr std::string_view lastMessage = " Last Message";
constexpr std::string_view following = " Following...";  // at the end of a file still written
}  // namespace action

struct InfoLine {
  std::string actionMessage{action::searching};  // 13 characters, columns 1 to 13
  int actionColour = 0;                          // actionText or blinkingActionText
  // While a message is printed or added: replaces the left part of the line.
  std::string deviceActionText;
  bool deviceActionShown = false;
};

// What the line shows besides its own record; gathered by the caller from the reader
// and the message screen.
struct InfoFigures {
  int64_t messagesProcessed = 0;
  int64_t namesFound = 0;
  int currentPage = 1;
  int pageCount = 0;
  bool markPage = false;  // all messages shown and this one has search words: blink "Pg"
};

inline void setAction(InfoLine& line, std::string_view text, int colour) {
  line.actionMessage = text;
  line.actionColour = colour;
}

// The whole of row 25. Counts of up to four digits sit in their fixed columns; longer
// ones take room from the key area instead of pushing the page field, so the line
// never runs past column 80.
RowContent infoLineRow(const Palette& p, const InfoLine& line, const InfoFigures& f);
// infoLineRow on the active text page.
void drawInfoLine(TextScreen& s, const Palette& p, const InfoLine& line, const InfoFigures& f);
// Only the processed count, from column 51. When the count has outgrown its fixed
// columns the whole line is drawn again so the fields stay in one layout.
void updateProcessedCount(TextScreen& s, const Palette& p, const InfoLine& line, const InfoFigures& f);
// " Searching..."; steady unless a re-read was asked for (then the colour stays).
void setSearching(InfoLine& line, const Palette& p, bool rereadUnderWay);
// The search of a pass that read messages but showed none, for the hint that says so.
struct SearchInForce {
  bool upperCaseCheck = false;
  bool specialSearch = false;
};
// The hint for it, 30 columns: it names the upper case check and the special search
// when they are in force, as they may be why nothing was found.
std::string_view noHitHint(const SearchInForce& search);
// The hints at the last message: no message start found; or messages read but
// `lastLineMissed`, none ended at its last-line marker; or `lostStarts` first lines
// were taken as last ones with NoEcho off (each message they begin lost); or (given
// `noneShown`) no message held a search word.
void showEndWarnings(TextScreen& s, const Palette& p, int64_t messagesProcessed, bool lastLineMissed,
                     std::optional<SearchInForce> noneShown = std::nullopt, int64_t lostStarts = 0);
// The blinking diamond in column 2, over the second blank of a device action.
void showDeviceMark(TextScreen& s, const Palette& p);
// "Cleaning up!" from column 2 over the action message, in its colour.
void showCleaningUp(TextScreen& s, const Palette& p, const InfoLine& line);

}  // namespace ms
