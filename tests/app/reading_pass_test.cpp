#include "app/reading_pass.h"

#include <gtest/gtest.h>

#include "app/error_handler.h"
#include "app/headless_app.h"
#include "platform/cp437.h"
#include "platform/files.h"
#include "scan/bookmark_file.h"

namespace ms {
namespace {

using testing::chr;
constexpr Key kPgDn = Key::named(NamedKey::pgDn), kUp = Key::named(NamedKey::up);

// A message of the test format; with a name it mentions Ann Ward in its body.
std::string message(int number, bool withName, int bodyLines = 2) {
  std::string m = "Msg #" + std::to_string(number) + "\r\nFrom: Sam\r\nTo: All\r\n\r\n";
  for (int i = 1; i <= bodyLines; ++i) m += "body " + std::to_string(number) + "." + std::to_string(i) + "\r\n";
  if (withName) m += "Greetings to Ann Ward\r\n";
  return m + " * Origin: Test\r\n\r\n";
}

// Messages 1 to `count`, each with the name.
std::string withNames(int count) {
  std::string bytes;
  for (int i = 1; i <= count; ++i) bytes += message(i, true);
  return bytes;
}

class ReadingPassTest : public ::testing::Test {
 protected:
  ReadingPassTest() {
    App& app = h.app;
    app.palette = loadPalette(false);
    app.configuration.nameList = {"Ann Ward", "Bo Lind"};
    app.errorRoute.handler = [&app](const DosError& e) { return handleError(app, e); };
    app.phase = phase::filePicked;
    app.settings.noEchoMode = NoEchoMode::off;
    // H stands for a look at the screen at that moment (help is not built here).
    operations.showHelp = [this](PassView& pv) {
      const TextScreen& s = pv.view.ui.console.screen;
      looks.push_back(s);
    };
  }
  // Runs the pass on `bytes`; the status of the ProgramEnd, or -1 when it returned.
  int pass(const std::string& bytes) {
    dir.write("MSGS.TXT", bytes);
    return h.endStatusOf([&](App& app) { runPassOnFile(app, "MSGS.TXT", profile, operations); });
  }
  std::string firstLine(const TextScreen& s) { return rowText(s, s.visiblePage, 1); }
  std::string row25(const TextScreen& s) { return rowText(s, s.visiblePage, 25); }
  // The number of the message on screen at each wait for a key; 0 for none.
  std::vector<int> shownAtWaits() {
    std::vector<int> numbers;
    for (const TextScreen& s : h.keys->atWaits) {
      std::string line = firstLine(s);
      numbers.push_back(line.rfind("Msg #", 0) == 0 ? std::stoi(line.substr(5)) : 0);
    }
    return numbers;
  }
  std::string row25AtWait(size_t n) { return row25(h.atWait(n)); }
  int beeps() { return h.sound->beeps; }
  // Keys typed only once the program waits for one: the reader's polls pass them by.
  void typeAtWaits(std::string_view chars) {
    for (const Key& k : testing::keysOf(chars)) typeAtWait(k);
  }
  void typeAtWait(const Key& key) { h.keys->pushKey(key, kNever); }
  static constexpr long kNever = 1L << 40;

