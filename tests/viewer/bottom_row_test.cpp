#include "viewer/bottom_row.h"

#include <gtest/gtest.h>

#include "pass_fixture.h"

namespace ms::testing {
namespace {

using Row = std::array<Cell, kScreenColumns>;

Row bottomRow(const TextScreen& s) { return s.pages[s.activePage][kScreenRows - 1]; }

TEST(BottomRow, SpansAreReachedWithBlanksInTheirOwnColoursAndMarksLieOver) {
  TextScreen s;
  setTextMode(s);
  drawBottomRow(s, RowContent{{RowSpan{1, "zz", {7, 0}}}, std::nullopt});
  RowContent content{{RowSpan{3, "ab", {1, 2}}, RowSpan{10, "cd", {3, 4}}, RowSpan{0, "ef", {5, 6}, true},
                      RowSpan{4, "X", {23, 0}}},
                     TextColours{9, 1}};
  drawBottomRow(s, content);
  EXPECT_EQ(rowBytes(s, 0, 25), "zzaX     cdef" + std::string(67, ' '));
  const Row row = bottomRow(s);
  auto coloursOf = [&](int column) { return std::pair<int, int>{row[column - 1].fg, row[column - 1].bg}; };
  EXPECT_EQ(coloursOf(1), (std::pair<int, int>{7, 0}));  // the first span is laid over the row too
  EXPECT_EQ(coloursOf(3), (std::pair<int, int>{1, 2}));
  EXPECT_EQ(coloursOf(4), (std::pair<int, int>{23, 0}));
  for (int c = 5; c <= 11; ++c) EXPECT_EQ(coloursOf(c), (std::pair<int, int>{3, 4})) << c;
  for (int c = 12; c <= 80; ++c) EXPECT_EQ(coloursOf(c), (std::pair<int, int>{5, 6})) << c;
  EXPECT_EQ(s.row, 25);
  EXPECT_EQ(s.column, 5);
  EXPECT_EQ(s.fg, 9);
  EXPECT_EQ(s.bg, 1);

  // Without colours to leave, the last span's stay set.
  drawBottomRow(s, RowContent{{RowSpan{70, "q", {12, 3}}}, std::nullopt});
  EXPECT_EQ(s.fg, 12);
  EXPECT_EQ(s.bg, 3);
}

class GivenBackTest : public PassFixture {
 protected:
  GivenBackTest() {
    settings.displayMode = DisplayMode::all;  // the blinking "Pg" over the page field
    addToTable[3] = dir.dosDir() + "F3.SFT";
    show(numberedLines(30), HitTable{{2, 1, 4}});
  }
};

// Whoever borrows row 25 on the message screen hands it back as the information line
// it was: every cell, the cursor where the line leaves it (the cleanout's redrawn page
// leaves it in the text), the message colours set.
TEST_F(GivenBackTest, EveryBorrowerLeavesTheInformationLineAsItWas) {
  const TextScreen& s = screenModel();
  const Row before = bottomRow(s);
  ASSERT_EQ(before[68].fg, palette.blinkingActionText);
  redrawInfoLine(pv);
  const int rowAfterLine = s.row, columnAfterLine = s.column;

  struct Borrower {
    const char* what;
    std::function<void()> borrow;
    bool lineDrawnLast = true;  // the cleanout's page is drawn after the line
  };
  const Borrower borrowers[] = {
      {"M answered no", [&] { typeKeys("Mn"); }},
      {"the exit question answered no", [&] { typeKeys("\x1bn"); }},
      {"B answered no", [&] { typeKeys("Bn"); }},
      {"adding to F3's file", [&] { typeKey(testing::fn(3)); }},
      {"the cleanout", [&] { typeKey('C'); }, false},
      {"a notice", [&] {
         keys().pushKeys("x");
         showRowNotice(ui, RowNotice{5, "A notice", " - Press a key...", std::nullopt});
       }},
  };
  for (const Borrower& b : borrowers) {
    SCOPED_TRACE(b.what);
    setColours(ui, 0, 7);
    b.borrow();
    EXPECT_EQ(bottomRow(s), before);
    if (b.lineDrawnLast) {
      EXPECT_EQ(s.row, rowAfterLine);
      EXPECT_EQ(s.column, columnAfterLine);
    }
    EXPECT_EQ(s.fg, palette.messageText);
    EXPECT_EQ(s.bg, palette.messageBackground);
  }
  EXPECT_EQ(watcher->rowsAtWaits.size(), 4u);  // each question and the notice waited
}

}  // namespace
}  // namespace ms::testing
