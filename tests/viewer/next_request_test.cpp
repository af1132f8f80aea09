#include <gtest/gtest.h>

#include "pass_fixture.h"
#include "viewer/message_screen.h"

namespace ms::testing {
namespace {

class NextRequestTest : public PassFixture {
 protected:
  NextRequestTest() { openDownloadFile(std::string(1000, 'x')); }
  // The reader's side of one qualifying unit: wait for the request, then show it.
  void deliver(const std::string& text, int64_t start) {
    prepare({text}, {}, start);
    ++counters.messagesProcessed;
    if (waitForNextRequest(pv) == PassRequest::next) showMessage(pv.view, 0, start, start);
  }
};

TEST_F(NextRequestTest, TheFirstMessageIsShownWithoutNAndTheNextOnlyAfterIt) {
  deliver("first", 10);
  EXPECT_EQ(keys().polls + keys().waits, 0);
  EXPECT_EQ(row(0, 1).substr(0, 6), "first ");

  // The next one is ready: " Waiting...  " steady, and it waits for a key without
  // spinning; PgUp acts meanwhile, N shows it.
  keys().pushKey(named(NamedKey::pgUp), 1);  // typed after the first look at the keyboard
  keys().pushKey(chr('N'), 1);
  deliver("second", 20);
  EXPECT_EQ(textOf(watcher->rowsAtWaits.at(0)).substr(0, 13), " Waiting...  ");
  EXPECT_EQ(watcher->rowsAtWaits.at(0)[1].fg, palette.actionText);
  EXPECT_GE(keys().waits, 1);
  EXPECT_EQ(tunesPlayed(), 1u);  // PgUp on page 1
  EXPECT_EQ(row(0, 1).substr(0, 7), "second ");
  EXPECT_FALSE(screen.nextRequested);
}

TEST_F(NextRequestTest, NWhileSearchingBlinksAndTheMessageAppearsWhenReady) {
  deliver("first", 10);
  screen.searching = true;  // the reader is preparing the next one
  setSearching(info, palette, screen.rereadUnderWay);
  redrawInfoLine(pv);
  EXPECT_EQ(cellAt(screenModel(), 0, 25, 2).fg, palette.actionText);
  typeKey('n');
  EXPECT_EQ(row(0, 25).substr(0, 13), " Searching...");
  EXPECT_EQ(cellAt(screenModel(), 0, 25, 2).fg, palette.blinkingActionText);
  deliver("second", 20);
  EXPECT_EQ(keys().waits, 0);  // asked for already: shown the moment it is ready
  EXPECT_EQ(row(0, 1).substr(0, 7), "second ");
}

TEST_F(NextRequestTest, LeavingThePassEndsTheWaitAndNothingMoreIsShown) {
  deliver("first", 10);
  keys().pushKey(chr('M'));
  keys().pushKey(chr('y'));
  deliver("second", 20);
  EXPECT_EQ(phase, phase::returnToMenus);
  EXPECT_EQ(row(0, 1).substr(0, 6), "first ");
}

TEST_F(NextRequestTest, AReReadEndsTheWaitAndTheMessageComesBack) {
  deliver("first", 10);
  keys().pushKey(chr('N'));
  deliver("second", 20);
  keys().pushKey(chr('R'));
  deliver("third", 30);  // given up: R asked for the first again
  EXPECT_EQ(row(0, 1).substr(0, 7), "second ");
  EXPECT_EQ(file.position(), 10);
  // The reader reads it again; asked for already, it is shown at once.
  deliver("first again", 10);
  EXPECT_EQ(row(0, 1).substr(0, 12), "first again ");
  EXPECT_EQ(screen.historyIndex, 2);
}

}  // namespace
}  // namespace ms::testing
