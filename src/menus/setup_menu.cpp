/*
 * Draws the set-up menu and runs its key loop, with the settings in `ui` as the only state.
 * drawSetUpMenu writes each row whole, labels and values together, and must come first, because
 * the loop then overwrites just the value field of the setting a key changed. Those fields begin
 * at column 31 or 67, so the padding in the row builders and the two column constants have to
 * agree. The special search is the exception: typing may spoil its row, which is drawn again
 * before the value is written.
 */
#include "menus/setup_menu.h"

#include "menus/menu_box.h"
#include "platform/utf8.h"
#include "viewer/prompts.h"

namespace ms {
namespace {

constexpr int kValueColumn = 31;
constexpr int kRightValueColumn = 67;
// From column 31 to the border at 78.
constexpr size_t kSearchTextWidth = 77 - kValueColumn + 1;

// The special search text (UTF-8) as its characters. One longer than its field keeps
// its start, cut at the border, so the rows under it stay whole.
std::u32string searchTextShown(const std::string& text) {
  // Measured in characters rather than UTF-8 bytes, as the field is 47 cells wide. A text of 50
  // characters shows its first 44 and then the dots.
  std::u32string shown = utf8Characters(text, 0);
  if (shown.size() <= kSearchTextWidth) return shown;
  return shown.substr(0, kSearchTextWidth - 3) + U"...";
}

// The special search text, highlighted, at the cursor; with a line end after it when
// it replaces a value.
void writeSearchText(Ui& ui, const std::string& text, bool lineEnd) {
  setColours(ui, ui.palette.highlight, ui.palette.boxBackground);
  writeCharacters(ui.console.screen, searchTextShown(text), lineEnd);
}

// What a toggle leaves in the value field: each text covers the longest one before it.
std::string displayText(const Settings& s) {
  // Twelve characters and 20 blanks make 32, the length of the other text, so no tail of it stays
  // behind.
  return s.displayMode == DisplayMode::all ? "ALL Messages" + std::string(20, ' ') : "Messages containing SEARCH WORDS";
}
const char* yesNo(bool yes) { return yes ? "YES" : "NO "; }
// The blank after ON also keeps the width at three, so a toggle never reaches the text further
// right in the row.
const char* onOff(bool on) { return on ? "ON " : "OFF"; }

void highlightAt(Ui& ui, int row, int column, std::string_view text) {
  writeAt(ui, row, column, text, ui.palette.highlight, ui.palette.boxBackground);
}

void drawSearchRow(Ui& ui) {
  drawBoxRow(ui, 12, "  (I)nput Special Search:  ");
  highlightAt(ui, 12, 7, "I");
  locate(ui.console.screen, 12, kValueColumn);
  if (ui.settings.specialSearch) writeSearchText(ui, ui.settings.specialSearchText, false);
  else writeAt(ui, 12, kValueColumn, "NO", ui.palette.boxText, ui.palette.boxBackground);
}

void drawCaseAndSoundRow(Ui& ui) {
  std::string inner = "      (U)pper Case Check:  ";
  inner += ui.settings.upperCaseCheck ? "YES" : "NO ";
  // `inner` starts at column 4, so its length 53 puts the next character at column 57. The "O" of
  // the value then falls on column 67, where runSetUpMenu later overwrites it.
  inner.resize(57 - 4, ' ');
  inner += "(S)ound:  O";
  inner += ui.settings.sound ? "N" : "FF";
  drawBoxRow(ui, 13, inner);
  highlightAt(ui, 13, 11, "U");
  highlightAt(ui, 13, 58, "S");
}

void drawWrapAndBookmarkRow(Ui& ui) {
  std::string inner = "       (L)ine Wrap Check:  ";
  inner += ui.settings.lineWrapCheck ? "YES" : "NO";
  bool bookmark = ui.settings.findBookmark != FindBookmark::none;
  if (bookmark) {
    // Starts the label at column 49; its 18 characters bring the value to column 67 too.
    inner.resize(49 - 4, ' ');
    inner += "Find (B)ookmark:  ";
    inner += ui.settings.findBookmark == FindBookmark::yes ? "YES" : "NO ";
  }
  drawBoxRow(ui, 14, inner);
  highlightAt(ui, 14, 12, "L");
  if (bookmark) highlightAt(ui, 14, 55, "B");
}

void drawNoEchoRow(Ui& ui) {
  std::string value = noEchoOn(ui.settings) ? "ON" : "OFF";
  std::string inner = "           No(E)cho Mode:  " + value + std::string(20, ' ') + "<Esc> to terminate!";
  drawBoxRow(ui, 15, inner);
  highlightAt(ui, 15, 18, "E");
  // "<" stands 20 blanks after the value and "Esc" one further, so its column depends on the
  // value's length: 53 after ON, 54 after OFF.
  highlightAt(ui, 15, kValueColumn + int(value.size()) + 21, "Esc");
}

void drawHelpRow(Ui& ui) {
  // The gaps at columns 58 and 65 are filled by the two highlighted letters below.
  drawBoxRow(ui, 16, std::string(53, ' ') + "< > for  elp");
  highlightAt(ui, 16, 58, "H");
  highlightAt(ui, 16, 65, "H");
}

void drawStartRow(Ui& ui) {
  std::string row = " ";
  row += box::bottomLeft;
  // The pieces between the corners, 26 + 1 + 21 + 1 + 25, must add up to the 74 inner columns. The
  // five blanks in "<     >" lie at columns 34 to 38, where "Enter" goes.
  row += std::string(26, box::horizontal);
  row += box::tabLeft;
  row += "  <     > to START!  ";
  row += box::tabRight;
  row += std::string(25, box::horizontal);
  row += box::bottomRight;
  row += ' ';
  writeAt(ui, 17, 2, row, ui.palette.boxText, ui.palette.boxBackground);
  highlightAt(ui, 17, 34, "Enter");
}

// The value a toggle produced, over the old one, with a line end.
void writeSettingText(Ui& ui, int row, int column, const std::string& text) {
  setColours(ui, ui.palette.boxText, ui.palette.boxBackground);
  locate(ui.console.screen, row, column);
  writeText(ui.console.screen, text, true);
}

// The special search's value over the old one: its text, or NO over a text.
void writeSpecialSearchSetting(Ui& ui) {
  const Settings& s = ui.settings;
  if (s.specialSearch) {
    locate(ui.console.screen, 12, kValueColumn);
    writeSearchText(ui, s.specialSearchText, true);
  } else {
    // With "NO" this fills all 47 columns of the field, enough to cover the longest text shown
    // there.
    writeSettingText(ui, 12, kValueColumn, "NO" + std::string(45, ' '));
  }
}

}  // namespace

void drawSetUpMenu(Ui& ui, const DownloadNames& names) {
  drawBoxRow(ui, 7, {});
  drawHeading(ui, "Set Up Menu for:  ", names.downloadFilePath);
  drawBoxRow(ui, 9, std::string(15, ' ') + "(Press highlighted keys to change settings)");
  drawBoxRow(ui, 10, {});
  std::string display = ui.settings.displayMode == DisplayMode::all ? "ALL Messages" : "Messages containing SEARCH WORDS";
  drawBoxRow(ui, 11, std::string(15, ' ') + "(D)isplay:  " + display);
  highlightAt(ui, 11, 20, "D");
  drawSearchRow(ui);
  drawCaseAndSoundRow(ui);
  drawWrapAndBookmarkRow(ui);
  drawNoEchoRow(ui);
  drawHelpRow(ui);
  drawStartRow(ui);
}

void enterSpecialSearch(Ui& ui) {
  TextScreen& s = ui.console.screen;
  const Palette& p = ui.palette;
  setCursorShape(s, true, 0, 7);
  locate(s, 12, kValueColumn);
  writeText(s, "  ");
  setColours(s, p.highlight, p.boxBackground);
  // The two-blank prompt fills columns 29 and 30, so typing starts at column 31. The colours are
  // set beforehand so that the typed text appears highlighted.
  locate(s, 12, 29);
  std::string text = readTextInBox(ui, "  ");
  setColours(s, p.boxText, p.boxBackground);
  if (text.empty()) {
    clearSpecialSearch(ui.settings);
  } else {
    ui.settings.specialSearchText = text;
    ui.settings.specialSearch = true;
  }
  setCursorShape(s, false, 3, 3);
  locate(s, 12, kValueColumn);
}

void runSetUpMenu(Ui& ui, const SetUpMenuHooks& hooks) {
  Settings& st = ui.settings;
  for (;;) {
    const Key key = waitKey(ui);
    if (key == Key::named(NamedKey::enter)) return;
    // Earlier writes may have left the highlight colours set, and enterSpecialSearch blanks the
    // old value in whatever colours are current.
    setColours(ui, ui.palette.boxText, ui.palette.boxBackground);
    if (key == Key::named(NamedKey::esc)) {
      askExit(ui);
      continue;
    }
    switch (key.character()) {  // 0, which no case binds, for every other named key
      case 'D':
      case 'd':
        giveFeedback(ui, toggleDisplayMode(st, ui.phase));
        writeSettingText(ui, 11, kValueColumn, displayText(st));
        break;
      case 'I':
      case 'i':
        // The key works as a toggle: with a search on, it is cleared without a prompt, so changing
        // the text takes two presses.
        if (!st.specialSearch) {
          enterSpecialSearch(ui);
          drawSearchRow(ui);  // a long text ran over the border
        } else {
          clearSpecialSearch(st);
        }
        writeSpecialSearchSetting(ui);
        break;
      case 'U':
      case 'u':
        giveFeedback(ui, toggleUpperCaseCheck(st, ui.phase));
        writeSettingText(ui, 13, kValueColumn, yesNo(st.upperCaseCheck));
        break;
      case 'S':
      case 's':
        giveFeedback(ui, toggleSound(st));
        writeSettingText(ui, 13, kRightValueColumn, onOff(st.sound));
        break;
      case 'L':
      case 'l':
        giveFeedback(ui, toggleLineWrapCheck(st, ui.phase));
        writeSettingText(ui, 14, kValueColumn, yesNo(st.lineWrapCheck));
        break;
      case 'B':
      case 'b':
        // With no bookmark setting, drawWrapAndBookmarkRow leaves out the label, so the key must
        // not write a value there.
        if (st.findBookmark != FindBookmark::none) {
          toggleFindBookmark(st);
          writeSettingText(ui, 14, kRightValueColumn, yesNo(st.findBookmark == FindBookmark::yes));
        }
        break;
      case 'E':
      case 'e':
        giveFeedback(ui, toggleNoEchoMode(st, ui.phase));
        // Called after the toggle, so the hook finds the new mode in the settings. An empty
        // std::function would throw if called, hence the test.
        if (hooks.noEchoChanged) hooks.noEchoChanged();
        writeSettingText(ui, 15, kValueColumn, onOff(noEchoOn(st)));
        break;
      case 'H':
      case 'h':
        if (hooks.showHelp) hooks.showHelp();
        break;
      default:
        break;
    }
  }
}

}  // namespace ms