  CurrentScratchDir dir;
  HeadlessApp h;
  Profile profile{"TXT", "Msg #", "", " * Origin:"};
  ScreenOperations operations;
  std::vector<TextScreen> looks;
};

TEST_F(ReadingPassTest, InformationLineAtTheStartOfAPass) {
  h.keys->pushKey(chr('H'));  // looks at the screen while the first line is scanned
  typeAtWaits("My");
  pass(message(1, true));
  ASSERT_EQ(looks.size(), 1u);
  EXPECT_EQ(row25(looks[0]),
            " Searching...║ F#/H/N/R/P/F/B/M/C/D/U/L/S/E ║ MS = 0    NF = 0    ║ Pg 1 of 0   ");
  EXPECT_EQ(cellAt(looks[0], 0, 25, 2).fg, h.app.palette.blinkingActionText);
  EXPECT_EQ(firstLine(looks[0]), std::string(80, ' '));
}

TEST_F(ReadingPassTest, FirstMessageWithoutNLaterOnesOnlyAfterN) {
  typeAtWaits("NN");
  typeAtWaits("My");
  pass(message(1, true) + message(2, false) + message(3, true) + message(4, true));
  // Wait 0: message 3 is ready while 1 is on screen.
  EXPECT_EQ(row25AtWait(0).substr(0, 13), " Waiting...  ");
  EXPECT_EQ(rowBytes(h.atWait(0), 0, 25).substr(50, 6), " 3    ");
  // At the last message (4), M and y go back to the menus.
  EXPECT_EQ(h.app.phase, phase::returnToMenus);
  EXPECT_EQ(shownAtWaits(), (std::vector<int>{1, 3, 4, 4}));
  EXPECT_EQ(row25AtWait(2).substr(0, 13), " Last Message");
  EXPECT_EQ(h.app.console.screen.visiblePage, 0);
}

// With NoEcho on, a first line longer than 80 columns reaches the add-to file whole,
// the first message's and the later ones', which each open on the line that ended
// the message before.
TEST_F(ReadingPassTest, AddingAMessageWritesItsLongFirstLineWhole) {
  h.app.configuration.addToTable[1] = "KEEP.SFT";
  h.app.settings.noEchoMode = NoEchoMode::on;
  const std::string first = "Msg #1 From: Sam To: All Subject: the first of two subjects, each past eighty columns TAIL-ONE";
  const std::string second =
      "Msg #2 From: Someone Important To: Another Person Subject: a rather long subject line that goes past "
      "eighty columns TAIL-TEXT-HERE";
  typeAtWait(Key::function(1));
  typeAtWaits("N");
  typeAtWait(Key::function(1));
  typeAtWaits("My");
  pass(first + "\r\nGreetings to Ann Ward\r\n" + second + "\r\nGreetings to Ann Ward\r\n");
  const std::string kept = dir.read("KEEP.SFT");
  EXPECT_NE(kept.find(first + "\r\nGreetings"), std::string::npos) << kept;
  EXPECT_NE(kept.find(second + "\r\nGreetings"), std::string::npos) << kept;
}

TEST_F(ReadingPassTest, SkippingMessagesWithoutHitsChangesOnlyColumns51To56) {
  std::string bytes = message(1, true);
  for (int i = 2; i <= 80; ++i) bytes += message(i, false);
  bytes += message(81, true);
  h.keys->pushKey(chr('H'), 60);
  h.keys->pushKey(chr('H'), 200);
  typeAtWaits("My");
  pass(bytes);
  ASSERT_EQ(looks.size(), 2u);
  std::string before = rowBytes(looks[0], 0, 25), after = rowBytes(looks[1], 0, 25);
  EXPECT_NE(before.substr(50, 6), after.substr(50, 6));
  EXPECT_EQ(before.substr(0, 50), after.substr(0, 50));
  EXPECT_EQ(before.substr(56), after.substr(56));
  EXPECT_EQ(before.substr(0, 13), " Searching...");
  EXPECT_EQ(cellAt(looks[0], 0, 25, 2).fg, h.app.palette.actionText);  // steady after the first
}

TEST_F(ReadingPassTest, RAfterTheSecondShowsTheFirstAndNTheOneAfterIt) {
  typeAtWaits("N");  // shows 2
  typeAtWait(chr('R'));  // while 3 waits: back to 1
  typeAtWaits("N");  // 2 again
  typeAtWaits("N");  // 3
  typeAtWaits("My");
  pass(withNames(4));
  EXPECT_EQ(shownAtWaits(), (std::vector<int>{1, 2, 1, 2, 3, 3}));
  EXPECT_EQ(beeps(), 0);
}

TEST_F(ReadingPassTest, TenBackThenABeep) {
  for (int i = 0; i < 11; ++i) typeAtWaits("N");
  for (int i = 0; i < 9; ++i) typeAtWait(kUp);
  typeAtWaits("8");
  typeAtWaits("My");
  pass(withNames(12));
  // 1 to 12 with N; then at the last message Up resumes reading, and each Up shows
  // the message before, down to 3; the tenth only beeps.
  EXPECT_EQ(shownAtWaits(), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12,  //
                                              11, 10, 9, 8, 7, 6, 5, 4, 3, 3, 3}));
  EXPECT_EQ(beeps(), 1);
}

