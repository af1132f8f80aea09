/*
 * Tests the reading of a configuration file into its tables: the message profiles, the extension
 * list joined from them, the add-to files and the search names. Most tests write small files into
 * a scratch directory, run readConfiguration and compare the tables. Others end the file early,
 * leave it missing or pass an ErrorRoute, to pin down when an error is thrown, when the handler is
 * asked and how much is filled in by then. The last two read the bundled example and check which
 * profile an extension selects.
 */
#include "config/configuration.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/scratch_dir.h"

namespace ms {
namespace {

// A new fixture, and so a new ScratchDir, is made for each test. Within one test a second withFile
// under the same name has to replace the first, as the loops over cases write MAILSIFT.DAT again
// and again.
class ConfigurationFile : public ::testing::Test {
 protected:
  // Writes `bytes` as the configuration file and returns a configuration naming it.
  Configuration withFile(const std::string& bytes, const std::string& name = "MAILSIFT.DAT") {
    Configuration config;
    config.configFileName = dir_.write(name, bytes);
    return config;
  }

  testing::ScratchDir dir_{"config"};
};

// "a\r\nb\r\n" from {"a", "b"}: the files of the cases are written line by line.
std::string crlf(const std::vector<std::string>& lines) {
  std::string out;
  for (const std::string& line : lines) out += line + "\r\n";
  return out;
}

// The four lines of a profile in file order: extensions, first-line marker, reserved line,
// last-line marker. The line counts expected of files that end early depend on there being four.
const std::vector<std::string> kProfileMsg = {"MSG TXT", "Msg #", "reserved", " * Origin:"};

std::vector<std::string> concat(std::vector<std::vector<std::string>> parts) {
  std::vector<std::string> out;
  for (auto& part : parts) out.insert(out.end(), part.begin(), part.end());
  return out;
}

// Entries 1 to 20 of the add-to table: `given`, then F<k>.SFT up to entry 10 from
// `firstDefault` on (0: none), then empty.
std::vector<std::string> addToEntries(std::vector<std::string> given, int firstDefault) {
  std::vector<std::string> out = given;
  // firstDefault has to be given.size() + 1 for the numbers to match the entries: three given
  // names and 4 put F4.SFT to F10.SFT in entries 4 to 10, and the resize below adds the empty
  // entries 11 to 20.
  if (firstDefault > 0)
    for (int k = firstDefault; k <= 10; ++k) out.push_back(std::string("F").append(std::to_string(k)).append(".SFT"));
  out.resize(20);
  return out;
}

// Leaves out entry 0, which holds the printer and not a name from the file, so index 0 of the
// result is entry 1 of the table.
std::vector<std::string> addToOf(const Configuration& c) {
  return std::vector<std::string>(c.addToTable.begin() + 1, c.addToTable.end());
}

// The error number a read without a handler raises; 0 when it reads.
int errorOfReading(Configuration& config) {
  // Only a DosError is turned into a number; another exception goes on to GoogleTest and fails the
  // test.
  try {
    readConfiguration(config);
  } catch (const DosError& e) {
    return e.number;
  }
  return 0;
}

struct Case {
  const char* what;
  std::vector<std::string> lines;
  int profilesRead;
  // The first line of each profile read, with a blank before it, in file order: "MSG TXT" and
  // "CAP" give " MSG TXT CAP".
  std::string extensionList;
  std::vector<std::string> addTo;  // entries 1 to 20
  std::vector<std::string> names;
};

std::vector<std::string> twentyOneNames() {
  std::vector<std::string> names;
  for (int i = 1; i <= 21; ++i) names.push_back("ADD" + std::to_string(i) + ".TXT");
  return names;
}

std::vector<std::string> firstTwenty(std::vector<std::string> v) {
  v.resize(20);
  return v;
}

const std::vector<Case>& cases() {
  // Built on the first call, when kProfileMsg is already set up, and kept until the program ends,
  // so that the returned reference stays valid.
  static const std::vector<Case> table = {
      {"one profile, then the name marker at once, then one name",
       concat({kProfileMsg, {"~~", "Ann Ward"}}), 1, " MSG TXT", addToEntries({}, 1), {"Ann Ward"}},
      {"an add-to list of three names; one without a point gets .SFT, two points stay",
       concat({kProfileMsg, {"^", "DEBATE.TXT", "friends", "a.b.c", "~~", "Ann Ward"}}), 1, " MSG TXT",
       addToEntries({"DEBATE.TXT", "friends.SFT", "a.b.c"}, 4), {"Ann Ward"}},
      {"printer names stay as written, in any case, with or without the colon",
       concat({kProfileMsg, {"^", "LPT1:", "PRN", "lpt1", "Prn:", "LPT2", "~~", "Ann Ward"}}), 1, " MSG TXT",
       addToEntries({"LPT1:", "PRN", "lpt1", "Prn:", "LPT2.SFT"}, 6), {"Ann Ward"}},
      {"an empty line in the add-to list becomes .SFT",
       concat({kProfileMsg, {"^", "", "~~", "Ann Ward"}}), 1, " MSG TXT", addToEntries({".SFT"}, 2),
       {"Ann Ward"}},
      {"the add-to marker right before the name marker leaves all defaults",
       concat({kProfileMsg, {"^", "~~", "Ann Ward"}}), 1, " MSG TXT", addToEntries({}, 1), {"Ann Ward"}},
      {"ten add-to names: no defaults, entries 11 to 20 empty",
       concat({kProfileMsg, {"^", "A1", "A2", "A3", "A4", "A5", "A6", "A7", "A8", "A9", "A10", "~~", "Ann"}}),
       1, " MSG TXT",
       addToEntries({"A1.SFT", "A2.SFT", "A3.SFT", "A4.SFT", "A5.SFT", "A6.SFT", "A7.SFT", "A8.SFT", "A9.SFT",
                     "A10.SFT"},
                    0),
       {"Ann"}},
      {"a 21st add-to name is skipped up to the name marker",
       concat({kProfileMsg, {"^"}, twentyOneNames(), {"~~", "Ann"}}), 1, " MSG TXT",
       firstTwenty(twentyOneNames()), {"Ann"}},
      {"names lose trailing blanks, keep leading ones; blank lines inside stay, at the end go",
       concat({kProfileMsg, {"~~", "Ann Ward   ", "   ", "  Bo Lind", "", "  ", ""}}), 1, " MSG TXT",
       addToEntries({}, 1), {"Ann Ward", "", "  Bo Lind"}},
      {"a name list of blank lines only leaves no names",
       concat({kProfileMsg, {"~~", "  ", ""}}), 1, " MSG TXT", addToEntries({}, 1), {}},
      {"free text between the table and the add-to list is skipped",
       concat({kProfileMsg, {"These lines", "say what the", "file is for.", "^", "LOG.TXT", "~~", "Ann"}}), 1,
       " MSG TXT", addToEntries({"LOG.TXT"}, 2), {"Ann"}},
      {"two profiles joined by ~ give the extension list",
       concat({kProfileMsg, {"~", "CAP", "From:", "", "---", "~~", "Ann"}}), 2, " MSG TXT CAP",
       addToEntries({}, 1), {"Ann"}},
      {"a sixth profile after ~ is skipped with the free text",
       concat({kProfileMsg, {"~"}, kProfileMsg, {"~"}, kProfileMsg, {"~"}, kProfileMsg, {"~"}, kProfileMsg,
               {"~", "ZIP", "six", "six", "six", "~~", "Ann"}}),
       5, " MSG TXT MSG TXT MSG TXT MSG TXT MSG TXT", addToEntries({}, 1), {"Ann"}},
      {"a separator with a blank after it ends the table and is skipped as free text",
       concat({kProfileMsg, {"~ ", "CAP", "From:", "", "---", "^", "X.LOG", "~~", "Ann"}}), 1, " MSG TXT",
       addToEntries({"X.LOG"}, 2), {"Ann"}},
      {"a separator with a blank before it ends the table too",
       concat({kProfileMsg, {" ~", "CAP", "From:", "", "---", "~~", "Ann"}}), 1, " MSG TXT", addToEntries({}, 1),
       {"Ann"}},
  };
  return table;
}

TEST_F(ConfigurationFile, ReadsEachCaseIntoItsTables) {
  for (const Case& c : cases()) {
    SCOPED_TRACE(c.what);
    Configuration config = withFile(crlf(c.lines));
    readConfiguration(config);
    EXPECT_EQ(config.profilesRead, c.profilesRead);
    EXPECT_EQ(config.extensionList, c.extensionList);
    EXPECT_EQ(config.addToTable[0], "LPT1:");
    EXPECT_EQ(addToOf(config), c.addTo);
    EXPECT_EQ(config.nameList, c.names);
    EXPECT_EQ(configNameCount(config), static_cast<int>(c.names.size()));
  }
}

TEST_F(ConfigurationFile, KeepsTheFourProfileLinesAsWrittenAndLeavesTheRestEmpty) {
  // The blanks at the end of "MSG TXT " and at the start of " Msg #" have to survive, unlike
  // trailing blanks in the name list. The empty third line still takes its place, or the last-line
  // marker would land in the reserved line.
  Configuration config = withFile(crlf({"MSG TXT ", " Msg #", "", " * Origin:", "~", "CAP", "From:", "x", "---",
                                        "~~", "Ann"}));
  readConfiguration(config);
  EXPECT_EQ(config.profiles[0].extensions, "MSG TXT ");
  EXPECT_EQ(config.profiles[0].firstLineMarker, " Msg #");
  EXPECT_EQ(config.profiles[0].reservedLine, "");
  EXPECT_EQ(config.profiles[0].lastLineMarker, " * Origin:");
  EXPECT_EQ(config.profiles[1].extensions, "CAP");
  EXPECT_EQ(config.profiles[1].reservedLine, "x");
  EXPECT_EQ(config.profiles[1].lastLineMarker, "---");
  for (int p = 2; p < kProfileCount; ++p) {
    EXPECT_EQ(config.profiles[p].extensions, "");
    EXPECT_EQ(config.profiles[p].firstLineMarker, "");
    EXPECT_EQ(config.profiles[p].lastLineMarker, "");
  }
}

TEST_F(ConfigurationFile, LastNameWithoutLineEndAndNulBytesAreRead) {
  // The length is given because a plain literal would end at the NUL: 3 letters, the NUL and 5
  // more characters make 9. The NUL is dropped, leaving the 8 characters of "Ann Ward".
  Configuration config = withFile(crlf(concat({kProfileMsg, {"~~"}})) + std::string("Ann\0 Ward", 9));
  readConfiguration(config);
  EXPECT_EQ(config.nameList, std::vector<std::string>{"Ann Ward"});
}

TEST_F(ConfigurationFile, FileEndingBeforeItsFormatIsCompleteIsReadPastTheEndAndSaysWhere) {
  struct Short {
    const char* what;
    std::string bytes;
    // Lines read before the end, an unfinished last one included: four profile lines and a "~~"
    // without its line end make 5. A Ctrl-Z ends the file, so the "~~" after it is not counted and
    // the figure stays 4.
    int linesRead;
    std::string_view part;
  };
  const std::string_view formats = "the message formats", names = "the search names after \"~~\"";
  const std::vector<Short> shorts = {
      {"empty file", "", 0, formats},
      {"inside a profile", crlf({"MSG", "Msg #"}), 2, formats},
      {"after a profile", crlf(kProfileMsg), 4, formats},
      {"in the free text", crlf(concat({kProfileMsg, {"notes"}})), 5, "the lines up to \"^\" or \"~~\""},
      {"inside the add-to list", crlf(concat({kProfileMsg, {"^", "A.TXT"}})), 6, "the add-to files after \"^\""},
      {"right after the name marker", crlf(concat({kProfileMsg, {"~~"}})), 5, names},
      {"name marker without its line end", crlf(kProfileMsg) + "~~", 5, names},
      {"a Ctrl-Z before the name marker", crlf(kProfileMsg) + "\x1a~~\r\nAnn\r\n", 4, formats},
  };
  for (const Short& s : shorts) {
    SCOPED_TRACE(s.what);
    Configuration config = withFile(s.bytes);
    EXPECT_EQ(errorOfReading(config), err::readPastEnd);
    // linesRead and partBeingRead stay in the configuration after the throw, so a caller can say
    // where the file broke off.
    EXPECT_EQ(config.linesRead, s.linesRead);
    EXPECT_EQ(config.partBeingRead, s.part);
  }
}

TEST_F(ConfigurationFile, MissingFileIsNotFoundWithoutAHandler) {
  Configuration config;
  config.configFileName = dir_ / "MAILSIFT.DAT";
  EXPECT_EQ(errorOfReading(config), err::fileNotFound);
}

TEST_F(ConfigurationFile, OpeningAsksTheHandlerAndReadsTheNameItLeaves) {
  withFile(crlf(concat({kProfileMsg, {"~~", "Ann"}})), "MAILDRAW.DAT");
  Configuration config;
  config.configFileName = dir_ / "MAILSIFT.DAT";
  std::vector<int> asked;
  // The handler holds the configuration being read by reference and changes the name in it; retry
  // then opens that name. The file was written under it beforehand, so asking once is enough.
  ErrorRoute route{[&](const DosError& e) {
    asked.push_back(e.number);
    config.configFileName = dir_ / "MAILDRAW.DAT";
    return Resume::retry;
  }};
  readConfiguration(config, route);
  EXPECT_EQ(asked, std::vector<int>{err::fileNotFound});
  EXPECT_EQ(config.nameList, std::vector<std::string>{"Ann"});
}

TEST_F(ConfigurationFile, AHandlerThatGoesOnAfterTheEndStopsTheReadingWithWhatWasRead) {
  Configuration config = withFile(crlf(concat({kProfileMsg, {"^", "A.TXT"}})));
  int asked = 0;
  ErrorRoute route{[&](const DosError& e) {
    EXPECT_EQ(e.number, err::readPastEnd);
    ++asked;
    return Resume::continueAfter;
  }};
  readConfiguration(config, route);
  // Asked once, though the name marker and the names are still missing: going on must end the
  // reading, not meet the end of the file again for each line it still wants.
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(config.profilesRead, 1);
  EXPECT_EQ(config.addToTable[1], "A.TXT");
  EXPECT_TRUE(config.nameList.empty());
}

TEST_F(ConfigurationFile, UnixLineEndsReadTheSameAsTheirCrLfTwin) {
  // Touches each part of the format: two profiles, free text, the add-to list, and names with
  // trailing blanks and an empty one between.
  std::vector<std::string> lines = concat({kProfileMsg, {"~", "CAP", "From:", "", "---", "free text", "^",
                                                         "DEBATE.TXT", "friends", "~~", "Ann Ward  ", "", "Bo"}});
  std::string lf;
  for (const std::string& line : lines) lf += line + "\n";
  Configuration dos = withFile(crlf(lines), "MAILSIFT.DAT");
  Configuration unix = withFile(lf, "UNIX.DAT");
  readConfiguration(dos);
  readConfiguration(unix);
  EXPECT_EQ(unix.profilesRead, dos.profilesRead);
  for (int p = 0; p < kProfileCount; ++p) {
    EXPECT_EQ(unix.profiles[p].extensions, dos.profiles[p].extensions);
    EXPECT_EQ(unix.profiles[p].firstLineMarker, dos.profiles[p].firstLineMarker);
    EXPECT_EQ(unix.profiles[p].reservedLine, dos.profiles[p].reservedLine);
    EXPECT_EQ(unix.profiles[p].lastLineMarker, dos.profiles[p].lastLineMarker);
  }
  EXPECT_EQ(unix.extensionList, dos.extensionList);
  EXPECT_EQ(unix.addToTable, dos.addToTable);
  EXPECT_EQ(unix.nameList, dos.nameList);
  // The comparisons above would also pass if both files were misread alike, so some values are
  // checked against literals.
  EXPECT_EQ(dos.nameList, (std::vector<std::string>{"Ann Ward", "", "Bo"}));
  EXPECT_EQ(dos.addToTable[2], "friends.SFT");
}

TEST(ConfigurationExample, TheBundledFileReadsItsThreeFormatsAndEightNames) {
  Configuration config;
  // The path is joined by the compiler, so MAILSIFT_SOURCE_DIR has to be a string literal.
  config.configFileName = MAILSIFT_SOURCE_DIR "/examples/MAILSIFT.DAT";
  readConfiguration(config);
  EXPECT_EQ(config.extensionList, " MSG TXT CAP BBS");
  EXPECT_EQ(config.profiles[0].firstLineMarker, "Msg #");
  EXPECT_EQ(config.profiles[1].lastLineMarker, "---");
  EXPECT_EQ(config.profiles[2].firstLineMarker, "=== Message");
  EXPECT_EQ(addToOf(config), addToEntries({"KEEPERS.TXT", "REPLIES.SFT", "FRIENDS.LOG"}, 4));
  EXPECT_EQ(configNameCount(config), 8);
  EXPECT_EQ(config.nameList.front(), "Marla Quince");
}

TEST(ChooseProfile, FirstProfileWhoseLineOneHoldsTheExtensionInAnyCase) {
  Configuration config;
  config.profiles[0].extensions = "MSG TXT";
  config.profiles[1].extensions = "CAP MSG";
  config.profiles[2].extensions = "log Qwk";
  struct Pick {
    const char* extension;
    int profile;
  };
  // Profiles are numbered from 1 in the answer, so profiles[0] is 1, and 0 means none. "MSG" is in
  // the first two and the first wins; "SG" matches because a part of a word is enough; "cAp" and
  // "LOG" show that case is ignored on both sides. The byte 0xC4, beyond ASCII, is in no line and
  // finds nothing.
  for (Pick pick : {Pick{"MSG", 1}, Pick{"TXT", 1}, Pick{"CAP", 2}, Pick{"SG", 1}, Pick{"msg", 1},
                    Pick{"cAp", 2}, Pick{"LOG", 3}, Pick{"log", 3}, Pick{"Log", 3}, Pick{"qwk", 3},
                    Pick{"ZIP", 0}, Pick{"\xC4G", 0}}) {
    SCOPED_TRACE(pick.extension);
    EXPECT_EQ(chooseProfile(config, pick.extension), pick.profile);
  }
}

}  // namespace
}  // namespace ms
