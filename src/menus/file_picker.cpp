#include "menus/file_picker.h"

#include <algorithm>

#include "state/download_marks.h"
#include "viewer/error_messages.h"

#include "state/phase.h"
#include "menus/file_menu.h"
#include "menus/menu_box.h"
#include "menus/name_jump.h"
#include "viewer/prompts.h"

namespace ms {
namespace {

constexpr int kFirstRow = 12;
constexpr int kLastRow = 22;
constexpr int kWindowRows = kLastRow - kFirstRow + 1;
constexpr int kLineColumn = 20;
constexpr char kUpMark = 24;
constexpr char kDownMark = 25;

// 43 characters, columns 19 to 61: the 41 inside take a 39-character line with a blank on each
// side.
std::string framed(char left, char fill, char right) {
  std::string row(1, left);
  row += std::string(41, fill);
  row += right;
  return row;
}

void drawBox(Ui& ui, const std::u32string& label, bool showLabel) {
  const Palette& p = ui.palette;
  int fg = p.accent, bg = p.boxText;
  writeAt(ui, 8, 19, framed(box::topLeft, box::horizontal, box::topRight), fg, bg);
  writeAt(ui, 9, 19, std::string(1, box::vertical) + "      Select File and Press <ENTER>      " + box::vertical, fg, bg);
  writeAt(ui, 10, 19, framed(box::vertical, ' ', box::vertical), fg, bg);
  if (showLabel) writeCharactersAt(ui, 10, 40 - int(label.size()) / 2, label, fg, bg);
  writeAt(ui, 11, 19, framed(box::teeLeft, box::thin, box::teeRight), fg, bg);
  for (int row = kFirstRow; row <= kLastRow; ++row) writeAt(ui, row, 19, framed(box::vertical, ' ', box::vertical), fg, bg);
  writeAt(ui, 23, 19, framed(box::bottomLeft, box::horizontal, box::bottomRight), fg, bg);
}

// The directory does not exist: the handler's message for it, but any key goes on, and
// the list is empty.
void showPathInvalid(Ui& ui) {
  if (ui.settings.sound) playTune(ui.console, tunes::alertTune);
  const ErrorMessage message = *errorMessageFor(err::pathNotFound, ui.phase, FailedDevice::disk);
  showRowNotice(ui, RowNotice{message.column, message.text, " - <ENTER> to continue..."});
}

// The list on screen and the bar over one of its lines.
struct Selection {
  Ui& ui;
  // A reference, so the list must outlive the selection and keep its order while the picker runs.
  const FileList& files;
  int selectedIndex = 1;  // 1-based line under the bar
  int selectedRow = kFirstRow;

  bool fullNameShown = false;  // row 25 holds the highlighted entry's whole name

  int count() const { return static_cast<int>(files.size()); }

  // A name its 8.3 field cannot show stands whole on row 25 while it is highlighted,
  // so that names alike in their first characters can be told apart.
  void showFullName() {
    const std::string& name = files[selectedIndex - 1].hostName;
    if (!nameFitsField(name)) {
      RowContent row = promptRow(ui.palette, 2, {});
      row.spans.back().characters = keepEnd(shownCharacters(name), 78);
      drawBottomRow(ui.console.screen, row);
      fullNameShown = true;
    } else if (fullNameShown) {
      restoreBottomLine(ui);
      fullNameShown = false;
    }
  }

  void giveRowBack() {
    if (fullNameShown) restoreBottomLine(ui);
    fullNameShown = false;
  }

  void drawLine(int row, int index, bool bar) {
    const Palette& p = ui.palette;
    const std::u32string text = U' ' + shownLine(files[index - 1]) + U' ';
    if (bar) writeCharactersAt(ui, row, kLineColumn, text, p.boxText, p.accent);
    else writeCharactersAt(ui, row, kLineColumn, text, p.accent, p.boxText);
  }

  void drawFirstWindow() {
    drawLine(kFirstRow, 1, true);
    if (count() == 1) writeAt(ui, 13, 29, std::string(24, ' '), ui.palette.accent, ui.palette.boxText);
    for (int i = 2; i <= std::min(count(), kWindowRows); ++i) drawLine(kFirstRow + i - 1, i, false);
  }