TEST_F(ReadingPassTest, EBeforeAnyMessageBeepsTwice) {
  h.keys->pushKey(chr('E'));
  typeAtWaits("My");
  pass(message(1, true));
  EXPECT_EQ(beeps(), 2);
  EXPECT_EQ(h.app.settings.noEchoMode, NoEchoMode::on);
}

TEST_F(ReadingPassTest, EscAndNoPutTheInformationLineBack) {
  typeAtWaits("\x1bn");
  typeAtWaits("N");
  typeAtWaits("My");
  pass(withNames(3));
  EXPECT_EQ(row25AtWait(1).substr(16, 45), "Are you SURE you want to exit MAILSIFT? (y/N)");
  EXPECT_EQ(row25AtWait(2), row25AtWait(0));
  EXPECT_EQ(row25AtWait(2).substr(0, 13), " Waiting...  ");
}

TEST_F(ReadingPassTest, PgDnWhileTheReaderSkipsPagesAtOnce) {
  std::string bytes = message(1, true, 40);
  for (int i = 2; i <= 300; ++i) bytes += message(i, false);
  bytes += message(301, true);
  h.keys->pushKey(kPgDn, 100);
  h.keys->pushKey(chr('H'), 5);
  typeAtWaits("My");
  pass(bytes);
  ASSERT_EQ(looks.size(), 1u);
  EXPECT_EQ(looks[0].visiblePage, 1);
  EXPECT_EQ(rowBytes(looks[0], 1, 25).substr(66, 11), "\xBA Pg 2 of 2");
}

// The LAST LINE hint is for a pass in which no message ended at its last-line marker
// (NoEcho off): a correct file of one message gets none, and one without a name then
// shows the no-hit hint.
TEST_F(ReadingPassTest, EndOfPassHints) {
  std::string noLastLine = message(1, true);
  noLastLine.erase(noLastLine.find(" * Origin"));
  struct Case {
    std::string bytes;
    NoEchoMode noEcho;
    const char* keys;  // up to the last message
    const char* hint;  // from column 15; none: the key area shows
  };
  const Case cases[] = {
      {"no message start in here\r\nat all\r\n", NoEchoMode::off, "", "...Check FIRST LINE Parameter!"},
      {message(1, true), NoEchoMode::off, "", nullptr},
      {message(1, false), NoEchoMode::off, "", "...No SEARCH WORDS Found!"},
      {noLastLine, NoEchoMode::off, "", "...Check LAST LINE Parameter!"},
      {noLastLine + noLastLine, NoEchoMode::off, "", "...Check LAST LINE Parameter!"},
      {message(1, false), NoEchoMode::on, "", "...No SEARCH WORDS Found!"},
      {withNames(2), NoEchoMode::off, "N", nullptr},
      // Each last line is a first line too: the messages it begins are lost.
      {" * Origin: Msg #1\r\nbody\r\n * Origin: Msg #2\r\nbody\r\n * Origin: Msg #3\r\nbody\r\n"
       " * Origin: Msg #4\r\n",
       NoEchoMode::off, "", "...Messages Lost: Try NoEcho! "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.hint ? c.hint : "no hint");
    h.keys->atWaits.clear();
    h.app.settings.sound = true;
    h.app.settings.upperCaseCheck = false;
    h.app.settings.noEchoMode = c.noEcho;
    h.app.phase = phase::filePicked;
    typeAtWaits(c.keys);
    typeAtWaits("Qn");  // Q asks the exit question at the last message
    typeAtWaits("My");
    pass(c.bytes);
    size_t last = h.keys->atWaits.size() - 4;  // at the last message, before Q
    const TextScreen& s = h.atWait(last);
    EXPECT_EQ(row25(s).substr(0, 13), " Last Message");
    if (c.hint) {
      EXPECT_EQ(rowBytes(s, 0, 25).substr(14, std::string(c.hint).size()), c.hint);
      EXPECT_EQ(cellAt(s, 0, 25, 15).fg, h.app.palette.blinkingActionText);
    } else {
      EXPECT_EQ(rowBytes(s, 0, 25).substr(13, 3), "\xBA F");
    }
    EXPECT_EQ(row25AtWait(last + 1).substr(16, 45), "Are you SURE you want to exit MAILSIFT? (y/N)");
  }
}

