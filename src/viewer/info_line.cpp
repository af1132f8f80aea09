#include "viewer/info_line.h"

#include <algorithm>

#include "viewer/bottom_row.h"

namespace ms {
namespace {

constexpr std::string_view kBar = "\xBA";  // the double vertical bar of code page 437
constexpr std::string_view kKeys = "F#/H/N/R/P/F/B/M/C/D/U/L/S/E";
constexpr int kKeyAreaColumn = 14;
constexpr int kPageFieldColumn = 67;
constexpr int kProcessedCountColumn = 51;  // the blank before the MS figure
constexpr int kEndWarningColumn = 15;
constexpr std::string_view kDiamond = "\x04";  // code page 437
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

TextColours infoText(const Palette& p) { return {p.infoLineText, p.infoLineBackground}; }
TextColours messageColours(const Palette& p) { return {p.messageText, p.messageBackground}; }

// Key area and counts, from column 14 to the page field. With counts of up to four
// digits: "MS =" at 47, its figure's blank at 51, "NF =" at 57, its blank at 61.
void addKeysAndCounts(RowContent& row, const Palette& p, const InfoFigures& f) {
  std::string msText = std::to_string(f.messagesProcessed);
  std::string nfText = std::to_string(f.namesFound);
  int msWidth = std::max<int>(kCountDigits, msText.size());
  int nfWidth = std::max<int>(kCountDigits, nfText.size());
  int msColumn = kPageFieldColumn - (kCountsFixedWidth + msWidth + nfWidth);

  constexpr int frame = 5;  // the bar and blank before the keys, blank, bar and blank after
  int keysWidth = msColumn - kKeyAreaColumn - frame;
  std::string_view keys = keysCutTo(keysWidth);
  if (!keys.empty()) {
    std::string area(kBar);
    area += ' ';
    area += keys;
    area.append(static_cast<size_t>(keysWidth) - keys.size(), ' ');
    area += ' ';
    area += kBar;
    area += ' ';
    row.spans.push_back(RowSpan{kKeyAreaColumn, std::move(area), infoText(p)});
  }
  row.spans.push_back(RowSpan{msColumn, "MS = " + msText + " ", infoText(p)});
  row.spans.push_back(RowSpan{msColumn + 4 + 1 + msWidth + 1, "NF = " + nfText + " ", infoText(p)});
}

// A mark laid over the line as it stands, after which the message colours are set.
RowContent markOnLine(int column, std::string_view text, TextColours colours, const Palette& p) {
  RowContent row;
  if (!text.empty()) row.spans.push_back(RowSpan{column, std::string(text), colours});
  row.coloursAfter = messageColours(p);
  return row;
}

}  // namespace

RowContent infoLineRow(const Palette& p, const InfoLine& line, const InfoFigures& f) {
  RowContent row;
  const TextColours action{line.actionColour, p.infoLineBackground};
  if (line.deviceActionShown) {
    // A long file name is cut so the page field keeps its place.
    row.spans.push_back(RowSpan{1, line.deviceActionText.substr(0, kPageFieldColumn - 1), action});
  } else {
    std::string message = line.actionMessage;
    message.resize(13, ' ');
    row.spans.push_back(RowSpan{1, std::move(message), action});
    addKeysAndCounts(row, p, f);
  }
  std::string pageField(kBar);
  pageField += " Pg " + std::to_string(f.currentPage) + " of " + std::to_string(f.pageCount);
  row.spans.push_back(RowSpan{kPageFieldColumn, std::move(pageField), infoText(p), true});
  if (f.markPage)
    row.spans.push_back(RowSpan{kPageFieldColumn + 2, "Pg", {p.blinkingActionText, p.infoLineBackground}});
  row.coloursAfter = messageColours(p);
  return row;
}

void drawInfoLine(TextScreen& s, const Palette& p, const InfoLine& line, const InfoFigures& f) {
  drawBottomRow(s, infoLineRow(p, line, f));
}

void updateProcessedCount(TextScreen& s, const Palette& p, const InfoLine& line, const InfoFigures& f) {
  if (line.deviceActionShown || !countsFitFixedColumns(f)) {
    drawInfoLine(s, p, line, f);
    return;
  }
  // Appended rather than "literal" + string: GCC 12 warns falsely on that at -O2.
  std::string figure(" ");
  figure += std::to_string(f.messagesProcessed);
  figure += ' ';
  drawBottomRow(s, markOnLine(kProcessedCountColumn, figure, infoText(p), p));
}

void setSearching(InfoLine& line, const Palette& p, bool rereadUnderWay) {
  line.actionMessage = action::searching;
  if (!rereadUnderWay) line.actionColour = p.actionText;
}

std::string_view noHitHint(const SearchInForce& search) {
  // Each covers the key list up to column 44, as the FIRST LINE hint does.
  if (search.specialSearch && search.upperCaseCheck) return "...No Hit: Special/Upper Case!";
  if (search.specialSearch) return "...No Hit: Special Search!    ";
  if (search.upperCaseCheck) return "...No Hit: Upper Case Check!  ";
  return "...No SEARCH WORDS Found!     ";
}

void showEndWarnings(TextScreen& s, const Palette& p, int64_t messagesProcessed, bool lastLineMissed,
                     std::optional<SearchInForce> noneShown, int64_t lostStarts) {
  std::string_view hint;
  if (messagesProcessed == 0) hint = "...Check FIRST LINE Parameter!";
  else if (lastLineMissed) hint = "...Check LAST LINE Parameter!";
  else if (lostStarts > 0) hint = "...Messages Lost: Try NoEcho! ";
  else if (noneShown) hint = noHitHint(*noneShown);
  drawBottomRow(s, markOnLine(kEndWarningColumn, hint, {p.blinkingActionText, p.infoLineBackground}, p));
}

void showDeviceMark(TextScreen& s, const Palette& p) {
  drawBottomRow(s, markOnLine(2, kDiamond, {p.blinkingActionText, p.infoLineBackground}, p));
}

void showCleaningUp(TextScreen& s, const Palette& p, const InfoLine& line) {
  drawBottomRow(s, markOnLine(2, "Cleaning up!", {line.actionColour, p.infoLineBackground}, p));
}

}  // namespace ms
