/*
 * Opens help from a message and from the set-up menu, turns its screens, leaves it, and checks
 * what was in view at each wait for a key and what came back afterwards. Help shares text page 3
 * with message pages from the fourth on, and shared.page3 records who holds it. helpOnPage3
 * answers 1 to 3 while that help screen stands there; once it is drawn over, or was shown on page
 * 0, the answer is the last screen plus 3, so 5 means screen 2 must be drawn again. Tests clear
 * atWaits before a second visit so that its first snapshot is the screen help opened on.
 */
#include "help/show_help.h"

#include <gtest/gtest.h>

#include "help/help_fixture.h"
#include "menus/setup_menu.h"
#include "menus/title_screen.h"

namespace ms {
namespace {

using testing::chr;
using testing::fn;
using testing::helpScreenOn;
using testing::HelpFixture;
using testing::named;
using testing::pageRows;

constexpr Key kEsc = named(NamedKey::esc);
constexpr Key kPgUp = named(NamedKey::pgUp);
constexpr Key kPgDn = named(NamedKey::pgDn);

struct ShowHelp : HelpFixture {
  // H, then `keys` in help, then Esc; the dispatcher takes them as typed ahead.
  void help(std::vector<Key> keys) {
    // The list is a copy, so putting H in front and Esc at the end leaves the caller's case as it
    // was.
    keys.insert(keys.begin(), chr('h'));
    keys.push_back(kEsc);
    typeKeys(keys);
    // A key left in the script would mean that help ended before its Esc was read.
    EXPECT_TRUE(frontend->scriptEmpty());
  }
  // The help screen in view at each wait for a key.
  std::vector<int> screensAtWaits() {
    // There is one entry for each key pressed in help and one more for Esc: three keys give four
    // screens, and an empty list gives one.
    std::vector<int> screens;
    for (const TextScreen& s : frontend->atWaits) screens.push_back(visibleHelpScreen(s));
    return screens;
  }
};

TEST_F(ShowHelp, ThePageKeysTurnTheScreensRoundAndOtherKeysDoNothing) {
  struct Case {
    std::vector<Key> keys;
    std::vector<int> seen;  // the screen at each wait, Esc's included
  };
  // Going back from screen 1 leads to 3, and forward from 3 leads to 1. The digits 4 and 9 act as
  // PgUp, 3 and 6 as PgDn, and H does nothing once help is open.
  const Case cases[] = {
      {{}, {1}},  // the first time: the hot keys
      {{kPgUp, kPgUp, kPgUp}, {1, 3, 2, 1}},
      {{kPgDn, kPgDn, kPgDn}, {1, 2, 3, 1}},
      {{chr('4'), chr('9'), named(NamedKey::left)}, {1, 3, 2, 1}},
      {{chr('3'), chr('6'), named(NamedKey::right)}, {1, 2, 3, 1}},
      {{chr('x'), chr('H'), named(NamedKey::enter), chr('5'), chr('2'), chr('8'), named(NamedKey::up),
        named(NamedKey::down), fn(1), chr(U'\u00e1'), named(NamedKey::tab, KeyModifier::shift), Key::alt('w')},
       {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}},
  };
  for (const Case& c : cases) {
    // A fresh record makes each case a first visit, which opens on the hot keys; with the old
    // record help would open on the screen shown last.
    shared.page3 = TextPage3{};
    frontend->atWaits.clear();
    help(c.keys);
    EXPECT_EQ(screensAtWaits(), c.seen) << "after " << c.keys.size() << " keys";
  }
}

TEST_F(ShowHelp, EscLeavesHelpOnlyAndHelpOpensOnTheScreenShownLast) {
  show(numberedLines(10));
  help({kPgDn});
  EXPECT_EQ(phase, phase::reading);
  EXPECT_EQ(screenModel().visiblePage, 0);
  EXPECT_EQ(screenModel().activePage, 0);
  // The whole 80-column row is compared, so no remnant of help can hide behind the text.
  EXPECT_EQ(visibleRow(1), "line 1" + std::string(74, ' '));
  EXPECT_EQ(beeps(), 0);
  // Drawn over since: the next H draws the file-name screen afresh.
  heldByHelp(shared.page3, 2);
  // The record still remembers screen 2 but no longer counts it as standing on the page, so help
  // has to draw it before showing it.
  drawnOverByMessage(shared.page3);
  clearScreen(screenModel());
  frontend->atWaits.clear();
  help({});
  EXPECT_EQ(screensAtWaits(), std::vector<int>{2});
  EXPECT_EQ(helpOnPage3(shared.page3), 2);
}

// Message pages 1 to 3 stand on text pages 0 to 2. A two-page message has no use for text page 3,
// so help stays intact there, and the record reads 3, not 6.
TEST_F(ShowHelp, LeftFromPage2OfATwoPageMessageThePageStaysAndHelpIsThereAtOnce) {
  show(numberedLines(30));
  typeKey(kPgDn);
  // One step back from the hot keys goes round to screen 3.
  help({kPgUp});  // the information-line screen
  EXPECT_EQ(helpOnPage3(shared.page3), 3);
  EXPECT_EQ(screenModel().visiblePage, 1);
  EXPECT_EQ(screenModel().activePage, 1);
  EXPECT_EQ(visibleRow(1).substr(0, 7), "line 25");
  EXPECT_NE(visibleRow(25).find("Pg 2 of 2"), std::string::npos);

  // A mark on page 3 that a redraw would wipe out.
  screenModel().pages[3][9][0].ch = 'X';
  // Taken after the mark is set, so both comparisons below fail if the mark is lost. The second
  // visit may only switch the visible page.
  auto before = screenModel().pages[3];
  frontend->atWaits.clear();
  help({});
  EXPECT_EQ(frontend->atWaits.at(0).visiblePage, 3);
  EXPECT_EQ(frontend->atWaits.at(0).pages[3], before);
  EXPECT_EQ(screenModel().pages[3], before);
  EXPECT_EQ(helpOnPage3(shared.page3), 3);
  EXPECT_EQ(screenModel().visiblePage, 1);
}

// Here the screen still stands on page 3, as in the test before, but its text depends on the
// names. Showing it again unchanged would name OLD.MSG, so this screen has to be filled anew.
TEST_F(ShowHelp, TheFileNameScreenShownAgainNamesTheFileNowRead) {
  names.downloadFilePath = "OLD.MSG";
  help({kPgDn});
  names.downloadFilePath = "NEW.MSG";
  frontend->atWaits.clear();
  help({});
  const TextScreen& s = frontend->atWaits.at(0);
  EXPECT_EQ(s.visiblePage, 3);
  EXPECT_NE(rowText(s, 3, 8).find("Reading:  NEW.MSG "), std::string::npos);
  EXPECT_EQ(rowText(s, 3, 8).find("OLD"), std::string::npos);
  EXPECT_EQ(helpOnPage3(shared.page3), 2);
}

// Five pages, hits on pages 4 and 5: what help covered on text page 3 comes back.
struct FivePages : ShowHelp {
  FivePages() {
    HitTable hits{{80, 1, 4}, {100, 1, 4}};  // "line" of lines 80 and 100
    show(numberedLines(120), hits);
  }
  // A hit shows as the message colours exchanged. The first column is enough, since both hits
  // start there.
  bool highlighted(int page, int row) {
    const Cell& c = cellAt(screenModel(), page, row, 1);
    return c.fg == palette.messageBackground && c.bg == palette.messageText;
  }
};

// The message is on page 2 when help opens, yet help overwrites page 4, which was already drawn
// ahead on text page 3. Leaving has to redraw page 4 with its hit, while the view and currentPage
// stay at 2.
TEST_F(FivePages, LeftFromPage2Page4IsDrawnAgainAndTheNextHelpIsDrawnAfresh) {
  typeKey(kPgDn);
  help({});
  EXPECT_EQ(helpOnPage3(shared.page3), 4);
  EXPECT_EQ(screenModel().visiblePage, 1);
  EXPECT_EQ(screenModel().activePage, 1);
  EXPECT_EQ(visibleRow(1).substr(0, 7), "line 25");
  EXPECT_EQ(row(3, 1).substr(0, 7), "line 73");
  EXPECT_NE(row(3, 25).find("Pg 4 of 5"), std::string::npos);
  EXPECT_TRUE(highlighted(3, 8));  // line 80
  EXPECT_EQ(screen.currentPage, 2);

  // Pages 4 and 5 follow on, the hit of page 5 still highlighted.
  typeKeys({kPgDn, kPgDn});
  EXPECT_EQ(screenModel().visiblePage, 3);
  EXPECT_EQ(row(3, 1).substr(0, 7), "line 73");
  // Page 5 has no text page of its own and replaces page 4 on text page 3.
  typeKey(kPgDn);
  EXPECT_EQ(row(3, 1).substr(0, 7), "line 97");
  EXPECT_TRUE(highlighted(3, 4));  // line 100

  typeKeys({kPgUp, kPgUp, kPgUp});
  frontend->atWaits.clear();
  help({});
  EXPECT_EQ(screensAtWaits(), std::vector<int>{1});
  EXPECT_EQ(helpOnPage3(shared.page3), 4);
}

TEST_F(FivePages, LeftFromPage4OrLaterThatPageIsDrawnAgain) {
  for (int page : {4, 5}) {
    while (screen.currentPage < page) typeKey(kPgDn);
    help({kPgDn});  // opens on the screen shown last: 1, then 2
    // Screen 2 was shown last from page 4 and screen 3 from page 5; both were drawn over on
    // leaving, hence 5 and 6.
    EXPECT_EQ(helpOnPage3(shared.page3), page == 4 ? 5 : 6);
    EXPECT_EQ(screenModel().visiblePage, 3);
    EXPECT_EQ(screenModel().activePage, 3);
    // The first line of page 4 is 24 * 4 - 23 = 73, and of page 5 it is 97.
    EXPECT_EQ(visibleRow(1).substr(0, 7), "line " + std::to_string(24 * page - 23));
    EXPECT_NE(visibleRow(25).find("Pg " + std::to_string(page) + " of 5"), std::string::npos);
    EXPECT_TRUE(highlighted(3, page == 4 ? 8 : 4));
  }
  typeKey(kPgUp);
  EXPECT_EQ(row(3, 1).substr(0, 7), "line 73");
  EXPECT_TRUE(highlighted(3, 8));
}

TEST_F(ShowHelp, OnASinglePageDisplayHelpCoversPage0AndTheCurrentPageIsDrawnAgain) {
  pv.view.singlePageDisplay = true;
  show(numberedLines(30), {{26, 1, 4}});
  typeKey(kPgDn);
  help({kPgDn});
  for (const TextScreen& s : frontend->atWaits) {
    EXPECT_EQ(s.visiblePage, 0);
    EXPECT_EQ(s.activePage, 0);
  }
  EXPECT_EQ(screensAtWaits(), (std::vector<int>{1, 2}));
  EXPECT_EQ(helpOnPage3(shared.page3), 5);
  EXPECT_EQ(row(0, 1).substr(0, 7), "line 25");
  EXPECT_EQ(row(0, 7), std::string(80, ' '));
  EXPECT_EQ(cellAt(screenModel(), 0, 2, 1).bg, palette.messageText);  // the hit on line 26
  EXPECT_NE(row(0, 25).find("Pg 2 of 2"), std::string::npos);
  EXPECT_EQ(screenModel().visiblePage, 0);

  frontend->atWaits.clear();
  help({});
  EXPECT_EQ(screensAtWaits(), std::vector<int>{2});  // drawn afresh on page 0
  EXPECT_EQ(helpOnPage3(shared.page3), 5);
}

// The set-up menu on the title screen, with H wired to help.
struct SetUpHelp : testing::MenuFixture {
  AddToTable addToTable;
  bool singlePage = false;
  // Members are initialised in the order they are declared, so addToTable and singlePage have to
  // stand before help.
  HelpView help{ui, names, addToTable, singlePage, false, shared.page3};
  SetUpMenuHooks hooks{[this] { showHelpOnSetUpMenu(help); }, {}};