// A pass that read messages but showed none says why at the last message, naming the
// upper case check and the special search when they are in force; a pass that showed
// one says nothing.
TEST_F(ReadingPassTest, APassThatFindsNothingSaysSo) {
  // Three messages; the second mentions the name only in lower case.
  std::string lowerCaseName = message(2, true);
  lowerCaseName.replace(lowerCaseName.find("Greetings to Ann Ward"), 21, "greetings to ann ward");
  const std::string lowerCaseOnly = message(1, false) + lowerCaseName + message(3, false);
  const std::string noName = message(1, false) + message(2, false) + message(3, false);
  struct Case {
    const std::string& bytes;
    bool upperCaseCheck, specialSearch;
    DisplayMode display;
    const char* keys;  // up to the last message
    const char* hint;  // columns 15 to 44; none: the key area shows
  };
  const Case cases[] = {
      {noName, false, false, DisplayMode::searchWords, "", "...No SEARCH WORDS Found!     "},
      {lowerCaseOnly, true, false, DisplayMode::searchWords, "", "...No Hit: Upper Case Check!  "},
      {lowerCaseOnly, false, true, DisplayMode::searchWords, "", "...No Hit: Special Search!    "},
      {lowerCaseOnly, true, true, DisplayMode::searchWords, "", "...No Hit: Special/Upper Case!"},
      {lowerCaseOnly, false, false, DisplayMode::searchWords, "", nullptr},  // the lower-case name counts
      {noName, true, false, DisplayMode::all, "NN", nullptr},                // every message shown
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.hint ? c.hint : "no hint");
    h.keys->atWaits.clear();
    h.app.phase = phase::filePicked;
    h.app.settings.upperCaseCheck = c.upperCaseCheck;
    h.app.settings.specialSearch = c.specialSearch;
    h.app.settings.specialSearchText = "Zed";
    h.app.settings.displayMode = c.display;
    typeAtWaits(c.keys);
    typeAtWaits("My");
    pass(c.bytes);
    const TextScreen& s = h.atWait(h.keys->atWaits.size() - 2);  // at the last message, before M
    const std::string row = rowBytes(s, 0, 25);
    if (!c.hint) {
      EXPECT_EQ(row.substr(13, 32), "\xBA F#/H/N/R/P/F/B/M/C/D/U/L/S/E \xBA");
      EXPECT_NE(rowText(s, 0, 1), std::string(80, ' '));
      continue;
    }
    EXPECT_EQ(row, std::string(" Last Message\xBA") + c.hint + "\xBA MS = 3    NF = 0    \xBA Pg 1 of 0   ");
    EXPECT_EQ(cellAt(s, 0, 25, 2).fg, h.app.palette.blinkingActionText);
    for (int column : {15, 44}) {
      EXPECT_EQ(cellAt(s, 0, 25, column).fg, h.app.palette.blinkingActionText) << column;
      EXPECT_EQ(cellAt(s, 0, 25, column).bg, h.app.palette.infoLineBackground) << column;
    }
    EXPECT_EQ(cellAt(s, 0, 25, 45).fg, h.app.palette.infoLineText);
  }
}

TEST_F(ReadingPassTest, EscAtTheLastMessageEndsTheProgram) {
  typeAtWaits("\x1by");
  EXPECT_EQ(pass(message(1, true)), 0);
}

TEST_F(ReadingPassTest, AReReadAtTheLastMessageResumesReading) {
  typeAtWaits("N");
  typeAtWaits("r");  // at 2, the last: back to 1, reading resumes
  typeAtWaits("N");  // 2 again, the last message once more
  typeAtWaits("My");
  pass(withNames(2));
  EXPECT_EQ(shownAtWaits(), (std::vector<int>{1, 2, 1, 2, 2}));
  EXPECT_EQ(row25AtWait(1).substr(0, 13), " Last Message");
  EXPECT_EQ(row25AtWait(3).substr(0, 13), " Last Message");
  EXPECT_EQ(beeps(), 0);
}

