#include "viewer/message_screen.h"

#include <gtest/gtest.h>

#include "pass_fixture.h"
#include "platform/code_page.h"
#include "scan/text_decoding.h"

namespace ms::testing {
namespace {

class MessageScreenTest : public PassFixture {
 protected:
  bool reversed(int page, int r, int c) {
    const Cell& cell = cellAt(screenModel(), page, r, c);
    return cell.fg == palette.messageBackground && cell.bg == palette.messageText;
  }
  bool plain(int page, int r, int c) {
    const Cell& cell = cellAt(screenModel(), page, r, c);
    return cell.fg == palette.messageText && cell.bg == palette.messageBackground;
  }
  void mark(int page) { screenModel().pages[page][0][79].ch = '@'; }
  bool marked(int page) { return cellAt(screenModel(), page, 1, 80).ch == '@'; }
  std::string pageField() { return visibleRow(25).substr(visibleRow(25).find("Pg")); }
  void pgDn() { typeKey(named(NamedKey::pgDn)); }
  void pgUp() { typeKey(named(NamedKey::pgUp)); }
};

TEST_F(MessageScreenTest, PageCounts) {
  struct Case {
    int lines;
    int trailingEmpty;
    bool noEcho;
    int pages;
  };
  const Case cases[] = {
      {1, 0, false, 1},  {24, 0, false, 1}, {25, 0, false, 2},
      {240, 0, false, 10},
      {24, 2, false, 2},  // shown as read when NoEcho is off
      {24, 2, true, 1},   // NoEcho: trailing empty lines add no page
      {1, 30, true, 1},   // line 1 always stays
  };
  for (const Case& c : cases) {
    settings.noEchoMode = c.noEcho ? NoEchoMode::on : NoEchoMode::off;
    std::vector<std::string> lines = numberedLines(c.lines);
    lines.resize(c.lines + c.trailingEmpty);
    show(lines);
    EXPECT_EQ(screen.pageCount, c.pages) << c.lines << "+" << c.trailingEmpty;
  }
}

// A message's control bytes act within the text area: on its last row a line end, a
// cursor-down or a form feed leaves the information line as it is.
TEST_F(MessageScreenTest, AMessagesControlBytesLeaveTheInformationLineAlone) {
  counters.messagesProcessed = 0;
  show(numberedLines(24));
  const std::array<Cell, kScreenColumns> infoLine = screenModel().pages[0][kBottomRow - 1];
  for (const std::string& last : std::vector<std::string>{"x\ny", "x\ry", "\x1f\x1fy", "x\x0cy", std::string(200, 'y')}) {
    SCOPED_TRACE(::testing::PrintToString(last));
    std::vector<std::string> lines = numberedLines(23);
    lines.push_back(last);
    counters.messagesProcessed = 0;  // the same count on the line each time
    show(lines);
    EXPECT_EQ(screenModel().pages[0][kBottomRow - 1], infoLine);
  }
}

// Pages 1 to 4 go onto text pages 0 to 3 at once; paging among them only switches the
// visible page. Pages 5 and 6 are drawn onto text page 3, and back from 5 redraws 4.
TEST_F(MessageScreenTest, SixPagesAcrossTheFourTextPages) {
  heldByHelp(shared.page3, 2);
  show(numberedLines(130));
  EXPECT_EQ(screen.pageCount, 6);
  EXPECT_EQ(helpOnPage3(shared.page3), 5);  // the help screen held there is drawn over
  EXPECT_EQ(screenModel().activePage, 0);
  EXPECT_EQ(screenModel().visiblePage, 0);
  EXPECT_EQ(row(0, 1).substr(0, 7), "line 1 ");
  EXPECT_EQ(row(1, 1).substr(0, 8), "line 25 ");
  EXPECT_EQ(row(2, 1).substr(0, 8), "line 49 ");
  EXPECT_EQ(row(3, 1).substr(0, 8), "line 73 ");
  EXPECT_EQ(row(3, 24).substr(0, 8), "line 96 ");
  EXPECT_EQ(pageField().substr(0, 9), "Pg 1 of 6");
  for (int page = 1; page <= 3; ++page) mark(page);

  for (int n = 2; n <= 4; ++n) {
    pgDn();
    EXPECT_EQ(screen.currentPage, n);
    EXPECT_EQ(screenModel().visiblePage, n - 1);
    EXPECT_EQ(screenModel().activePage, n - 1);
    EXPECT_TRUE(marked(n - 1)) << "page " << n << " was drawn again";
    EXPECT_EQ(pageField().substr(0, 9), "Pg " + std::to_string(n) + " of 6");
  }
  pgDn();
  EXPECT_EQ(screenModel().visiblePage, 3);
  EXPECT_EQ(row(3, 1).substr(0, 8), "line 97 ");
  EXPECT_FALSE(marked(3));
  EXPECT_EQ(pageField().substr(0, 9), "Pg 5 of 6");
  pgDn();
  EXPECT_EQ(row(3, 1).substr(0, 9), "line 121 ");
  EXPECT_EQ(row(3, 10).substr(0, 9), "line 130 ");
  EXPECT_EQ(row(3, 11), std::string(80, ' '));
  pgUp();
  EXPECT_EQ(row(3, 1).substr(0, 8), "line 97 ");
  pgUp();
  EXPECT_EQ(screen.currentPage, 4);
  EXPECT_EQ(row(3, 1).substr(0, 8), "line 73 ");
  pgUp();
  EXPECT_EQ(screenModel().visiblePage, 2);
  EXPECT_TRUE(marked(2));
  EXPECT_EQ(pageField().substr(0, 9), "Pg 3 of 6");
}

TEST_F(MessageScreenTest, HitOnPageFiveHighlightedAfterPagingThereAndBack) {
  // "line 100" is line 4 of page 5; hits also on pages 1, 3 and 4.
  HitTable hits{{2, 1, 4}, {50, 6, 2}, {80, 1, 4}, {80, 6, 2}, {100, 6, 3}};
  show(numberedLines(110), hits);
  for (NamedKey key : {NamedKey::pgDn, NamedKey::pgDn, NamedKey::pgDn, NamedKey::pgDn, NamedKey::pgUp, NamedKey::pgDn})
    typeKey(named(key));
  EXPECT_EQ(screen.currentPage, 5);
  EXPECT_EQ(row(3, 4).substr(0, 9), "line 100 ");
  EXPECT_TRUE(plain(3, 4, 5));
  for (int c = 6; c <= 8; ++c) EXPECT_TRUE(reversed(3, 4, c)) << c;
  EXPECT_TRUE(plain(3, 4, 9));
  for (int r = 1; r <= 24; ++r) {
    for (int c = 1; c <= 80; ++c) {
      if (r != 4 || c < 6 || c > 8) {
        ASSERT_FALSE(reversed(3, r, c)) << r << "," << c;
      }
    }
  }
  // Pages 1 and 3 keep their hits on their own text pages.
  EXPECT_TRUE(reversed(0, 2, 1));
  EXPECT_TRUE(reversed(2, 2, 6));
}

TEST_F(MessageScreenTest, HitsOverTheWrittenLineAndWhereALongLineRunsOn) {
  settings.lineWrapCheck = false;
  std::string longLine = std::string(77, '.') + "Smith and Smith";
  show({"Smith met SMITH here", longLine, "", "next"}, {{1, 1, 5}, {1, 11, 5}, {2, 78, 5}, {2, 88, 5}});
  EXPECT_EQ(row(0, 1).substr(0, 21), "Smith met SMITH here ");
  for (int c = 1; c <= 20; ++c) EXPECT_EQ(reversed(0, 1, c), (c <= 5) || (c >= 11 && c <= 15)) << c;
  EXPECT_TRUE(plain(0, 1, 21));
  for (int c = 78; c <= 80; ++c) EXPECT_TRUE(reversed(0, 2, c)) << c;
  // Line 2 runs on into row 3 as the console writes it, and so do its hits: the end of
  // the one across column 80 and the whole one past it. Line 3 is empty and writes
  // nothing over them; line 4 comes on row 4.
  EXPECT_EQ(row(0, 3).substr(0, 13), "th and Smith ");
  for (int c = 1; c <= 80; ++c) EXPECT_EQ(reversed(0, 3, c), c <= 2 || (c >= 8 && c <= 12)) << c;
  EXPECT_EQ(row(0, 4).substr(0, 5), "next ");
}

TEST_F(MessageScreenTest, AHitPastColumn80OfRow24IsNotDrawnAnywhere) {
  settings.lineWrapCheck = false;
  std::vector<std::string> lines(23, "line");
  lines.push_back(std::string(77, '.') + "Smith and Smith");
  lines.push_back("next page");
  show(lines, {{24, 78, 5}, {24, 88, 5}});
  for (int c = 78; c <= 80; ++c) EXPECT_TRUE(reversed(0, 24, c)) << c;
  // Nothing of the line is shown past row 24: the information line keeps its colours.
  for (int c = 1; c <= 80; ++c) EXPECT_FALSE(reversed(0, 25, c)) << c;
  EXPECT_EQ(row(0, 1).substr(0, 5), "line ");
}

// A capture not in code page 437 is drawn as its characters, hits over the same
// characters: UTF-8 lines through the originals of their cells, code page lines
// through the page.
TEST_F(MessageScreenTest, AUtf8CaptureShowsItsCharactersAndItsHits) {
  buffer.alphabet = alphabetFor(TextEncoding::utf8, nullptr);
  std::vector<std::string> lines = {"\u0416\u0443\u043a \u2014 ok \u2713 \u03a9 \u4e2d", "plain \u0416\u0443\u043a"};
  for (size_t i = 0; i < lines.size(); ++i) decodeLine(lines[i], TextEncoding::utf8, &fill(buffer).originals[i + 1]);
  show(lines, {{1, 1, 3}, {2, 7, 3}});
  EXPECT_EQ(row(0, 1).substr(0, 25), "Жук — ok ✓ Ω ■ ");
  EXPECT_EQ(row(0, 2).substr(0, 13), "plain Жук ");
  for (int c = 1; c <= 16; ++c) EXPECT_EQ(reversed(0, 1, c), c <= 3) << c;
  EXPECT_EQ(cellAt(screenModel(), 0, 1, 1), (Cell{0xFE, uint8_t(palette.messageBackground),
                                                   uint8_t(palette.messageText), U'\u0416'}));
  for (int c = 7; c <= 9; ++c) EXPECT_TRUE(reversed(0, 2, c)) << c;
}

TEST_F(MessageScreenTest, ACodePageCaptureShowsItsCharactersAndItsHits) {
  const auto cp866 = codePageNamed("cp866");
  ASSERT_NE(cp866, nullptr);
  buffer.alphabet = alphabetFor(TextEncoding::codePage, cp866.get());
  // "Привет, Жук ─ ok" in code page 866, "Жук" a hit.
  show({"\x8f\xe0\xa8\xa2\xa5\xe2, \x86\xe3\xaa \xc4 ok"}, {{1, 9, 3}});
  EXPECT_EQ(row(0, 1).substr(0, 28), "Привет, Жук ─ ok ");
  for (int c = 1; c <= 17; ++c) EXPECT_EQ(reversed(0, 1, c), c >= 9 && c <= 11) << c;
  EXPECT_EQ(cellAt(screenModel(), 0, 1, 10).glyph, U'\u0443');
  EXPECT_EQ(cellAt(screenModel(), 0, 1, 13), (Cell{0xC4, uint8_t(palette.messageText),
                                                    uint8_t(palette.messageBackground)}));  // ─ is code page 437's
}

TEST_F(MessageScreenTest, PageKeysAtTheEndsSoundTheAlertWhateverTheSoundSetting) {
  show(numberedLines(30));
  pgUp();
  EXPECT_EQ(screen.currentPage, 1);
  EXPECT_EQ(tunesPlayed(), 1u);
  pgDn();
  pgDn();
  EXPECT_EQ(screen.currentPage, 2);
  EXPECT_EQ(tunesPlayed(), 2u);
  EXPECT_EQ(screenModel().visiblePage, 1);
}

TEST_F(MessageScreenTest, PagingBeforeAnyMessageOnlyAlerts) {
  pgDn();
  EXPECT_EQ(screen.currentPage, 1);
  EXPECT_EQ(screenModel().visiblePage, 0);
  EXPECT_EQ(tunesPlayed(), 1u);
}

TEST_F(MessageScreenTest, SinglePageDisplayDrawsEveryPageOnPageZero) {
  pv.view.singlePageDisplay = true;
  show(numberedLines(60), {{3, 1, 4}, {55, 6, 2}});
  EXPECT_EQ(row(1, 1), std::string(80, ' '));
  pgDn();
  pgDn();
  EXPECT_EQ(screenModel().visiblePage, 0);
  EXPECT_EQ(screenModel().activePage, 0);
  EXPECT_EQ(row(0, 1).substr(0, 8), "line 49 ");
  EXPECT_TRUE(reversed(0, 7, 6));
  pgUp();
  pgUp();
  EXPECT_EQ(row(0, 1).substr(0, 7), "line 1 ");
  EXPECT_TRUE(reversed(0, 3, 1));
  EXPECT_FALSE(reversed(0, 7, 6));
  for (int page = 1; page <= 3; ++page) EXPECT_EQ(row(page, 25), std::string(80, ' '));
}

TEST_F(MessageScreenTest, HistoryRingAndTheCleanoutRedraw) {
  for (int i = 1; i <= 10; ++i) show({std::string("m").append(std::to_string(i))}, {}, 100 * i);
  // Starts at slot 1; each message shown takes the next slot, 10 wraps to 1.
  EXPECT_EQ(screen.historyIndex, 1);
  EXPECT_EQ(screen.readHistory[1], 1000);
  EXPECT_EQ(screen.readHistory[2], 100);
  EXPECT_EQ(screen.readHistory[10], 900);

  show(numberedLines(80), {}, 1100);
  pgDn();
  pgDn();
  screen.cleanoutRedraw = true;
  drawMessage(pv.view);
  EXPECT_EQ(screen.currentPage, 1);
  EXPECT_EQ(screenModel().visiblePage, 0);
  EXPECT_EQ(screen.historyIndex, 2);
  EXPECT_FALSE(screen.cleanoutRedraw);

  // A re-read message keeps its slot.
  screen.rereadUnderWay = true;
  show({"again"}, {}, 1100);
  EXPECT_EQ(screen.historyIndex, 2);
  EXPECT_FALSE(screen.rereadUnderWay);
}

TEST_F(MessageScreenTest, FoundTuneOnlyForAMessageWithNamesAmongAllMessages) {
  settings.sound = true;
  show({"Smith"}, {{1, 1, 5}});
  EXPECT_EQ(tunesPlayed(), 0u);
  settings.displayMode = DisplayMode::all;
  show({"nobody"});
  EXPECT_EQ(tunesPlayed(), 0u);
  show({"Smith"}, {{1, 1, 5}});
  EXPECT_EQ(tunesPlayed(), 1u);
  // The information line marks it with a blinking "Pg".
  EXPECT_EQ(cellAt(screenModel(), 0, 25, 69).fg, palette.blinkingActionText);
}

}  // namespace
}  // namespace ms::testing
