#include "viewer/info_line.h"

#include <algorithm>

namespace ms {
namespace {

constexpr std::string_view kBar = "\xBA";  // the double vertical bar of code page 437
constexpr std::string_view kKeys = "F#/H/N/R/P/F/B/M/C/D/U/L/S/E";
constexpr int kKeyAreaColumn = 14;
constexpr int kPageFieldColumn = 67;
constexpr int kCountDigits = 4;     // counts this long keep the fixed columns
constexpr int kCountsFixedWidth = 12;  // "MS =", "NF =" and the four blanks around the figures

bool countsFitFixedColumns(const InfoFigures& f) {
  return std::to_string(f.messagesProcessed).size() <= kCountDigits &&
         std::to_string(f.namesFound).size() <= kCountDigits;
}

// The longest run of whole keys of the key list that fits in `width` columns.
std::string_view keysCutTo(int width) {
  if (width >= static_cast<int>(kKeys.size())) return kKeys;
  if (width <= 0) return {};
  size_t end = kKeys.rfind('/', static_cast<size_t>(width));
  return end == std::string_view::npos ? std::string_view{} : kKeys.substr(0, end);
}

// Key area and counts, from column 14 to the page field. With counts of up to four
// digits: "MS =" at 47, its figure's blank at 51, "NF =" at 57, its blank at 61.
void drawKeysAndCounts(TextScreen& s, const InfoFigures& f) {
  std::string msText = std::to_string(f.messagesProcessed);
  std::string nfText = std::to_string(f.namesFound);
  int msWidth = std::max<int>(kCountDigits, msText.size());
  int nfWidth = std::max<int>(kCountDigits, nfText.size());
  int msColumn = kPageFieldColumn - (kCountsFixedWidth + msWidth + nfWidth);

  constexpr int frame = 5;  // the bar and blank before the keys, blank, bar and blank after
  int keysWidth = msColumn - kKeyAreaColumn - frame;
  std::string_view keys = keysCutTo(keysWidth);
  if (!keys.empty()) {
    writeText(s, kBar);
    writeText(s, " ");
    writeText(s, keys);
    writeBlanks(s, keysWidth - static_cast<int>(keys.size()));
    writeText(s, " ");
    writeText(s, kBar);
    writeText(s, " ");
  }
  tabToColumn(s, msColumn);
  writeText(s, "MS = " + msText + " ");
  tabToColumn(s, msColumn + 4 + 1 + msWidth + 1);
  writeText(s, "NF = " + nfText + " ");
}

}  // namespace

void drawInfoLine(TextScreen& s, const Palette& p, const InfoLine& line, const InfoFigures& f) {
  locate(s, 25, 1);
  setColours(s, line.actionColour, p.infoLineBackground);
  if (line.deviceActionShown) {
    // A long file name is cut so the page field keeps its place.
    writeText(s, std::string_view(line.deviceActionText).substr(0, kPageFieldColumn - 1));
    setColours(s, p.infoLineText, p.infoLineBackground);
  } else {
    std::string message = line.actionMessage;
    message.resize(13, ' ');
    writeText(s, message);
    setColours(s, p.infoLineText, p.infoLineBackground);
    drawKeysAndCounts(s, f);
  }
  tabToColumn(s, kPageFieldColumn);
  writeText(s, kBar);
  writeText(s, " Pg " + std::to_string(f.currentPage) + " of " + std::to_string(f.pageCount));
  tabToColumn(s, 80);
  writeText(s, " ");
  if (f.markPage) {
    locate(s, 25, 69);
    setColours(s, p.blinkingActionText, p.infoLineBackground);
    writeText(s, "Pg");
  }
  setColours(s, p.messageText, p.messageBackground);
}

void updateProcessedCount(TextScreen& s, const Palette& p, const InfoLine& line, const InfoFigures& f) {
  if (line.deviceActionShown || !countsFitFixedColumns(f)) {
    drawInfoLine(s, p, line, f);
    return;
  }
  locate(s, 25, 51);
  setColours(s, p.infoLineText, p.infoLineBackground);
  // Appended rather than "literal" + string: GCC 12 warns falsely on that at -O2.
  std::string figure(" ");
  figure += std::to_string(f.messagesProcessed);
  figure += ' ';
  writeText(s, figure);
  setColours(s, p.messageText, p.messageBackground);
}

void setSearching(InfoLine& line, const Palette& p, bool rereadUnderWay) {
  line.actionMessage = action::searching;
  if (!rereadUnderWay) line.actionColour = p.actionText;
}

void showEndWarnings(TextScreen& s, const Palette& p, int64_t messagesProcessed, int64_t overflowCount) {
  std::string_view hint;
  if (messagesProcessed == 0) hint = "...Check FIRST LINE Parameter!";
  else if (messagesProcessed - 1 <= overflowCount) hint = "...Check LAST LINE Parameter!";
  if (!hint.empty()) {
    locate(s, 25, 15);
    setColours(s, p.blinkingActionText, p.infoLineBackground);
    writeText(s, hint);
  }
  setColours(s, p.messageText, p.messageBackground);
}

}  // namespace ms