TEST_F(ReadingPassTest, BookmarkAndResumeThere) {
  typeAtWaits("By");  // while 2 waits: the bookmark is 2's start
  pass(withNames(3));
  EXPECT_EQ(h.app.phase, phase::bookmarkAndQuit);
  EXPECT_TRUE(dir.exists("MSGS!.TXT"));
  // Message 2's unit starts where the scan for it began: the blank line after 1's end.
  EXPECT_EQ(readBookmark("MSGS$.TXT"), static_cast<int64_t>(message(1, true).size() + 1 - 2));
  EXPECT_EQ(h.app.settings.findBookmark, FindBookmark::yes);

  h.keys->atWaits.clear();
  typeAtWaits("My");
  EXPECT_EQ(h.endStatusOf([&](App& app) { runReadingPass(app, profile, operations); }), -1);
  EXPECT_EQ(shownAtWaits().at(0), 2);
  EXPECT_EQ(h.app.names.downloadFileName, "MSGS.TXT");
  EXPECT_FALSE(dir.exists("MSGS$.TXT"));
  EXPECT_EQ(h.app.settings.findBookmark, FindBookmark::none);
}

// B while the continuation of an overflowed message is prepared keeps the message it
// continues: the next pass starts there.
TEST_F(ReadingPassTest, BookmarkWhileAContinuationIsPreparedResumesAtItsMessage) {
  typeAtWaits("NBy");  // 2's first unit on screen, its continuation prepared
  const std::string second = message(2, true, 300);
  pass(message(1, true) + "Msg #2\r\nTo: Ann Ward\r\n" + second.substr(second.find("\r\n") + 2) + message(3, true));
  EXPECT_EQ(h.app.phase, phase::bookmarkAndQuit);
  EXPECT_EQ(readBookmark("MSGS$.TXT"), static_cast<int64_t>(message(1, true).size() + 1 - 2));

  h.keys->atWaits.clear();
  typeAtWaits("My");
  EXPECT_EQ(h.endStatusOf([&](App& app) { runReadingPass(app, profile, operations); }), -1);
  EXPECT_EQ(shownAtWaits().at(0), 2);
  EXPECT_FALSE(dir.exists("MSGS$.TXT"));
}

TEST_F(ReadingPassTest, AMissingFileIsReportedAndTheMenusComeBack) {
  typeAtWaits("\r");
  EXPECT_EQ(h.endStatusOf([&](App& app) { runPassOnFile(app, "GONE.TXT", profile, operations); }), -1);
  EXPECT_EQ(row25AtWait(0).substr(14, 29), "Unable to find FILE specified");
  EXPECT_EQ(h.app.console.screen.visiblePage, 0);
}

}  // namespace
}  // namespace ms