  void drawScrollMarks() {
    if (count() <= kWindowRows) return;
    bool above = selectedIndex - selectedRow + kFirstRow > 1;
    bool below = kLastRow - selectedRow < count() - selectedIndex;
    std::string marks{above ? kUpMark : ' ', below ? kDownMark : ' '};
    writeAt(ui, 9, 58, marks, ui.palette.accent, ui.palette.boxText);
  }

  // For one step inside the window: the new line gets the bar and the old one loses it, while the
  // others stay as drawn.
  void moveBar(int d) {
    selectedIndex += d;
    selectedRow += d;
    drawLine(selectedRow, selectedIndex, true);
    drawLine(selectedRow - d, selectedIndex - d, false);
  }

  void down() {
    if (selectedIndex >= count()) return beep(ui.console);
    if (selectedRow < kLastRow) return moveBar(1);
    for (int k = 0; k < kWindowRows - 1; ++k) drawLine(kFirstRow + k, selectedIndex - 9 + k, false);
    ++selectedIndex;
    drawLine(kLastRow, selectedIndex, true);
  }

  void up() {
    if (selectedIndex <= 1) return beep(ui.console);
    if (selectedRow > kFirstRow) return moveBar(-1);
    --selectedIndex;
    drawLine(kFirstRow, selectedIndex, true);
    for (int k = 1; k < kWindowRows; ++k) drawLine(kFirstRow + k, selectedIndex + k, false);
  }

  // The keys for long lists: a window at a time, the ends, a name's first letters.
  int windowTop() const { return selectedIndex - (selectedRow - kFirstRow); }
  // The top that puts the last line on the last row: 20 for 30 files, and 1 for a list that fits
  // the window.
  int lastWindowTop() const { return std::max(1, count() - kWindowRows + 1); }

