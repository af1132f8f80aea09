#include "viewer/hot_keys.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <tuple>

#include "platform/files.h"
#include "scan/bookmark_file.h"
#include "pass_fixture.h"

namespace ms::testing {
namespace {

class HotKeysTest : public PassFixture {
 protected:
  // The 5000 bytes give the tests real positions to seek to, the highest message start used with
  // this file being 1200. Help is replaced by a counter so that the tests can tell it was reached.
  HotKeysTest() {
    openDownloadFile(std::string(5000, 'x'));
    operations.showHelp = [this](PassView&) { ++helps; };
  }
  // Messages shown one after another, starting at 100, 200, ...
  void showMessages(int count) {
    for (int i = 1; i <= count; ++i) show({"message " + std::to_string(i)}, {}, 100 * i);
  }

  int helps = 0;
};

TEST_F(HotKeysTest, KeysTypedAheadAreAllActedOnInOneCall) {
  show(numberedLines(120));
  // The page goes 1, 2, 3, 4 and back to 3, so a key lost on the way would give a different final
  // page.
  typeKeys({named(NamedKey::pgDn), named(NamedKey::pgDn), chr('3'), named(NamedKey::pgUp)});
  EXPECT_EQ(screen.currentPage, 3);
  EXPECT_TRUE(keys().scriptEmpty());
}

TEST_F(HotKeysTest, NextAndPageKeysWithTheirKeypadDigits) {
  for (Key k : {chr('N'), chr('n'), named(NamedKey::enter), chr('2'), named(NamedKey::down)}) {
    // Cleared for every key, otherwise the first one that works would hide a later one that does
    // nothing.
    screen.nextRequested = false;
    typeKey(k);
    EXPECT_TRUE(screen.nextRequested) << keyLabel(k);
  }
  // 48 lines fill exactly two pages of 24, so each page key has one page to move to once
  // currentPage is set by hand.
  show(numberedLines(48));
  for (Key k : {named(NamedKey::pgDn), named(NamedKey::right), chr('3'), chr('6')}) {
    screen.currentPage = 1;
    typeKey(k);
    EXPECT_EQ(screen.currentPage, 2) << keyLabel(k);
  }
  for (Key k : {named(NamedKey::pgUp), named(NamedKey::left), chr('9'), chr('4')}) {
    screen.currentPage = 2;
    typeKey(k);
    EXPECT_EQ(screen.currentPage, 1) << keyLabel(k);
  }
}

// With every add-to entry a file: no key outside the table writes one or toggles a
// setting, whatever its character's code page 437 byte or its low byte. All of them
// typed ahead, so all are acted on in the one call.
TEST_F(HotKeysTest, CharactersBeyondAsciiShiftTabAndAltWDoNothing) {
  show(numberedLines(48));
  for (size_t i = 1; i < addToTable.size(); ++i) addToTable[i] = dir.dosDir() + "ADD" + std::to_string(i) + ".SFT";
  const std::string before = visibleText(screenModel());
  const Settings was = settings;
  std::vector<Key> typed = keysOfNoTable();
  for (const Key& k : charactersBeyondAscii()) typed.push_back(k);
  EXPECT_EQ(typeKeys(typed), PassRequest::stay);
  EXPECT_TRUE(keys().scriptEmpty());
  EXPECT_EQ(keys().waits, 0);  // no question asked
  EXPECT_EQ(phase, phase::reading);
  EXPECT_EQ(screen.historyIndex, 2);
  EXPECT_FALSE(screen.rereadUnderWay);
  EXPECT_EQ(helps, 0);
  for (const auto& entry : std::filesystem::directory_iterator(dir.path))
    EXPECT_EQ(entry.path().filename(), "MSGS.TXT") << "written: " << entry.path();
  EXPECT_EQ(visibleText(screenModel()), before);
  EXPECT_EQ(std::tie(settings.sound, settings.upperCaseCheck, settings.lineWrapCheck, settings.displayMode,
                     settings.noEchoMode, settings.findBookmark),
            std::tie(was.sound, was.upperCaseCheck, was.lineWrapCheck, was.displayMode, was.noEchoMode,
                     was.findBookmark));
  EXPECT_EQ(screen.currentPage, 1);
  EXPECT_FALSE(screen.nextRequested);
  EXPECT_EQ(beeps(), 0);
  EXPECT_EQ(tunesPlayed(), 0u);
}

TEST_F(HotKeysTest, HelpReachesItsOperation) {
  typeKeys("Hh");
  EXPECT_EQ(helps, 2);
}

TEST_F(HotKeysTest, OtherKeysAreIgnored) {
  show(numberedLines(48));
  std::string before = visibleText(screenModel());
  Settings was = settings;
  // Q and q, Home, End, Shift+F1, Ctrl+F1; P and F1 with empty add-to entries, H
  // without help.
  operations = {};
  typeKeys({chr('Q'), chr('q'), named(NamedKey::home), named(NamedKey::end), fn(1, KeyModifier::shift),
            fn(1, KeyModifier::ctrl), chr('x'), chr('P'), fn(1), chr('H')});
  EXPECT_EQ(visibleText(screenModel()), before);
  EXPECT_EQ(settings.displayMode, was.displayMode);
  EXPECT_EQ(beeps(), 0);
  EXPECT_EQ(tunesPlayed(), 0u);
}

TEST_F(HotKeysTest, TogglesBeepWhileReadingAndDrawNothing) {
  show({"a message"});
  std::string before = visibleText(screenModel());
  typeKeys("UlD");
  EXPECT_FALSE(settings.upperCaseCheck);
  EXPECT_FALSE(settings.lineWrapCheck);
  EXPECT_EQ(settings.displayMode, DisplayMode::all);
  EXPECT_EQ(beeps(), 3);
  EXPECT_EQ(visibleText(screenModel()), before);
  // At the last message the toggles still change their settings but stay silent, so the beep count
  // remains at the 3 made while reading.
  phase = phase::lastMessage;
  typeKeys("uLd");
  EXPECT_TRUE(settings.upperCaseCheck);
  EXPECT_EQ(beeps(), 3);  // no beep at the last message
  typeKey('S');
  EXPECT_TRUE(settings.sound);
  EXPECT_EQ(tunesPlayed(), 1u);  // switching on plays its tune
  typeKey('s');
  EXPECT_FALSE(settings.sound);
  EXPECT_EQ(tunesPlayed(), 1u);
}

TEST_F(HotKeysTest, ReverseReadBeepsWithNothingEarlierAndGoesBackAfterTheSecondMessage) {
  typeKey('R');  // nothing processed yet: nothing at all
  EXPECT_EQ(beeps(), 0);
  showMessages(1);
  EXPECT_EQ(typeKey('r'), PassRequest::stay);
  EXPECT_EQ(beeps(), 1);

  show({"message 2"}, {}, 200);
  // Set to the steady colour first, so that the blinking colour checked below must come from the
  // reverse read.
  info.actionColour = palette.actionText;
  EXPECT_EQ(typeKey(named(NamedKey::up)), PassRequest::reread);
  EXPECT_TRUE(screen.rereadUnderWay);
  // The index starts at 1 and moves on with each new message, so two messages leave it at 3. Going
  // back one gives slot 2, which holds the first message's start, 100.
  EXPECT_EQ(screen.historyIndex, 2);
  EXPECT_EQ(file.position(), 100);
  EXPECT_TRUE(reader.rescanForStart);  // NoEcho is on
  EXPECT_TRUE(screen.nextRequested);
  EXPECT_EQ(row(0, 25).substr(0, 13), " Searching...");
  EXPECT_EQ(cellAt(screenModel(), 0, 25, 2).fg, palette.blinkingActionText);
  EXPECT_EQ(beeps(), 1);
}

TEST_F(HotKeysTest, TheRingGoesBackNineTimesAndTheTenthBeeps) {
  // The ring has ten slots, so after twelve messages it holds the starts 300 to 1200; those of the
  // first two have been overwritten.
  showMessages(12);
  for (int i = 1; i <= 9; ++i) {
    typeKey('8');
    // No message is shown between presses, so each one goes back from where the last one stopped:
    // 1100 for i = 1, down to 300 for i = 9.
    EXPECT_EQ(file.position(), 100 * (12 - i)) << i;
  }
  EXPECT_EQ(beeps(), 0);
  typeKey('8');
  EXPECT_EQ(beeps(), 1);
  // The refused tenth step must not move the file either.
  EXPECT_EQ(file.position(), 300);
}

// The newest message a continuation (a negative start) is no earlier message for the
// oldest one in the ring either.
TEST_F(HotKeysTest, TheTenthReverseReadBeepsWhenTheNewestIsAContinuation) {
  showMessages(11);
  show({"message 12, continued"}, {}, -1150);
  for (int i = 1; i <= 9; ++i) typeKey('8');
  EXPECT_EQ(file.position(), 300);
  EXPECT_EQ(beeps(), 0);
  EXPECT_EQ(typeKey('8'), PassRequest::stay);
  EXPECT_EQ(beeps(), 1);
  EXPECT_EQ(file.position(), 300);
}

TEST_F(HotKeysTest, ReverseReadOfAContinuationAndAtTheLastMessage) {
  // A negative start marks a message that continues an earlier one. Going back to it seeks to the
  // absolute value, 300, and passes the sign on through overflowState.
  show({"first"}, {}, -300);
  show({"second"}, {}, 400);
  phase = phase::lastMessage;
  // The end flag has to be cleared by the reverse read, or the reader would still count as
  // finished after the seek.
  reader.atEnd = true;
  EXPECT_EQ(typeKey('R'), PassRequest::reread);  // the last-message loop reads on
  EXPECT_EQ(file.position(), 300);
  EXPECT_EQ(reader.overflowState, OverflowState::continuesAtPosition);
  EXPECT_FALSE(reader.atEnd);
}

TEST_F(HotKeysTest, EBeforeAnyMessageTogglesAndBeepsTwice) {
  // The marker in use follows the NoEcho mode: the fourth string ends a message when the mode is
  // off, the second when it is on.
  profile = {"TXT", "Msg #", "", "--- end"};
  typeKey('E');
  EXPECT_EQ(settings.noEchoMode, NoEchoMode::off);
  EXPECT_EQ(reader.endMarker, "--- end");
  EXPECT_EQ(beeps(), 2);
  EXPECT_FALSE(screen.rereadUnderWay);
  // Messages processed but none shown yet: nothing on screen to read again either.
  counters.messagesProcessed = 3;
  typeKey('e');
  EXPECT_EQ(settings.noEchoMode, NoEchoMode::on);
  EXPECT_EQ(reader.endMarker, "Msg #");
  EXPECT_EQ(beeps(), 4);
  EXPECT_FALSE(screen.rereadUnderWay);
  EXPECT_TRUE(reader.rescanForStart);  // no unit left a carry line under the new mode
}

TEST_F(HotKeysTest, EReReadsTheMessageOnScreen) {
  showMessages(2);
  EXPECT_EQ(typeKey('E'), PassRequest::reread);
  EXPECT_EQ(beeps(), 1);
  EXPECT_EQ(screen.historyIndex, 3);  // not moved
  // E goes back to the start of the message on screen, 200, where R would have gone to the one
  // before it, 100.
  EXPECT_EQ(file.position(), 200);
  EXPECT_TRUE(reader.rescanForStart);
  EXPECT_EQ(row(0, 25).substr(0, 13), " Processing..");
  EXPECT_EQ(cellAt(screenModel(), 0, 25, 2).fg, palette.blinkingActionText);
  phase = phase::lastMessage;
  EXPECT_EQ(typeKey('e'), PassRequest::reread);
}

TEST_F(HotKeysTest, ReturnToTheMenusAsksAtColumn23) {
  showMessages(1);
  std::string line = row(0, 25);
  // The question is asked and answered inside the one typeKey call, so the answer must be waiting
  // before M is typed.
  keys().pushKey(chr('n'));
  EXPECT_EQ(typeKey('M'), PassRequest::stay);
  // 22 blanks, the 34 characters of the question and 24 blanks make up the 80 columns, so the text
  // starts at column 23.
  EXPECT_EQ(rowAtLastWait(), std::string(22, ' ') + "Return to File Menu Options? (y/N)" + std::string(24, ' '));
  EXPECT_TRUE(lastWaitRowInPromptColours());
  EXPECT_EQ(phase, phase::reading);
  EXPECT_EQ(row(0, 25), line);

  keys().pushKey(chr('y'));
  EXPECT_EQ(typeKey('m'), PassRequest::leavePass);
  EXPECT_EQ(phase, phase::returnToMenus);
}

// Keys typed after the one that leaves the pass belong to the menus: S typed ahead
// after M and its yes is still waiting afterwards, and sound has not been toggled.
TEST_F(HotKeysTest, LeavingThePassStopsAtThatKeyAndLeavesTheKeysAfterItWaiting) {
  showMessages(1);
  const bool soundBefore = settings.sound;
  EXPECT_EQ(typeKeys("MyS"), PassRequest::leavePass);
  EXPECT_EQ(settings.sound, soundBefore);
  EXPECT_EQ(tunesPlayed(), 0u);
  EXPECT_EQ(pollKey(ui.console), chr('S'));
}

TEST_F(HotKeysTest, EscAsksTheExitQuestionAndNoPutsTheInformationLineBack) {
  showMessages(1);
  std::string line = row(0, 25);
  keys().pushKey(chr('N'));  // no (any key but y)
  typeKey('\x1b');
  EXPECT_EQ(rowAtLastWait().substr(16, 45), "Are you SURE you want to exit MAILSIFT? (y/N)");
  EXPECT_EQ(row(0, 25), line);
  keys().pushKey(chr('y'));
  // A yes does not return through PassRequest: the program's end travels as an exception, which
  // callers have to let through.
  EXPECT_THROW(typeKey('\x1b'), ProgramEnd);
}

class BookmarkKeyTest : public HotKeysTest {
 protected:
  // Sets the name fields together, since the full path is built from the folder and the file name
  // and must agree with both.
  void name(const std::string& base) {
    names.downloadPath = dir.dosDir();
    names.baseName = base;
    names.extension = "TXT";
    names.downloadFileName = joinFileName(base, "TXT");
    names.downloadFilePath = names.downloadPath + names.downloadFileName;
  }
  bool exists(const std::string& fileName) { return std::filesystem::exists(dir.path / fileName); }
};

// At the end of the file: a beep, no question.
TEST_F(BookmarkKeyTest, RefusedWithABeepAtTheEnd) {
  name("MSGS");
  reader.atEnd = true;
  typeKey('B');
  EXPECT_EQ(beeps(), 1);
  // No wait on the keyboard means that the question was never asked.
  EXPECT_EQ(keys().waits, 0);
  EXPECT_FALSE(exists("MSGS$.TXT"));
  EXPECT_EQ(phase, phase::reading);
}

// No message begun yet (a capture followed while it is still empty): nothing to mark.
TEST_F(BookmarkKeyTest, RefusedWithABeepBeforeAnyMessageBegins) {
  name("LIVE");
  reader.messageStart = 0;
  keys().pushKey(chr('y'));
  EXPECT_EQ(typeKey('B'), PassRequest::stay);
  EXPECT_EQ(beeps(), 1);
  EXPECT_EQ(keys().waits, 0);
  EXPECT_FALSE(exists("LIVE$.TXT"));
  EXPECT_EQ(names.baseName, "LIVE");
  EXPECT_EQ(settings.findBookmark, FindBookmark::none);
  EXPECT_EQ(phase, phase::reading);
}

TEST_F(BookmarkKeyTest, NoLeavesEverythingAsItWas) {
  name("MSGS");
  showMessages(1);
  std::string line = row(0, 25);
  keys().pushKey(chr('n'));
  EXPECT_EQ(typeKey('b'), PassRequest::stay);
  EXPECT_EQ(rowAtLastWait(), std::string(24, ' ') + "Insert BookMark and Quit? (y/N)" + std::string(25, ' '));
  EXPECT_EQ(row(0, 25), line);
  EXPECT_FALSE(exists("MSGS$.TXT"));
  EXPECT_EQ(phase, phase::reading);
}

TEST_F(BookmarkKeyTest, YesWritesThePositionAndLeavesThePass) {
  struct Case {
    const char* base;
    FindBookmark findBefore;
    const char* bookmarkFile;
    const char* baseAfter;
    FindBookmark findAfter;
    int64_t position = 0x01020304;
    unsigned size = 4;
    int64_t continued = 0;  // for a continuation: where its message begins, the one kept
  };
  const Case cases[] = {
      {"MSGS1", FindBookmark::none, "MSGS1$.TXT", "MSGS1", FindBookmark::yes},
      {"ABCDEFGH", FindBookmark::none, "ABCDEFGH$.TXT", "ABCDEFGH", FindBookmark::yes},
      {"READ#", FindBookmark::none, "READ$.TXT", "READ", FindBookmark::yes},
      // Already marked and kept with Find Bookmark NO: its one bookmark file is reused.
      {"OLD!", FindBookmark::no, "OLD$.TXT", "OLD!", FindBookmark::no},
      // A continuation: its message's start, never a negative position.
      {"CONT", FindBookmark::none, "CONT$.TXT", "CONT", FindBookmark::yes, -0x01020304, 4, 0x01000000},
      // Past 2 GiB, and a continuation there: the long form.
      {"HUGE", FindBookmark::none, "HUGE$.TXT", "HUGE", FindBookmark::yes, int64_t{5} << 31, 8},
      {"HUGER", FindBookmark::none, "HUGER$.TXT", "HUGER", FindBookmark::yes, -(int64_t{5} << 31), 8,
       (int64_t{5} << 31) - 1000},
  };
  for (const Case& c : cases) {
    name(c.base);
    phase = phase::reading;
    settings.findBookmark = c.findBefore;
    reader.messageStart = c.position;
    reader.wholeMessageStart = c.position < 0 ? c.continued : c.position;
    file.seek(10);
    keys().pushKey(chr('Y'));
    EXPECT_EQ(typeKey('B'), PassRequest::leavePass) << c.base;
    EXPECT_EQ(phase, phase::bookmarkAndQuit);
    EXPECT_EQ(readBookmark((dir.path / c.bookmarkFile).string()), c.position < 0 ? c.continued : c.position)
        << c.base;
    EXPECT_EQ(std::filesystem::file_size(dir.path / c.bookmarkFile), c.size);
    EXPECT_EQ(names.baseName, c.baseAfter);
    EXPECT_EQ(settings.findBookmark, c.findAfter);
  }
}

// R back to a continuation: the reader, preparing it again, knows its message's start.
TEST_F(BookmarkKeyTest, AContinuationReadAgainIsBookmarkedAtItsMessage) {
  name("MSGS");
  show({"message at 100"}, {}, 100);
  show({"its continuation"}, {}, -300);
  show({"message at 400"}, {}, 400);
  EXPECT_EQ(typeKey('R'), PassRequest::reread);
  EXPECT_EQ(file.position(), 300);
  reader.messageStart = -300;  // as the reader starts the unit again
  keys().pushKey(chr('y'));
  EXPECT_EQ(typeKey('B'), PassRequest::leavePass);
  EXPECT_EQ(readBookmark((dir.path / "MSGS$.TXT").string()), 100);
}

TEST_F(BookmarkKeyTest, AFailedWriteSetsNoBookmarkAndLeavesTheDispatcher) {
  name("MSGS");
  // The folder does not exist, so creating the bookmark file fails with a path error.
  names.downloadPath = dir.dosDir() + "missing/";
  std::vector<int> errors;
  errorRoute.handler = [&](const DosError& e) {
    errors.push_back(e.number);
    // Abandoning the step ends the bookmark attempt without ending the program. The phase, the
    // setting and the base name must then be as they were before B.
    return Resume::abandonStep;
  };
  showMessages(1);
  keys().pushKey(chr('y'));
  keys().pushKey(chr('S'));  // waiting behind the failed bookmark: not acted on
  EXPECT_EQ(typeKey('B'), PassRequest::stay);
  EXPECT_EQ(errors, std::vector<int>{err::pathNotFound});
  EXPECT_EQ(phase, phase::reading);
  EXPECT_EQ(settings.findBookmark, FindBookmark::none);
  EXPECT_FALSE(settings.sound);
  // The S is still queued, which together with the unchanged sound setting shows that the
  // dispatcher stopped after the failure.
  EXPECT_FALSE(keys().scriptEmpty());
  EXPECT_EQ(names.baseName, "MSGS");
}

}  // namespace
}  // namespace ms::testing