namespace ms {
namespace {

// Leaving the pass takes effect at the answer: no further unit is prepared or shown
// and no further key is waited for on the message screen.
TEST_F(ReadingPassTest, LeavingWithAllMessagesAndNoEchoOnEndsThePassAtTheAnswer) {
  h.app.settings.displayMode = DisplayMode::all;
  h.app.settings.noEchoMode = NoEchoMode::on;
  typeAtWaits("My");
  EXPECT_NO_THROW(pass(withNames(3)));
  EXPECT_EQ(h.keys->atWaits.size(), 2u);
  EXPECT_EQ(h.app.phase, phase::returnToMenus);
  EXPECT_EQ(rowBytes(h.atWait(0), 0, 25).substr(50, 6), " 2    ");
}

TEST_F(ReadingPassTest, BookmarkWithAllMessagesAndNoEchoOnRenamesAtTheAnswer) {
  h.app.settings.displayMode = DisplayMode::all;
  h.app.settings.noEchoMode = NoEchoMode::on;
  typeAtWaits("By");
  EXPECT_NO_THROW(pass(withNames(3)));
  EXPECT_EQ(h.keys->atWaits.size(), 2u);
  EXPECT_EQ(h.app.phase, phase::bookmarkAndQuit);
  EXPECT_TRUE(std::filesystem::exists(dir / "MSGS!.TXT"));
  EXPECT_EQ(readBookmark("MSGS$.TXT"), static_cast<int64_t>(message(1, true).size() + 1));
}

// Once M or B is answered yes no further message is drawn: not the one that waits,
// nor one that an N typed behind the answer asks for, whether the answer comes at the
// wait for N or at any of the reader's polls while it searches for the next message
// with a name.
TEST_F(ReadingPassTest, LeavingThePassDrawsNoFurtherMessage) {
  std::string bytes = message(1, true);
  for (int i = 2; i <= 40; ++i) bytes += message(i, false);
  bytes += message(41, true) + message(42, true);
  std::vector<long> answeredAfterPolls{kNever};  // kNever: at the wait
  for (long polls = 10; polls < 40; ++polls) answeredAfterPolls.push_back(polls);
  for (char leave : {'M', 'B'}) {
    for (long afterPolls : answeredAfterPolls) {
      SCOPED_TRACE(std::string(1, leave) + " after " + std::to_string(afterPolls) + " polls");
      h.keys->atWaits.clear();
      h.app.phase = phase::filePicked;
      h.app.settings.findBookmark = FindBookmark::none;
      std::filesystem::remove(dir / "MSGS!.TXT");
      std::filesystem::remove(dir / "MSGS$.TXT");
      h.keys->pushKey(chr(leave), afterPolls);
      typeAtWait(chr('y'));
      h.keys->pushKey(chr('N'));
      EXPECT_NO_THROW(pass(bytes));
      h.keys->clearScript();
      EXPECT_EQ(h.app.phase, leave == 'M' ? phase::returnToMenus : phase::bookmarkAndQuit);
      // The last wait was the question's, over message 1 (while searching, the only
      // wait); the pages are as it left them.
      ASSERT_EQ(h.keys->atWaits.size(), afterPolls == kNever ? 2u : 1u);
      const TextScreen& asked = h.keys->atWaits.back();
      EXPECT_NE(row25(asked).find("(y/N)"), std::string::npos);
      EXPECT_EQ(shownAtWaits().back(), 1);
      for (int page = 0; page < kTextPages; ++page)
        for (int row = 1; row < kScreenRows; ++row)
          EXPECT_EQ(rowText(h.app.console.screen, page, row), rowText(asked, page, row)) << page << ", " << row;
    }
  }
}

// Keys while the reader is inside a line of 50 MB (NULs, or text without a CR) are
// answered there, as between lines: a look (H) sees the read position inside the
// line; after Esc and n the pass goes on to the message after it; M and y leave the
// pass without reading the rest of the line.
TEST_F(ReadingPassTest, KeysAreAnsweredInsideALongLine) {
  constexpr size_t kRun = size_t(50) << 20;
  constexpr long kAfterPolls = 5;
  std::vector<int64_t> positions;
  operations.showHelp = [&](PassView& pv) { positions.push_back(pv.file.position()); };
  for (char filler : {'\0', 'A'}) {
    const std::string bytes = std::string(kRun, filler) + "\r\n" + message(1, true);
    SCOPED_TRACE(filler ? "a line of A" : "a run of NULs");
    for (bool leave : {false, true}) {
      positions.clear();
      h.keys->atWaits.clear();
      h.keys->polls = 0;
      h.app.phase = phase::filePicked;
      h.keys->pushKey(chr('H'), kAfterPolls);
      if (leave) {
        h.keys->pushKey(chr('M'));
        typeAtWait(chr('y'));
      } else {
        h.keys->pushKey(Key::named(NamedKey::esc));
        typeAtWait(chr('n'));
        typeAtWaits("My");
      }
      pass(bytes);
      h.keys->clearScript();
      ASSERT_EQ(positions.size(), 1u);
      EXPECT_GT(positions[0], 1);
      EXPECT_LT(positions[0], int64_t(kRun) / 2);
      EXPECT_EQ(h.app.phase, phase::returnToMenus);
      if (leave) {
        EXPECT_EQ(shownAtWaits(), (std::vector<int>{0}));  // the question, over no message
        EXPECT_LT(h.keys->polls, 20) << "the rest of the line was read";
      } else {
        EXPECT_EQ(shownAtWaits(), (std::vector<int>{0, 1, 1}));
      }
    }
  }
}

// D and E while units without hits are skipped, before anything is shown: NoEcho
// comes on, and whatever poll the keys meet, the next unit is found by scanning for a
// first line, not from a carry line that no unit ever left.
TEST_F(ReadingPassTest, DAndEBeforeTheFirstMessageIsShownStillFindMessages) {
  std::string bytes;
  for (int i = 1; i <= 60; ++i) bytes += message(i, false);
  for (long afterPolls = 30; afterPolls < 40; ++afterPolls) {
    SCOPED_TRACE("keys after " + std::to_string(afterPolls) + " polls");
    h.keys->atWaits.clear();
    h.app.phase = phase::filePicked;
    h.app.settings.noEchoMode = NoEchoMode::off;
    h.app.settings.displayMode = DisplayMode::searchWords;
    h.keys->pushKey(chr('D'), afterPolls);
    h.keys->pushKey(chr('E'));
    typeAtWaits("N");
    typeAtWait(chr('R'));
    typeAtWaits("My");
    EXPECT_NO_THROW(pass(bytes));
    h.keys->clearScript();
    EXPECT_EQ(h.app.settings.noEchoMode, NoEchoMode::on);
    std::vector<int> shown = shownAtWaits();
    ASSERT_EQ(shown.size(), 4u);
    EXPECT_GT(shown[0], 0);
    EXPECT_EQ(shown[1], shown[0] + 1);
    EXPECT_EQ(shown[2], shown[0]);
  }
}

// Units passed over where they lie in the file's block take the polls of the lines
// they would have been read in: keys that come while they go by act where they act
// on the line-by-line path, so every screen the pass shows is the same. U, pressed
// part way, lets the lower-case names of the later messages count.
TEST_F(ReadingPassTest, KeysAmongUnitsReadInTheBlockActAsAmongLinesReadOneByOne) {
  std::string bytes = message(1, true);
  for (int i = 2; i <= 120; ++i) {
    std::string m = message(i, i % 17 == 0, 1 + i % 9);
    if (i % 11 == 0) m.insert(m.find(" * Origin"), "greetings to ann ward\r\n");
    bytes += m;
  }
  dir.write("MSGS.TXT", bytes);
  struct Seen {
    std::vector<std::string> rows;
    bool upperCaseCheck = true;
    bool operator==(const Seen&) const = default;
  };
  const auto run = [&](bool skims) {
    HeadlessApp app;
    app.app.palette = loadPalette(false);
    app.app.configuration.nameList = {"Ann Ward", "Bo Lind"};
    app.app.phase = phase::filePicked;
    app.app.settings.noEchoMode = NoEchoMode::off;
    Seen seen;
    ScreenOperations looking;
    looking.unitReading = skims ? UnitReading::inBlock : UnitReading::lineByLine;
    looking.showHelp = [&seen](PassView& pv) {
      const TextScreen& screen = pv.view.ui.console.screen;
      seen.rows.push_back(rowText(screen, screen.visiblePage, 1) + rowText(screen, screen.visiblePage, 25));
    };
    for (long at : {7L, 40L, 95L}) app.keys->pushKey(chr('H'), at);
    app.keys->pushKey(chr('U'), 130);
    app.keys->pushKey(chr('H'), 20);
    for (int n = 0; n < 12; ++n) app.keys->pushKey(chr('N'), kNever);
    for (const Key& k : testing::keysOf("My")) app.keys->pushKey(k, kNever);
    app.endStatusOf([&](App& a) { runPassOnFile(a, "MSGS.TXT", profile, looking); });
    for (const TextScreen& screen : app.keys->atWaits)
      seen.rows.push_back(rowText(screen, screen.visiblePage, 1) + rowText(screen, screen.visiblePage, 25));
    seen.upperCaseCheck = app.app.settings.upperCaseCheck;
    return seen;
  };
  const Seen lineByLine = run(false);
  EXPECT_FALSE(lineByLine.upperCaseCheck);
  EXPECT_GT(lineByLine.rows.size(), 4u + 12u);  // the looks, and the waits of N
  EXPECT_EQ(run(true), lineByLine);
}

}  // namespace
}  // namespace ms
