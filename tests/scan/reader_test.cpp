#include "scan/reader.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "scan_fixture.h"

namespace ms {
namespace {

using testing::at;
using testing::crlf;
using testing::PassSetup;
using testing::runPass;
using Lines = std::vector<std::string>;

// Shows units without names too, so that a test about line handling need not plant a name in its
// text. The fixture's own settings leave units without a hit unshown.
PassSetup allMessages(NoEchoMode noEcho = NoEchoMode::off) {
  PassSetup s;
  s.settings.displayMode = DisplayMode::all;
  s.settings.noEchoMode = noEcho;
  return s;
}

TEST(Reader, NoEchoOffSkipsTextAfterTheLastLineAndDoesNotSearchIt) {
  const std::string file = crlf({"junk before", "Msg #1 Tobias", "body", " * Origin: Tobias", "between Tobias",
                                 "more junk", "Msg #2", "Marla Quince here", " * Origin: x"});
  const auto pass = runPass(file);
  ASSERT_EQ(pass.shown.size(), 2u);
  EXPECT_EQ(pass.shown[0].lines, (Lines{"Msg #1 Tobias", "body", " * Origin: Tobias"}));
  // The origin line is stored and shown but left out of the count of lines to search: three lines,
  // two searched.
  EXPECT_EQ(pass.shown[0].searchLineCount, 2);
  // A hit is line, column, length: "Msg #1 " takes 7 columns, so the name begins in column 8 and
  // is 6 long.
  EXPECT_EQ(pass.shown[0].hits, (std::vector<Hit>{{1, 8, 6}}));  // not the one on the origin line
  // The start is where the scan for the message began, not where its first line lies, so the
  // skipped junk line still gives position 1.
  EXPECT_EQ(pass.shown[0].start, 1);
  // The scan for the second message starts right after the first one's last line.
  EXPECT_EQ(pass.shown[1].start, at(file, "between"));
  EXPECT_EQ(pass.shown[1].lines, (Lines{"Msg #2", "Marla Quince here", " * Origin: x"}));
  EXPECT_EQ(pass.counters.messagesProcessed, 2);
  // One name from each message; "between Tobias" and the name on the origin line add nothing.
  EXPECT_EQ(pass.counters.namesFound, 2);
}

TEST(Reader, NoEchoOnEndsAUnitWhereTheNextFirstLineBegins) {
  const std::string file =
      crlf({"header", "Re: Msg # later", "body 1", " Msg # not at the start", "Msg #2", "body 2", "Msg #3"});
  const auto pass = runPass(file, allMessages(NoEchoMode::on));
  ASSERT_EQ(pass.shown.size(), 3u);
  // While the reader looks for a first message, the marker may stand anywhere in a line, so "Re:
  // Msg # later" opens the unit. Inside a unit only a marker in column 1 ends it, so the line with
  // a blank before the marker stays body text.
  EXPECT_EQ(pass.shown[0].lines, (Lines{"Re: Msg # later", "body 1", " Msg # not at the start"}));
  EXPECT_EQ(pass.shown[1].lines, (Lines{"Msg #2", "body 2"}));
  EXPECT_EQ(pass.shown[1].start, at(file, "Msg #2"));  // exact, from where the carried line began
  // The final unit, which no first line ends, is shown among all messages.
  EXPECT_EQ(pass.shown[2].lines, (Lines{"Msg #3"}));
  EXPECT_EQ(pass.shown[2].start, at(file, "Msg #3"));
  // runPass returns the settings as the loop left them, so this sees that the mode is still on
  // after the final unit, not finalUnit.
  EXPECT_EQ(pass.settings.noEchoMode, NoEchoMode::on);
}

// The first message always qualifies because it holds a name, so the expected count is 1 or 2
// depending on the second one. With NoEcho on, showing all messages is enough for the final unit;
// with NoEcho off, a message cut short by the end of the file is shown only with a hit, even among
// all messages.
TEST(Reader, FinalUnitShownOnlyWhenItQualifies) {
  struct Case {
    NoEchoMode noEcho;
    DisplayMode display;
    const char* lastBody;
    size_t shown;
  };
  const Case cases[] = {
      {NoEchoMode::on, DisplayMode::all, "plain", 2},           {NoEchoMode::on, DisplayMode::searchWords, "plain", 1},
      {NoEchoMode::on, DisplayMode::searchWords, "Tobias", 2},  {NoEchoMode::off, DisplayMode::all, "plain", 1},
      {NoEchoMode::off, DisplayMode::all, "Tobias", 2},
  };
  for (const Case& c : cases) {
    PassSetup setup;
    setup.settings.noEchoMode = c.noEcho;
    setup.settings.displayMode = c.display;
    // NoEcho off: the second message has no last line, so it runs to the end.
    const auto pass = runPass(crlf({"Msg #1 Tobias", " * Origin: a", "Msg #2", c.lastBody}), setup);
    EXPECT_EQ(pass.shown.size(), c.shown) << int(c.noEcho) << " " << int(c.display) << " " << c.lastBody;
    // Showing and counting are separate: the final unit is counted in the cases that do not show
    // it as well.
    EXPECT_EQ(pass.counters.messagesProcessed, 2);
  }
}

TEST(Reader, AMessageOf500LinesGivesThreeUnits) {
  Lines message = {"Msg #1"};
  for (int i = 2; i < 500; ++i) message.push_back("line " + std::to_string(i));
  message.push_back(" * Origin: end");
  const std::string file = crlf(message);
  const auto pass = runPass(file, allMessages());
  ASSERT_EQ(pass.shown.size(), 3u);

  Lines first(message.begin(), message.begin() + 238);
  first.insert(first.end(), {"", std::string(kContinuedInNotice)});
  Lines second = {std::string(kContinuedFromNotice), ""};
  second.insert(second.end(), message.begin() + 238, message.begin() + 474);
  second.insert(second.end(), {"", std::string(kContinuedInNotice)});
  Lines third = {std::string(kContinuedFromNotice), ""};
  third.insert(third.end(), message.begin() + 474, message.end());

  EXPECT_EQ(pass.shown[0].lines, first);
  EXPECT_EQ(pass.shown[1].lines, second);
  EXPECT_EQ(pass.shown[2].lines, third);
  EXPECT_EQ(pass.shown[0].searchLineCount, 238);
  // Two heading lines plus 26 lines of text make 28, less the origin line, which is not searched.
  EXPECT_EQ(pass.shown[2].searchLineCount, 27);
  EXPECT_EQ(pass.shown[1].start, -at(file, "line 239\r"));
  EXPECT_EQ(pass.shown[2].start, -at(file, "line 475\r"));
  EXPECT_EQ(pass.reader.overflowCount, 2);
}

// One raw line, given without its CR LF, and the lines it must become in the buffer between the
// first line and the origin line.
struct RepairCase {
  const char* name;
  std::string line;
  Lines stored;
};

TEST(Reader, LineRepairAndWrapping) {
  const std::string a80(80, 'a'), b40(40, 'b');
  const std::string words = "one two three four five six seven eight nine ten eleven twelve thirteen fourteen "
                            "fifteen sixteen seventeen eighteen nineteen twenty twentyone twentytwo twentythree "
                            "twentyfour twentyfive twentysix abcd";  // 200 characters
  // Wrapping cuts after the last blank within the first 80 columns, or at column 80 when there is
  // none. In the case with blanks, "fourteen" ends exactly in column 80, but its blank is in
  // column 81, so the cut falls after "thirteen ", at column 72. A line of exactly 80 is left
  // whole, yet a remainder of exactly 80 is cut once more and leaves an empty line behind. A
  // leading TAB becomes five blanks; one further in stays.
  const RepairCase cases[] = {
      {"exactly 80", a80, {a80}},
      {"200 without blanks", a80 + a80 + b40, {a80, a80, b40}},
      {"200 with blanks", words,
       {"one two three four five six seven eight nine ten eleven twelve thirteen ",
        "fourteen fifteen sixteen seventeen eighteen nineteen twenty twentyone twentytwo ",
        "twentythree twentyfour twentyfive twentysix abcd"}},
      {"a remainder of exactly 80 is cut again", a80 + a80, {a80, a80, ""}},
      {"a blank in column 2", "x " + a80, {"x ", a80, ""}},
      {"leading TAB", "\tindented\tinside", {"     indented\tinside"}},
      {"leading LF", "\ntext", {"", "text"}},
      {"leading LF LF CR", "\n\n\rtext", {"", "", "", "text"}},
      {"TAB after LF", "\n\tx", {"", "     x"}},
      {"LF inside stays", "a\nb", {"a\nb"}},
  };
  for (const RepairCase& c : cases) {
    const auto pass = runPass(crlf({"Msg #1", c.line, " * Origin: o"}), allMessages());
    ASSERT_EQ(pass.shown.size(), 1u) << c.name;
    Lines expected = {"Msg #1"};
    expected.insert(expected.end(), c.stored.begin(), c.stored.end());
    expected.push_back(" * Origin: o");
    EXPECT_EQ(pass.shown[0].lines, expected) << c.name;

    // With the check off nothing is repaired either: leading TABs and LFs stay in the one stored
    // line, as do lines longer than 80.
    PassSetup off = allMessages();
    off.settings.lineWrapCheck = false;
    EXPECT_EQ(runPass(crlf({"Msg #1", c.line, " * Origin: o"}), off).shown[0].lines,
              (Lines{"Msg #1", c.line, " * Origin: o"}))
        << c.name << ", line wrap check off";
  }
}

TEST(Reader, LeadingCrAndCrLfInsideALine) {
  // A CR that follows a LF stays in the line, so a line can begin with LF CR or CR LF.
  const auto pass = runPass("Msg #1\r\n\n\rx\r\n\r\n\n\r\ny\r\n * Origin: o\r\n", allMessages());
  ASSERT_EQ(pass.shown.size(), 1u);
  // At the start of a line a CR LF pair gives one empty line, while LF followed by CR gives two.
  // So "\n\rx" becomes two empty lines and "x", and "\r\n\n\r\ny" becomes three and "y".
  EXPECT_EQ(pass.shown[0].lines, (Lines{"Msg #1", "", "", "x", "", "", "", "y", " * Origin: o"}));
}

TEST(Reader, TheFirstLineLosesLeadingLfAndCrButIsNotWrapped) {
  // 107 characters, well over the 80 at which a body line would be cut.
  const std::string longFirst = "Msg #1 " + std::string(100, 'h');
  const auto pass = runPass("junk\r\n\n\r" + crlf({longFirst, " * Origin: o"}), allMessages());
  ASSERT_EQ(pass.shown.size(), 1u);
  EXPECT_EQ(pass.shown[0].lines, (Lines{longFirst, " * Origin: o"}));
}

TEST(Reader, CtrlZInsideTheFileMarksTheLineBeforeAndReadingGoesOn) {
  const std::string long73(73, 'L');
  // The literal is split after the second \x1A because a hex escape takes in as many hex digits as
  // follow, and the "af" of "after" would become part of it. The last Ctrl-Z stands at the end of
  // the file and must leave no line or mark.
  const auto pass = runPass("Msg #1\r\nshort\x1Arest\r\n" + long73 + "\r\n\x1A" + "after\r\n * Origin: o\r\n\x1A",
                            allMessages());
  ASSERT_EQ(pass.shown.size(), 1u);
  // Ctrl-Z breaks a line in two and marks the first part; the 73-character line, with a Ctrl-Z
  // right after its CR LF, stays as it was.
  EXPECT_EQ(pass.shown[0].lines, (Lines{"Msg #1", "short {EOF}", "rest", long73, "after", " * Origin: o"}));
}

// Records like RecordingHooks and truncates the download file once the first message
// is shown, as another program might while the pass runs.
class TruncatingHooks : public testing::RecordingHooks {
 public:
  // The size is the length in bytes the file is cut to; the path must be the host path of the very
  // file the loop has open.
  TruncatingHooks(MessageBuffer& b, const Reader& r, std::string path, off_t size)
      : RecordingHooks(b, r), path_(std::move(path)), size_(size) {}
  void showMessage() override {
    RecordingHooks::showMessage();
    // The base class has already recorded the unit, so the size is 1 during the first call only
    // and the file is cut once.
    if (shown.size() == 1) {
      EXPECT_EQ(::truncate(path_.c_str(), size_), 0);
    }
  }

