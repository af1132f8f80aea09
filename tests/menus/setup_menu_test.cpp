/*
 * Drives the Set Up menu with scripted keys on a headless console and checks the rows drawn, the
 * colours of single cells and the settings left behind. A test first draws the title screen and
 * the menu over it, then runs the menu loop on queued keys, and reads the screen as it stands or
 * as it stood at an earlier wait for a key. Settings, screen and recorded waits carry over from
 * one run to the next within a test, so later expectations build on earlier toggles. Rows and
 * columns count from 1: the box's borders stand in columns 3 and 78, its 74 inner columns between
 * them.
 */
#include "menus/setup_menu.h"

#include <gtest/gtest.h>

#include <tuple>

#include "menus/menu_fixture.h"
#include "menus/title_screen.h"

namespace ms {
namespace {

using testing::boxRowText;
using testing::MenuFixture;
using testing::repeat;

struct SetUpMenu : MenuFixture {
  int helpShown = 0;
  int endMarkersLoaded = 0;
  // The hooks only count their calls, so a test can tell that the menu asked for help or for the
  // end markers without either being carried out.
  SetUpMenuHooks hooks{[this] { ++helpShown; }, [this] { ++endMarkersLoaded; }};

  SetUpMenu() {
    names.downloadPath = "\\MSGS\\";
    names.downloadFileName = "NEWS.MSG";
    names.downloadFilePath = "\\MSGS\\NEWS.MSG";
    phase = phase::filePicked;
    settings.noEchoMode = NoEchoMode::off;  // as the first pick of a run leaves it
  }
  // The title screen comes first because the menu is drawn over it. Settings must be changed
  // before this call to show in the first drawing.
  void show() {
    drawTitleScreen(ui, names);
    drawSetUpMenu(ui, names);
  }
  // Runs the keys, then Enter, which must end the loop.
  void run(std::string_view keysBeforeEnter) {
    // The script must hold the answers to any question the keys raise, as the Enter added here is
    // meant for the menu itself. A key that ended the loop too early would leave keys behind and
    // fail the check below.
    keys->pushKeys(keysBeforeEnter);
    keys->pushKeys("\r");
    runSetUpMenu(ui, hooks);
    EXPECT_TRUE(keys->scriptEmpty());
  }
  std::string value(int r, int column, int width) { return bytes(r, column, width); }
  // Row 12 with a special search text of `characters` characters (boxRowText counts
  // bytes).
  static std::string searchRow(const std::string& text, size_t characters) {
    // The label and its two leading blanks take 27 of the 74 inner columns, so the text starts at
    // column 31. Three Cyrillic letters are six bytes but three cells: they need 74 - 27 - 3 = 44
    // blanks, where padding by bytes would give 41.
    return "  ║  (I)nput Special Search:  " + text + std::string(74 - 27 - characters, ' ') + "║";
  }
};

TEST_F(SetUpMenu, AFirstRunRowByRow) {
  show();
  EXPECT_EQ(row(7), boxRowText(""));
  EXPECT_EQ(row(8), boxRowText(std::string(20, ' ') + "Set Up Menu for:  \\MSGS\\NEWS.MSG"));
  EXPECT_EQ(row(9), boxRowText(std::string(15, ' ') + "(Press highlighted keys to change settings)"));
  EXPECT_EQ(row(10), boxRowText(""));
  EXPECT_EQ(row(11), boxRowText(std::string(15, ' ') + "(D)isplay:  Messages containing SEARCH WORDS"));
  EXPECT_EQ(row(12), boxRowText("  (I)nput Special Search:  NO"));
  EXPECT_EQ(row(13), boxRowText("      (U)pper Case Check:  YES" + std::string(23, ' ') + "(S)ound:  OFF"));
  EXPECT_EQ(row(14), boxRowText("       (L)ine Wrap Check:  YES"));
  EXPECT_EQ(row(15), boxRowText("           No(E)cho Mode:  OFF" + std::string(20, ' ') + "<Esc> to terminate!"));
  EXPECT_EQ(row(16), boxRowText(std::string(53, ' ') + "<H> for Help"));
  EXPECT_EQ(row(17), "  ╚" + repeat("═", 26) + "╡  <Enter> to START!  ╞" + repeat("═", 25) + "╝");
  // The path starts at column 42: 3 columns of margin and border, 20 blanks and the 18 characters
  // of the heading come before it.
  EXPECT_TRUE(colours(8, 42, palette.highlight, palette.boxBackground));
  EXPECT_TRUE(colours(8, 41, palette.boxText, palette.boxBackground));
  struct Key {
    int row, column;
  };
  // These are the cells of the key letters alone, not their brackets. In row 11, for example, 15
  // blanks put the bracket at column 19 and the D at column 20.
  for (Key k : {Key{11, 20}, Key{12, 7}, Key{13, 11}, Key{13, 58}, Key{14, 12}, Key{15, 18}, Key{15, 55},
                Key{16, 58}, Key{16, 65}, Key{17, 34}})
    EXPECT_TRUE(colours(k.row, k.column, palette.highlight, palette.boxBackground)) << k.row << "," << k.column;
  EXPECT_TRUE(colours(11, 31, palette.boxText, palette.boxBackground));
  EXPECT_TRUE(colours(15, 54, palette.boxText, palette.boxBackground));  // the "<"
}

TEST_F(SetUpMenu, TheEscItemStandsWhereTheNoEchoValueLeftItAndTogglesDoNotMoveIt) {
  settings.noEchoMode = NoEchoMode::on;
  show();
  // "ON" is one character shorter than "OFF", so the item starts at column 53 here and not at 54
  // as in the first test. The toggles below rewrite just the three cells of the value, with "ON"
  // padded by a blank.
  EXPECT_EQ(value(15, 53, 4), "<Esc");
  EXPECT_TRUE(colours(15, 54, palette.highlight, palette.boxBackground));
  run("E");
  EXPECT_EQ(value(15, 31, 3), "OFF");
  EXPECT_EQ(value(15, 53, 4), "<Esc");
  run("e");
  EXPECT_EQ(value(15, 31, 3), "ON ");
  EXPECT_EQ(endMarkersLoaded, 2);
  EXPECT_EQ(settings.noEchoMode, NoEchoMode::on);
}

TEST_F(SetUpMenu, DisplayTwiceLeavesNoTraceOfTheLongerText) {
  show();
  run("D");
  EXPECT_EQ(settings.displayMode, DisplayMode::all);
  EXPECT_EQ(row(11), boxRowText(std::string(15, ' ') + "(D)isplay:  ALL Messages"));
  run("d");
  EXPECT_EQ(row(11), boxRowText(std::string(15, ' ') + "(D)isplay:  Messages containing SEARCH WORDS"));
}

TEST_F(SetUpMenu, TogglesShowTheirValuesWithoutABeepAndSoundOnPlaysItsTune) {
  show();
  // Three presses of U, in either case, take the check from YES to NO, to YES and back to NO.
  run("UuUSL");
  EXPECT_FALSE(settings.upperCaseCheck);
  EXPECT_TRUE(settings.sound);
  EXPECT_FALSE(settings.lineWrapCheck);
  EXPECT_EQ(value(13, 31, 3), "NO ");
  EXPECT_EQ(value(13, 67, 3), "ON ");
  EXPECT_EQ(value(14, 31, 3), "NO ");
  EXPECT_EQ(tunesPlayed(), 1u);
  run("s");
  EXPECT_EQ(value(13, 67, 3), "OFF");
  EXPECT_EQ(tunesPlayed(), 1u);  // switching off is silent
  EXPECT_EQ(beeps(), 0);
  // 0xBA is the box's right border in code page 437; it must survive the values rewritten to its
  // left.
  EXPECT_EQ(bytes(13, 78, 1), "\xBA");
}

TEST_F(SetUpMenu, CharactersBeyondAsciiShiftTabAndAltWToggleNothing) {
  // With no bookmark the B key does nothing, so a character wrongly taken for B would go
  // unnoticed. Starting from "yes" makes such a toggle visible.
  settings.findBookmark = FindBookmark::yes;
  show();
  const TextScreen before = screen();
  keys->onlyLastWait = true;
  pushKeys(testing::keysOfNoTable());
  pushKeys(testing::charactersBeyondAscii());
  run("");
  EXPECT_EQ(helpShown, 0);
  EXPECT_EQ(endMarkersLoaded, 0);
  EXPECT_EQ(visibleText(screen()), visibleText(before));
  EXPECT_EQ(std::tie(settings.sound, settings.upperCaseCheck, settings.lineWrapCheck, settings.displayMode,
                     settings.noEchoMode, settings.findBookmark, settings.specialSearch),
            std::make_tuple(false, true, true, DisplayMode::searchWords, NoEchoMode::off, FindBookmark::yes, false));
  EXPECT_EQ(tunesPlayed(), 0u);
  EXPECT_EQ(beeps(), 0);
}

// The text is kept as UTF-8; what code page 437 has keeps its cells on the screen,
// the rest shows as itself.
TEST_F(SetUpMenu, ASpecialSearchTypedWithCharactersBeyondAsciiIsKeptAsTyped) {
  show();
  keys->pushKeys("I");
  pushKeys({testing::chr(U'\u00e1'), testing::chr(U'\u00f1'), testing::chr('o')});
  // The Enter given here ends the text field; the one that run() adds then ends the menu.
  run("\r");
  EXPECT_EQ(settings.specialSearchText, "\u00e1\u00f1o");
  EXPECT_EQ(bytes(12, 6, 29), "(I)nput Special Search:  \xa0\xa4o ");

  for (const std::u32string typed : {U"\u0416\u0443\u043a", U"\u00e1"}) {
    run("I");  // clears the last one
    keys->pushKeys("I");
    for (char32_t ch : typed) keys->pushKey(testing::chr(ch));
    run("\r");
    std::string utf8;
    for (char32_t ch : typed) appendUtf8(utf8, ch);
    EXPECT_EQ(settings.specialSearchText, utf8);
    // The second text is one character after one of three, so this also shows that no cell of the
    // longer text stays behind.
    EXPECT_EQ(row(12), searchRow(utf8, typed.size()));
    for (size_t k = 0; k < typed.size(); ++k)
      EXPECT_TRUE(colours(12, 31 + int(k), palette.highlight, palette.boxBackground)) << k;
  }
  EXPECT_EQ(bytes(12, 31, 2), "\xa0 ");
}

TEST_F(SetUpMenu, ALongSpecialSearchBeyondCodePage437IsCutByCharacters) {
  settings.specialSearch = true;
  for (int k = 0; k < 50; ++k) settings.specialSearchText += "\u0416";
  show();
  // Columns 31 to 77 leave 47 cells: 44 characters and three dots. The 50 letters are 100 bytes in
  // UTF-8, so a cut by bytes would keep too few of them.
  EXPECT_EQ(row(12), searchRow(repeat("\u0416", 44) + "...", 47));
  EXPECT_EQ(bytes(12, 78, 1), "\xBA");
}

TEST_F(SetUpMenu, FindBookmarkOnlyForAFileWithABookmark) {
  show();
  run("Bb");
  EXPECT_EQ(settings.findBookmark, FindBookmark::none);
  EXPECT_EQ(row(14), boxRowText("       (L)ine Wrap Check:  YES"));

  settings.findBookmark = FindBookmark::yes;
  show();
  EXPECT_EQ(row(14), boxRowText("       (L)ine Wrap Check:  YES" + std::string(15, ' ') + "Find (B)ookmark:  YES"));
  EXPECT_TRUE(colours(14, 55, palette.highlight, palette.boxBackground));
  run("B");
  EXPECT_EQ(settings.findBookmark, FindBookmark::no);
  EXPECT_EQ(value(14, 67, 3), "NO ");
}

TEST_F(SetUpMenu, SpecialSearchEmptyMeansNoATextIsHighlightedAndIClearsIt) {
  show();
  run("I\r");  // nothing typed
  EXPECT_FALSE(settings.specialSearch);
  EXPECT_EQ(row(12), boxRowText("  (I)nput Special Search:  NO"));

  run("i  Ann Smith  \r");
  EXPECT_TRUE(settings.specialSearch);
  EXPECT_EQ(settings.specialSearchText, "Ann Smith");
  EXPECT_EQ(row(12), boxRowText("  (I)nput Special Search:  Ann Smith"));
  EXPECT_TRUE(colours(12, 31, palette.highlight, palette.boxBackground));
  EXPECT_TRUE(colours(12, 39, palette.highlight, palette.boxBackground));
  EXPECT_FALSE(screen().cursorVisible);

  size_t waits = keys->atWaits.size();
  run("I");  // clears without asking
  EXPECT_EQ(keys->atWaits.size(), waits + 2);
  EXPECT_FALSE(settings.specialSearch);
  EXPECT_EQ(row(12), boxRowText("  (I)nput Special Search:  NO"));
}

TEST_F(SetUpMenu, ASpecialSearchIsTypedAtColumn31AndAnUnquotedCommaIsRefused) {
  show();
  run("IA,B\r\"A,B\"\r");
  // While typing: the field starts at column 31, the cursor a full block.
  const TextScreen& typing = keys->atWaits.at(3);
  EXPECT_EQ(rowBytes(typing, 0, 12).substr(30, 3), "A, ");
  EXPECT_TRUE(typing.cursorVisible);
  EXPECT_EQ(typing.cursorStart, 0);
  EXPECT_EQ(typing.cursorEnd, 7);
  EXPECT_EQ(settings.specialSearchText, "A,B");  // the quotes only protect the comma
  // The refusal left nothing on the rows below.
  EXPECT_EQ(row(13), boxRowText("      (U)pper Case Check:  YES" + std::string(23, ' ') + "(S)ound:  OFF"));
  EXPECT_EQ(rowText(screen(), 0, 13).substr(0, 1), " ");
}

TEST_F(SetUpMenu, AVeryLongSpecialSearchStopsAtTheBorder) {
  show();
  std::string text(60, 'x');
  run("I" + text + "\r");
  // The setting keeps the full 60 characters; just the display is shortened. Typed from column 31
  // they would reach column 90, well past the border, so the border and the row below are checked
  // too.
  EXPECT_EQ(settings.specialSearchText, text);
  EXPECT_EQ(value(12, 31, 47), std::string(44, 'x') + "...");
  EXPECT_EQ(bytes(12, 78, 2), "\xBA ");
  EXPECT_EQ(row(13), boxRowText("      (U)pper Case Check:  YES" + std::string(23, ' ') + "(S)ound:  OFF"));
}

TEST_F(SetUpMenu, HelpIsAHookAndEscAsksWhetherToLeave) {
  show();
  // Answering n returns to the menu, which still needs run()'s Enter to end. Row 25, where the
  // question stood, must be blank again and back in the backdrop's colours.
  run("hH\x1bn");
  EXPECT_EQ(helpShown, 2);
  EXPECT_EQ(row(25), "");
  EXPECT_TRUE(colours(25, 1, palette.backdrop, palette.menuBackdrop));
  // The keys are queued directly because run() would add an Enter that is never read once y ends
  // the program by an exception.
  keys->pushKeys("\x1by");
  EXPECT_THROW(runSetUpMenu(ui, hooks), ProgramEnd);
}

TEST_F(SetUpMenu, TheTitleScreenCarriesTheSetUpMenuInPhaseMinusOne) {
  phase = phase::setUpOnTitle;
  // No call of drawSetUpMenu here: in this phase drawing the title screen must bring the menu with
  // it.
  drawTitleScreen(ui, names);
  EXPECT_EQ(row(4), boxRowText(std::string(28, ' ') + "M A I L S I F T"));
  EXPECT_EQ(row(8), boxRowText(std::string(20, ' ') + "Set Up Menu for:  \\MSGS\\NEWS.MSG"));
}

}  // namespace
}  // namespace ms
