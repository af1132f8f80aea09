/*
 * Paints the top of the menu screen and then hands over to one of the two menus for the rows
 * below. drawTitleBox has to run first, because it clears the whole screen.
 */
#include "menus/title_screen.h"

#include "state/phase.h"
#include "menus/file_menu.h"
#include "menus/menu_box.h"
#include "menus/setup_menu.h"

namespace ms {
namespace {

constexpr int kNoticeWidth = 48;

std::string centredNotice() {
  std::string notice(kVersionNotice.substr(0, kNoticeWidth));
  // An odd number of spare columns leaves the extra blank on the right; a 36-character notice gets
  // six on each side.
  size_t left = (kNoticeWidth - notice.size()) / 2;
  std::string line(left, ' ');
  line += notice;
  line.resize(kNoticeWidth, ' ');
  return line;
}

void drawTitleBox(Ui& ui) {
  TextScreen& s = ui.console.screen;
  const Palette& p = ui.palette;
  setColours(s, p.menuBackdrop, p.menuBackdrop);
  clearScreen(s);

  std::string top = " ";
  top += box::topLeft;
  top += std::string(kBoxInnerWidth, box::horizontal);
  top += box::topRight;
  top += ' ';
  writeAt(ui, 2, 2, top, p.boxText, p.boxBackground);
  for (int row = 3; row <= 5; ++row) drawBoxRow(ui, row, {});
  writeAt(ui, 4, 32, "M A I L S I F T", p.highlight, p.boxBackground);

  std::string rule = " ";
  rule += box::teeLeft;
  rule += std::string(13, box::thin);
  rule += std::string(kNoticeWidth, ' ');
  rule += std::string(13, box::thin);
  rule += box::teeRight;
  rule += ' ';
  writeAt(ui, 6, 2, rule, p.boxText, p.boxBackground);
  // Written over the 48 blanks left in the rule, from column 17, with boxText as background. The
  // padded notice therefore colours the whole strip.
  writeAt(ui, 6, 17, centredNotice(), p.accent, p.boxText);
}

}  // namespace

void drawTitleScreen(Ui& ui, const DownloadNames& names) {
  drawTitleBox(ui);
  if (ui.phase == phase::setUpOnTitle) drawSetUpMenu(ui, names);
  else drawFileMenu(ui, names);
}

void drawTitleScreenWithSetUpMenu(Ui& ui, const DownloadNames& names) {
  drawTitleBox(ui);
  drawSetUpMenu(ui, names);
}

}  // namespace ms