  // The window from line `top` with the bar on line `index`; a beep when the bar
  // would not move.
  void showWindow(int top, int index) {
    // Callers must pass an `index` that lies in the window starting at `top`, since the bar's row
    // is worked out from the two.
    if (index == selectedIndex) return beep(ui.console);
    selectedIndex = index;
    selectedRow = kFirstRow + index - top;
    for (int k = 0; k < std::min(count(), kWindowRows); ++k) drawLine(kFirstRow + k, top + k, top + k == index);
  }
  void pageDown() {
    showWindow(std::min(windowTop() + kWindowRows, lastWindowTop()), std::min(selectedIndex + kWindowRows, count()));
  }
  void pageUp() { showWindow(std::max(windowTop() - kWindowRows, 1), std::max(selectedIndex - kWindowRows, 1)); }
  void home() { showWindow(1, 1); }
  void end() { showWindow(lastWindowTop(), count()); }
  // A line out of the window comes to its top, so the names after it show too.
  void jumpTo(int index) {
    // Unlike showWindow, no beep here: a letter that finds the line already under the bar is no
    // failure.
    if (index == selectedIndex) return;
    const int top = windowTop();
    const bool inWindow = index >= top && index < top + kWindowRows;
    // Near the end of the list the line cannot come to the top: with 30 files a jump to 25 from
    // outside the window gives top 20 and puts the bar on row 17.
    showWindow(inWindow ? top : std::min(index, lastWindowTop()), index);
  }
};

// The digits that stand for the arrows, the page keys and the ends.
bool movesTheBar(char32_t c) { return c == '1' || c == '2' || c == '3' || c == '7' || c == '8' || c == '9'; }

// A character that spells the start of a name: any a name may hold; a digit that
// moves the bar only when it goes on with characters just typed.
bool spellsAName(const Key& key, const TypedRun& run, std::chrono::steady_clock::time_point at) {
  const char32_t c = key.character();
  if (!startsOrSpellsName(c)) return false;
  return !movesTheBar(c) || runGoesOn(run, at);
}

// The keys for long lists; the keypad digits stand for the page keys and the ends as
// 2 and 8 stand for the arrows. False for every other key.
bool moveForKey(Selection& sel, TypedRun& run, const Key& key) {
  const auto at = timeNow(sel.ui.console);
  if (spellsAName(key, run, at)) {
    std::optional<int> line = lineForLetter(sel.files, sel.selectedIndex, run, key.character(), at);
    if (line) sel.jumpTo(*line);
    else beep(sel.ui.console);
    return true;
  }
  endRun(run);
  if (key == Key::named(NamedKey::pgDn) || key == Key::character('3')) sel.pageDown();
  else if (key == Key::named(NamedKey::pgUp) || key == Key::character('9')) sel.pageUp();
  else if (key == Key::named(NamedKey::home) || key == Key::character('7')) sel.home();
  else if (key == Key::named(NamedKey::end) || key == Key::character('1')) sel.end();
  else return false;
  return true;
}

void takePick(Selection& sel, DownloadNames& names) {
  sel.giveRowBack();
  // Takes the host name, not the line, whose name may be shortened.
  chooseDownloadFile(names, sel.ui.settings, sel.ui.phase, sel.files[sel.selectedIndex - 1].hostName);
  closePicker(sel.ui, names);
}

}  // namespace

void chooseDownloadFile(DownloadNames& names, Settings& settings, Phase& phase, std::string_view hostName) {
  FileNameParts parts = splitFileName(hostName);
  names.baseName = parts.baseName;
  names.extension = parts.extension;
  names.downloadFileName = joinFileName(names.baseName, names.extension);
  phase = phase::filePicked;
  settings.pickTurnsNoEcho = true;
  settings.findBookmark = carriesBookmarkMark(names.baseName) ? FindBookmark::yes : FindBookmark::none;
}

void pickFile(Ui& ui, DownloadNames& names, std::string_view extensionList, const ErrorRoute& errors) {
  const Palette& p = ui.palette;
  setColours(ui, p.accent, p.boxText);
  std::u32string label = names.downloadPath.empty() ? U"(default directory)" : shownCharacters(names.downloadPath);
  drawBox(ui, label, label.size() < 42);
  writeAt(ui, 13, 29, "Standby...loading files!", p.blinkingNotice, p.boxText);
  renderNow(ui.console);  // a big directory takes a while: show the notice meanwhile

  Listing listing = readFileList(names.downloadPath + "*.*", extensionList, errors);
  if (listing.pathMissing) showPathInvalid(ui);
  sortFileList(listing.files);

  setColours(ui, p.accent, p.boxText);
  Selection sel{ui, listing.files};
  TypedRun run;
  if (listing.files.empty()) {
    writeAt(ui, 13, 29, "No download files found!", p.accent, p.boxText);
    writeAt(ui, 14, 29, "Press a key to continue...", p.accent, p.boxText);
  } else {
    sel.drawFirstWindow();
  }

  for (;;) {
    sel.drawScrollMarks();
    if (!listing.files.empty()) sel.showFullName();
    const Key key = waitKey(ui);
    if (listing.files.empty() || key == Key::named(NamedKey::esc)) {
      sel.giveRowBack();
      return closePicker(ui, names);
    }
    if (moveForKey(sel, run, key)) continue;
    if (key == Key::named(NamedKey::down) || key == Key::character('2')) sel.down();
    else if (key == Key::named(NamedKey::up) || key == Key::character('8')) sel.up();
    else if (key == Key::named(NamedKey::enter)) return takePick(sel, names);
  }
}

void closePicker(Ui& ui, const DownloadNames& names) {
  const Palette& p = ui.palette;
  // The box reaches down to row 23, but the file menu draws only rows 7 to 17; what stands below
  // must be cleared here, over the frame's full 43 columns.
  for (int row = 23; row >= 18; --row) writeAt(ui, row, 19, std::string(43, ' '), p.menuBackdrop, p.menuBackdrop);
  setColours(ui, p.boxText, p.boxBackground);
  drawFileMenu(ui, names);
}

}  // namespace ms