 private:
  std::string path_;
  off_t size_;
};

TEST(Reader, AFileTruncatedDuringThePassEndsWhereItNowEndsWithoutEofMarks) {
  Lines lines;
  for (int m = 1; m <= 40; ++m)
    for (const std::string& l : Lines{"Msg #" + std::to_string(m), "Tobias wrote", "body", " * Origin: o"})
      lines.push_back(l);
  const std::string bytes = crlf(lines);
  // Cut inside message 11, before its origin line.
  const std::string cutBefore = "Msg #11\r\nTobias wrote\r\nbody\r\n";
  // The cut lies just past the CR LF of "body" in message 11: 421 bytes for the ten messages
  // before it and 29 of its own, 450 in all.
  const off_t cut = off_t(bytes.find(cutBefore) + cutBefore.size());
  testing::ListingDir dir;
  dir.write("PASS.MSG", bytes);
  TextFile file(256);
  file.openHost(dir.host("PASS.MSG"));
  PassSetup setup = allMessages();
  // LoopParts keeps a reference to the setup, so the setup must outlive it. The hooks must be
  // given this loop's buffer and reader, since they record from what the loop fills.
  testing::LoopParts loop(setup);
  TruncatingHooks hooks(*loop.buffer, loop.reader, dir.host("PASS.MSG"), cut);
  ReadingContext ctx = loop.context(file, hooks);
  EXPECT_EQ(readingLoop(ctx), ReadingEnd::endOfFile);
  // Ten whole messages, and the eleventh without its origin line; it still counts as a shown unit
  // because it holds a name.
  ASSERT_EQ(hooks.shown.size(), 11u);
  EXPECT_EQ(hooks.shown[10].lines, (Lines{"Msg #11", "Tobias wrote", "body"}));
  EXPECT_EQ(loop.counters.messagesProcessed, 11);
}

TEST(Reader, AnLfCaptureWithAStrayCrKeepsItsMessagesAndHits) {
  std::string file;
  for (int m = 1; m <= 30; ++m) file += "Msg #" + std::to_string(m) + "\nfrom Tobias\nbody\n * Origin: o\n";
  // The three insertions make "odd\rbody" and "\rlead" in message 1 and "\rMsg #2" after it. Each
  // find takes the first match, so "Msg #2" is not mistaken for "Msg #20".
  file.insert(file.find("body"), "odd\r");  // one CR, in the first message
  // CRs that begin lines are theirs too: none splits its line, nor is cut off a first line.
  file.insert(file.find(" * Origin"), "\rlead\n");
  file.insert(file.find("Msg #2"), 1, '\r');
  const auto pass = runPass(file);
  ASSERT_EQ(pass.shown.size(), 30u);
  EXPECT_EQ(pass.shown[0].lines, (Lines{"Msg #1", "from Tobias", "odd\rbody", "\rlead", " * Origin: o"}));
  // In a CR LF file the first line would lose this CR; here LF ends the lines, and the CR counts
  // as text.
  EXPECT_EQ(pass.shown[1].lines[0], "\rMsg #2");
  EXPECT_EQ(pass.shown[29].hits, (std::vector<Hit>{{2, 6, 6}}));
  EXPECT_EQ(pass.counters.namesFound, 30);
}

TEST(Reader, CtrlZAsTheLastByteEndsTheFile) {
  const auto pass = runPass("Msg #1\r\nbody\x1A", allMessages(NoEchoMode::on));
  ASSERT_EQ(pass.shown.size(), 1u);
  // The unended line "body" is kept, and a Ctrl-Z with nothing after it adds no {EOF} mark.
  EXPECT_EQ(pass.shown[0].lines, (Lines{"Msg #1", "body"}));
}

TEST(Reader, ASplitAtLine238OverflowsAndTheRestIsReadAgain) {
  Lines message = {"Msg #1"};
  for (int i = 2; i < 238; ++i) message.push_back(std::string("l").append(std::to_string(i)));
  message.push_back("\n\nsplit");  // line 238 would be empty, 239 empty, 240 "split"
  message.push_back(" * Origin: o");
  const std::string file = crlf(message);
  const auto pass = runPass(file, allMessages());
  ASSERT_EQ(pass.shown.size(), 2u);
  EXPECT_EQ(pass.shown[0].lines.size(), 240u);
  EXPECT_EQ(pass.shown[0].lines[237], "");
  EXPECT_EQ(pass.shown[0].lines[239], kContinuedInNotice);
  EXPECT_EQ(pass.shown[1].lines, (Lines{std::string(kContinuedFromNotice), "", "", "split", " * Origin: o"}));
  EXPECT_EQ(pass.shown[1].start, -(at(file, "\n\nsplit") + 1));
}

TEST(Reader, AWrapThatReachesLine239ContinuesWithTheRestOfTheLine) {
  Lines message = {"Msg #1"};
  for (int i = 2; i < 237; ++i) message.push_back(std::string("l").append(std::to_string(i)));
  const std::string longLine = std::string(80, 'a') + std::string(80, 'b') + std::string(80, 'c') + "dd";
  message.push_back(longLine);  // line 237: a, 238: b, then the rest goes on
  message.push_back(" * Origin: o");
  const std::string file = crlf(message);
  const auto pass = runPass(file, allMessages());
  ASSERT_EQ(pass.shown.size(), 2u);
  EXPECT_EQ(pass.shown[0].lines[236], std::string(80, 'a'));
  EXPECT_EQ(pass.shown[0].lines[237], std::string(80, 'b'));
  EXPECT_EQ(pass.shown[1].lines,
            (Lines{std::string(kContinuedFromNotice), "", std::string(80, 'c'), "dd", " * Origin: o"}));
  // The 160 characters already stored are not read again; the start points into the middle of the
  // physical line, at its first "c".
  EXPECT_EQ(pass.shown[1].start, -at(file, "cccc"));
}

TEST(Reader, ContinuationsBeginExactlyWhereTheRestOfARepairedLineIs) {
  struct Case {
    const char* name;
    int fillers;        // lines after line 1 before the long one
    std::string line;   // the long one
    std::string rest;   // where the continuation begins reading
    Lines continued;    // its text lines
  };
  const std::string a(100, 'a'), b(100, 'b'), c(100, 'c');
  const Case cases[] = {
      // TAB at the very start: its blanks are inserted, the rest lies 4 further on.
      {"TAB first", 235, "\t" + a + b + c, a.substr(80) + b + c,
       {a.substr(80) + b.substr(0, 60), b.substr(60) + c.substr(0, 40), c.substr(40)}},
      // TAB after four LF: its blanks are written over them.
      {"TAB after LF", 232, "\n\n\n\n\t" + a + a, a + a, {a.substr(0, 80), a.substr(80) + a.substr(0, 60), a.substr(60)}},
  };
  for (const Case& k : cases) {
    Lines message = {"Msg #1"};
    for (int i = 0; i < k.fillers; ++i) message.push_back(std::string("f").append(std::to_string(i)));
    message.push_back(k.line);
    message.push_back(" * Origin: o");
    const std::string file = testing::crlf(message);
    const auto pass = runPass(file, allMessages());
    ASSERT_EQ(pass.shown.size(), 2u) << k.name;
    // The stored text is longer than the file's by the blanks put in for the TAB, so a start
    // counted from stored characters alone would miss this place.
    EXPECT_EQ(pass.shown[1].start, -at(file, k.rest + "\r")) << k.name;
    Lines expected = {std::string(kContinuedFromNotice), ""};
    expected.insert(expected.end(), k.continued.begin(), k.continued.end());
    expected.push_back(" * Origin: o");
    EXPECT_EQ(pass.shown[1].lines, expected) << k.name;
  }
}

TEST(Reader, AContinuationAfterAWrappedLineWithNulBytesRepeatsNothing) {
  // Line 237 takes 80 "x", line 238 the other 80, and nothing of the line is left for
  // the continuation: with or without a NUL after every "x", it begins at the line end.
  for (const std::string& unit : {std::string("x"), std::string("x\0", 2)}) {
    Lines message = {"Msg #1"};
    for (int i = 0; i < 235; ++i) message.push_back(std::string("f").append(std::to_string(i)));
    std::string longLine;
    for (int i = 0; i < 160; ++i) longLine += unit;
    message.push_back(longLine);
    message.push_back(" * Origin: o");
    const std::string file = crlf(message);
    const auto pass = runPass(file, allMessages());
    const std::string what = unit.size() == 1 ? "without NUL" : "with NUL";
    ASSERT_EQ(pass.shown.size(), 2u) << what;
    EXPECT_EQ(pass.shown[0].lines[236], std::string(80, 'x')) << what;
    EXPECT_EQ(pass.shown[0].lines[237], std::string(80, 'x')) << what;
    // The third line is the empty remainder left when a rest of exactly 80 is cut again.
    EXPECT_EQ(pass.shown[1].lines, (Lines{std::string(kContinuedFromNotice), "", "", " * Origin: o"})) << what;
    // Past the last "x" and before the next line: the continuation reads no text again.
    const int64_t lineStart = at(file, longLine + "\r"), lastX = lineStart + int64_t(longLine.size() - unit.size());
    // A range, because a NUL after the last "x" may or may not have been passed. Without NULs the
    // bounds are 159 and 160 past the line start, which leaves only the CR; with them the trailing
    // NUL is allowed too.
    EXPECT_GT(-pass.shown[1].start, lastX) << what;
    EXPECT_LE(-pass.shown[1].start, lineStart + int64_t(longLine.size())) << what;
  }
}

TEST(Reader, ACarriedLineFromAWrappedLineStartsWhereItsTextIs) {
  // The marker begins at column 78, after the last blank the first 80 columns hold.
  const std::string file = testing::crlf({"Msg #1", std::string(76, 'x') + " Msg #2 tail", "body", "Msg #3"});
  const auto pass = runPass(file, allMessages(NoEchoMode::on));
  ASSERT_EQ(pass.shown.size(), 3u);
  EXPECT_EQ(pass.shown[0].lines, (Lines{"Msg #1", std::string(76, 'x') + " "}));
  EXPECT_EQ(pass.shown[1].lines, (Lines{"Msg #2 tail", "body"}));
  // Eight bytes of the first line and 77 before the marker put it at position 86, inside a
  // physical line whose beginning belongs to the unit before.
  EXPECT_EQ(pass.shown[1].start, at(file, "Msg #2"));
}

// A piece of a wrapped line that begins with the end marker ends the unit where it
// always did, and the text after it is kept: with NoEcho on the whole rest of the line
// opens the next unit, as a first line found by scanning does; with NoEcho off it is
// the unit's last line. Among all messages and among those with names alike, and for
// a line longer than a unit keeps of a line as read.
TEST(Reader, AWrappedPieceThatBeginsWithTheEndMarkerKeepsTheRestOfItsLine) {
  const std::string header =
      "Msg #2 From: Someone Important To: Another Person Subject: a rather long subject line that goes past "
      "eighty columns TAIL-TEXT-HERE";
  const std::string cutTwice = "Msg #2 " + std::string(76, 'w') + " cut twice";
  std::string longWords;
  while (longWords.size() < 30000) longWords += " word" + std::to_string(longWords.size() % 89);
  const std::string origin = " * Origin: A Board Of Some Length, Somewhere In A Town Far Away (1:234/567.8) TAIL";
  struct Case {
    const char* name;
    NoEchoMode noEcho;
    std::string before;  // what the line holds ahead of the marker
    std::string marked;  // from the marker on: the piece the unit ends at, and the rest
  };
  const std::vector<Case> cases = {
      {"a long first line", NoEchoMode::on, "", header},
      {"a marker in the second piece", NoEchoMode::on, std::string(76, 'x') + " ", cutTwice},
      {"a long first line kept only in part", NoEchoMode::on, "", "Msg #2" + longWords},
      {"a long last line", NoEchoMode::off, "", origin},
      {"a long last line kept only in part", NoEchoMode::off, "", " * Origin:" + longWords},
  };
  for (const Case& c : cases) {
    for (const DisplayMode display : {DisplayMode::all, DisplayMode::searchWords}) {
      PassSetup setup = allMessages(c.noEcho);
      setup.settings.displayMode = display;
      const bool noEcho = c.noEcho == NoEchoMode::on;
      const std::string file = crlf({"Msg #1", "Tobias", c.before + c.marked, noEcho ? "Tobias" : "Msg #2",
                                     noEcho ? "Msg #3" : "Tobias", " * Origin: o"});
      const auto pass = runPass(file, setup);
      const std::string what = std::string(c.name) + (display == DisplayMode::all ? ", all" : ", names");
      ASSERT_GE(pass.shown.size(), 2u) << what;
      const Lines& first = pass.shown[0].lines;
      if (noEcho) {
        EXPECT_TRUE(first == (c.before.empty() ? Lines{"Msg #1", "Tobias"} : Lines{"Msg #1", "Tobias", c.before}))
            << what;
        EXPECT_TRUE(pass.shown[1].lines == (Lines{c.marked, "Tobias"})) << what;
        EXPECT_EQ(pass.shown[1].start, at(file, c.marked)) << what;
      } else {
        EXPECT_TRUE(first == (Lines{"Msg #1", "Tobias", c.marked})) << what;
        EXPECT_EQ(pass.shown[0].searchLineCount, 2) << what;
        EXPECT_EQ(pass.shown[1].lines, (Lines{"Msg #2", "Tobias", " * Origin: o"})) << what;
      }
    }
  }
}

TEST(Reader, ALineWithoutAnyCrIsReadAUnitAtATime) {
  // 200 000 characters of words: with wrapping on, the units hold the whole text in
  // order, each piece of 80 characters or less.
  std::string text;
  for (int i = 0; text.size() < 200000; ++i) text += "word" + std::to_string(i % 97) + " ";
  const auto pass = runPass("Msg #1\r\n" + text, allMessages(NoEchoMode::on));
  std::string joined;
  for (size_t u = 0; u < pass.shown.size(); ++u) {
    const Lines& lines = pass.shown[u].lines;
    // Leaves out what is not text: "Msg #1" in the first unit, the notice and empty line that open
    // the others, and the empty line and notice that close each unit but the last.
    const size_t from = u == 0 ? 1 : 2, to = u + 1 < pass.shown.size() ? lines.size() - 2 : lines.size();
    for (size_t i = from; i < to; ++i) {
      ASSERT_LE(lines[i].size(), 80u);
      joined += lines[i];
    }
  }
  EXPECT_EQ(joined, text);
  EXPECT_EQ(pass.reader.overflowCount, int64_t(pass.shown.size()) - 1);
  // A unit holds at most 238 lines of 80, or 19040 characters, so 200000 need at least 11 units.
  EXPECT_GT(pass.shown.size(), 10u);
}

// A download file open for a reading loop with hooks of the test's own, all messages
// shown.
struct OwnLoop {
  explicit OwnLoop(const std::string& bytes) {
    dir.write("R.MSG", bytes);
    file.openHost(dir.host("R.MSG"));
  }
  testing::ListingDir dir;
  TextFile file;
  PassSetup setup = allMessages();
  testing::LoopParts loop{setup};
};

TEST(Reader, AReReadDuringTheScanDoesNotLoseTheMessage) {
  // The key comes while junk is skipped; the message at the new position is read whole.
  const std::string file = crlf({"junk", "junk", "Msg #1", "body", " * Origin: o"});
  OwnLoop own(file);
  TextFile& f = own.file;
  testing::LoopParts& loop = own.loop;
  struct ReReadHooks : testing::RecordingHooks {
    using RecordingHooks::RecordingHooks;
    TextFile* file = nullptr;
    PassRequest poll() override {
      if (++polls != 1) return PassRequest::stay;
      file->seek(1 + 6);  // back to the second junk line, as a re-read does
      return PassRequest::reread;
    }
  } hooks(*loop.buffer, loop.reader);
  hooks.file = &f;
  ReadingContext ctx = loop.context(f, hooks);
  readingLoop(ctx);
  ASSERT_EQ(hooks.shown.size(), 1u);
  EXPECT_EQ(hooks.shown[0].lines, (Lines{"Msg #1", "body", " * Origin: o"}));
  EXPECT_EQ(loop.counters.messagesProcessed, 1);
}

// Until the file's first first line is found no message has begun (what B looks at);
// from then on a unit's start stands from where its first line is looked for.
TEST(Reader, NoMessageHasBegunWhileTheFirstFirstLineIsLookedFor) {
  const std::string file = crlf({"junk", "junk", "Msg #1", "body", " * Origin: o", "junk", "Msg #2", " * Origin: o"});
  OwnLoop own(file);
  TextFile& f = own.file;
  testing::LoopParts& loop = own.loop;
  struct StartHooks : testing::RecordingHooks {
    using RecordingHooks::RecordingHooks;
    const Reader* reader = nullptr;
    std::vector<int64_t> starts;  // at each poll
    PassRequest poll() override {
      starts.push_back(reader->messageStart);
      return PassRequest::stay;
    }
  } hooks(*loop.buffer, loop.reader);
  hooks.reader = &loop.reader;
  ReadingContext ctx = loop.context(f, hooks);
  readingLoop(ctx);
  ASSERT_EQ(hooks.shown.size(), 2u);
  EXPECT_EQ(hooks.shown[0].start, 1);
  EXPECT_EQ(hooks.shown[1].start, at(file, "junk\r\nMsg #2"));
  ASSERT_GT(hooks.starts.size(), 3u);
  EXPECT_EQ(hooks.starts[0], 0);  // the two junk lines and the first line
  EXPECT_EQ(hooks.starts[1], 0);
  EXPECT_EQ(hooks.starts[2], 0);
  for (size_t i = 3; i < hooks.starts.size(); ++i) EXPECT_NE(hooks.starts[i], 0) << i;
}

TEST(Reader, OnlyUnitsWithNamesAreShownButAllAreCounted) {
  const auto pass = runPass(crlf({"Msg #1", "nobody", " * Origin: o", "Msg #2", "Tobias and Tobias", " * Origin: o",
                                  "Msg #3", "nobody", " * Origin: o"}));
  ASSERT_EQ(pass.shown.size(), 1u);
  EXPECT_EQ(pass.shown[0].lines[0], "Msg #2");
  EXPECT_EQ(pass.counters.messagesProcessed, 3);
  // Counts hits, not messages: both names stand in the one message shown.
  EXPECT_EQ(pass.counters.namesFound, 2);
}

TEST(Reader, AFileWithoutAFirstLineProcessesNothing) {
  const auto pass = runPass(crlf({"a", "b"}), allMessages(NoEchoMode::on));
  EXPECT_TRUE(pass.shown.empty());
  EXPECT_EQ(pass.counters.messagesProcessed, 0);
  // Showing all messages does not turn junk into a unit: the scan reaches the end with nothing
  // counted.
  EXPECT_TRUE(pass.reader.atEnd);
}

TEST(Reader, SetEndMarkerFollowsTheNoEchoMode) {
  const Profile p{"MSG", "first", "", "last"};
  Reader r;
  Settings s;
  // finalUnit counts as NoEcho on: a unit ends at the next first line, so the first-line marker is
  // the end marker. With the mode off it is the last-line marker, and the length follows it.
  s.noEchoMode = NoEchoMode::finalUnit;
  setEndMarker(r, s, p);
  EXPECT_EQ(r.endMarker, "first");
  s.noEchoMode = NoEchoMode::off;
  setEndMarker(r, s, p);
  EXPECT_EQ(r.endMarker, "last");
  EXPECT_EQ(endMarkerLength(r), 4);
}

}  // namespace
}  // namespace ms
