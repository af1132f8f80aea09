/*
 * Types C on a displayed message and checks both halves of the cleanout: certain control codes in
 * the buffer's lines turn into asterisks, and the message is then drawn again from page one. The
 * redraw must leave the read history and the processed count alone, since no new message has been
 * read.
 */
#include "viewer/cleanout.h"

#include <gtest/gtest.h>

#include "pass_fixture.h"

namespace ms::testing {
namespace {

class CleanoutTest : public PassFixture {};

TEST_F(CleanoutTest, TheListedCodesBecomeAsterisksInPlace) {
  // Every code from 0 to 31 and one beyond: only BEL HT LF VT FF GS RS US go.
  std::string all;
  for (int c = 1; c <= 32; ++c) all += static_cast<char>(c);
  std::string expected = all;
  // The string starts at code 1, so code c sits at index c - 1: BEL, code 7, is expected[6].
  for (int c : {7, 9, 10, 11, 12, 29, 30, 31}) expected[c - 1] = '*';
  show({"one\ttwo", all, "", "plain"});
  // The address is compared afterwards to prove that the same string object was edited, not a
  // replacement put in its place.
  const std::string* before = &display(buffer).lines[2];
  typeKey('C');
  EXPECT_EQ(display(buffer).lines[1], "one*two");
  EXPECT_EQ(display(buffer).lines[2], expected);
  EXPECT_EQ(&display(buffer).lines[2], before);
  EXPECT_EQ(display(buffer).lines[4], "plain");
  EXPECT_EQ(visibleRow(1).substr(0, 8), "one*two ");
}

TEST_F(CleanoutTest, CleaningUpIsShownThenTheMessageIsDrawnFromPageOne) {
  std::vector<std::string> lines = numberedLines(120);
  lines[60] = "Ann\tWard";  // line 61, page 3
  show(lines, {{61, 1, 3}}, 500);
  show(lines, {{61, 1, 3}}, 900);
  typeKeys({named(NamedKey::pgDn), named(NamedKey::pgDn)});
  ASSERT_EQ(screen.currentPage, 3);
  auto history = screen.readHistory;
  int historyIndex = screen.historyIndex;
  std::string row25 = visibleRow(25);
  int colour = info.actionColour;

  typeKey('c');
  const auto& notice = watcher->rowsAtRenders.back();
  EXPECT_EQ(textOf(notice).substr(0, 13), " Cleaning up!");
  EXPECT_EQ(notice[1].fg, colour);
  EXPECT_EQ(notice[1].bg, palette.infoLineBackground);
  EXPECT_EQ(screen.currentPage, 1);
  EXPECT_EQ(screenModel().visiblePage, 0);
  EXPECT_EQ(visibleRow(1).substr(0, 7), "line 1 ");
  // The comparison stops at column 13 because the page field further right has changed from page 3
  // to page 1.
  EXPECT_EQ(visibleRow(25).substr(0, 13), row25.substr(0, 13));
  EXPECT_NE(visibleRow(25).find("Pg 1 of 5"), std::string::npos);
  EXPECT_EQ(screen.readHistory, history);
  EXPECT_EQ(screen.historyIndex, historyIndex);
  EXPECT_FALSE(screen.cleanoutRedraw);
  EXPECT_EQ(counters.messagesProcessed, 2);
  // The hit keeps its place and its reverse colours on page 3.
  typeKeys({named(NamedKey::pgDn), named(NamedKey::pgDn)});
  EXPECT_EQ(visibleRow(13).substr(0, 9), "Ann*Ward ");
  EXPECT_EQ(cellAt(screenModel(), screenModel().visiblePage, 13, 1).bg, palette.messageText);
  EXPECT_NE(cellAt(screenModel(), screenModel().visiblePage, 13, 4).bg, palette.messageText);
}

}  // namespace
}  // namespace ms::testing