  // The phase is set before drawing, because the title screen and the menu are drawn for a file
  // already picked.
  SetUpHelp() {
    names.downloadFileName = "NEWS.MSG";
    names.downloadFilePath = "NEWS.MSG";
    phase = phase::filePicked;
    drawTitleScreen(ui, names);
    drawSetUpMenu(ui, names);
  }
  // The keys, then Enter, which ends the menu.
  void run(std::string_view keysBeforeEnter) {
    keys->pushKeys(std::string(keysBeforeEnter) + "\r");
    runSetUpMenu(ui, hooks);
    EXPECT_TRUE(keys->scriptEmpty());
  }
};

TEST_F(SetUpHelp, LeavingShowsTheMenuAsItWasAndHelpStaysIntact) {
  // The copy holds characters and colours, so the comparison after help covers both.
  auto menu = screen().pages[0];
  run("h6\x1b");
  EXPECT_EQ(screen().pages[0], menu);
  EXPECT_EQ(screen().visiblePage, 0);
  EXPECT_EQ(screen().activePage, 0);
  EXPECT_EQ(helpOnPage3(shared.page3), 2);
  EXPECT_EQ(phase, phase::filePicked);
  // Wait 0 is the menu's for h, wait 1 is help on screen 1, and wait 2 is help on screen 2, where
  // Esc is read.
  const TextScreen& inHelp = keys->atWaits.at(2);
  EXPECT_EQ(helpScreenOn(inHelp, inHelp.visiblePage), 2);
  EXPECT_NE(rowText(inHelp, 3, 8).find("Reading:  NEWS.MSG"), std::string::npos);

  // Again: at once, and the menu's keys go on afterwards.
  keys->atWaits.clear();
  // The literal is split because a hexadecimal escape takes all the hex digits that follow, and d
  // would become part of it.
  run("h\x1b" "d");
  EXPECT_EQ(helpScreenOn(keys->atWaits.at(1), 3), 2);
  EXPECT_EQ(keys->atWaits.at(1).visiblePage, 3);
  EXPECT_EQ(settings.displayMode, DisplayMode::all);
}

// No message has been shown, so the line has zero counts and page 1 of 0. Its action word has the
// steady colour, not the blinking one it has during a message.
TEST_F(SetUpHelp, TheInformationLineScreenInTheMenusShowsTheLineAsAPassStarts) {
  run("h4\x1b");
  EXPECT_EQ(MenuFixture::trimmed(rowText(screen(), 3, 25)),
            " Searching...║ F#/H/N/R/P/F/B/M/C/D/U/L/S/E ║ MS = 0    NF = 0    ║ Pg 1 of 0");
  EXPECT_EQ(cellAt(screen(), 3, 25, 2).fg, palette.actionText);
}

TEST_F(SetUpHelp, OnASinglePageDisplayTheTitleScreenAndTheSetUpMenuAreDrawnAgain) {
  singlePage = true;
  // The view was built with the flag off, so it is switched here as well as in the fixture.
  help.singlePageDisplay = true;
  auto menu = pageRows(screen(), 0);
  run("h\x1b");
  EXPECT_EQ(helpScreenOn(keys->atWaits.at(1), 0), 1);
  EXPECT_EQ(phase, phase::filePicked);  // kept: a pass that cannot open its file is then reported
  EXPECT_EQ(helpOnPage3(shared.page3), 4);
  EXPECT_EQ(screen().visiblePage, 0);
  EXPECT_EQ(pageRows(screen(), 0), menu);
  // pageRows compares text alone, so one cell checks that the menu's colours returned too.
  EXPECT_EQ(cellAt(screen(), 0, 25, 1).bg, palette.menuBackdrop);
}

}  // namespace
}  // namespace ms
