#include <string>

#include "help/help_box.h"
#include "help/help_screens.h"
#include "menus/menu_box.h"

namespace ms {
namespace {

constexpr int kReadingRow = 8;
constexpr int kPathColumn = 19;
constexpr size_t kPathWidth = 58;  // to the inside of the right border
constexpr size_t kAddToShown = 24;
constexpr int kFunctionKeys = 10;

// The last 24 characters of an add-to name. Control characters would act on the
// screen and break the row, so they show as "?".
std::string addToShown(const std::string& name) {
  std::string tail = name.size() > kAddToShown ? name.substr(name.size() - kAddToShown) : name;
  for (char& c : tail)
    if (static_cast<unsigned char>(c) < 32) c = '?';
  return tail;
}

// The key at `column`, its add-to name from `nameColumn`.
void drawAddToEntry(HelpView& h, int row, int column, int nameColumn, const std::string& key,
                    const std::string& name) {
  const Palette& p = h.ui.palette;
  writeAt(h.ui, row, column, key, p.highlight, p.boxBackground);
  writeAt(h.ui, row, nameColumn, "- " + addToShown(name), p.boxText, p.boxBackground);
}

}  // namespace

void drawReadingLine(HelpView& h) {
  const Palette& p = h.ui.palette;
  writeAt(h.ui, kReadingRow, 9, "Reading:  ", p.highlight, p.boxBackground);
  // A path too long for the row keeps its end, where the file's own name is.
  std::string path = keepEnd(shownName(h.names.downloadFilePath), kPathWidth);
  path.resize(kPathWidth, ' ');
  writeAt(h.ui, kReadingRow, kPathColumn, path, p.boxText, p.boxBackground);
}

void drawFileNamesHelp(HelpView& h) {
  startFramedHelpScreen(h, "MAILSIFT Filenames:");
  for (int row = 7; row <= 20; ++row) drawHelpBoxRow(h, row);
  drawHelpBoxBottom(h, 21, 22);
  drawReadingLine(h);
  for (int n = 1; n <= kFunctionKeys; ++n) {
    // Appended rather than "literal" + string: GCC 12 warns falsely on that at -O2.
    std::string number = std::to_string(n);
    drawAddToEntry(h, 9 + n, 9, 13, std::string("F").append(number), h.addToTable[n]);
    drawAddToEntry(h, 9 + n, 41, 49, std::string("Alt+F").append(number), h.addToTable[n + kFunctionKeys]);
  }
  noteHelpScreenDrawn(h, help_screen::fileNames);
}

}  // namespace ms
