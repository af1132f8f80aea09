/*
 * Checks how a line of text becomes format options and how those options are laid over a run's
 * settings. The first test feeds a table of lines to readFormatOptionsLine and compares the flag,
 * the encoding and the words left over. The second passes the result of formatOptionsOf to
 * settingsForFormat, with and without the command line having set the same two things.
 */
#include "state/format_options.h"

#include <gtest/gtest.h>

namespace ms {
namespace {

TEST(FormatOptions, LineThreeGivesNoEchoAndACharacterSetOrIsIgnoredWhole) {
  struct Case {
    const char* line;
    bool noEcho;
    std::optional<TextEncoding> encoding;
    // One word here voids the whole line: "NoEcho please" leaves noEcho false. A second character
    // set counts as such a word, so "cp850 cp866" lists cp866 and sets no encoding.
    std::vector<std::string> unknown;
  };
  const Case cases[] = {
      {"", false, std::nullopt, {}},
      {"NoEcho", true, std::nullopt, {}},
      {"  noecho\t", true, std::nullopt, {}},
      {"NoEcho cp866", true, TextEncoding::codePage, {}},
      {"LATIN-1", false, TextEncoding::latin1, {}},
      {"utf-8 NOECHO", true, TextEncoding::utf8, {}},
      {"IBM437", false, TextEncoding::cp437, {}},
      // What a configuration of old holds there is a note: nothing of it is taken.
      {"reserved", false, std::nullopt, {"reserved"}},
      {"NoEcho please", false, std::nullopt, {"please"}},
      {"cp850 cp866", false, std::nullopt, {"cp866"}},
  };
  for (const Case& c : cases) {
    const FormatOptionsLine read = readFormatOptionsLine(c.line);
    EXPECT_EQ(read.options.noEcho, c.noEcho) << c.line;
    EXPECT_EQ(read.options.characterSet.has_value(), c.encoding.has_value()) << c.line;
    // The check above already reports a missing set; this guard keeps a failed case from reading
    // an empty optional.
    if (c.encoding && read.options.characterSet) {
      EXPECT_EQ(read.options.characterSet->encoding, *c.encoding) << c.line;
    }
    EXPECT_EQ(read.unknown, c.unknown) << c.line;
  }
  // TextEncoding::codePage does not say which page was loaded, so one character is looked up: byte
  // 0x80 is U+0410 in code page 866.
  EXPECT_EQ(formatOptionsOf("NoEcho cp866").characterSet->codePage->characters[0x80], U'\u0410');
}

TEST(FormatOptions, TheCommandLineWinsOverTheFormat) {
  Settings run;
  // Both values are the opposite of what the format asks for, so each result shows which side won.
  run.noEchoMode = NoEchoMode::off;
  run.textEncoding = TextEncoding::latin1;
  const FormatOptions format = formatOptionsOf("NoEcho cp866");
  const Settings byFormat = settingsForFormat(run, format, {});
  EXPECT_EQ(byFormat.noEchoMode, NoEchoMode::on);
  EXPECT_EQ(byFormat.textEncoding, TextEncoding::codePage);
  ASSERT_TRUE(byFormat.codePage);
  const Settings byCommandLine = settingsForFormat(run, format, {.noEcho = true, .encoding = true});
  EXPECT_EQ(byCommandLine.noEchoMode, NoEchoMode::off);
  EXPECT_EQ(byCommandLine.textEncoding, TextEncoding::latin1);
  EXPECT_FALSE(byCommandLine.codePage);
  // A format without NoEcho leaves the run's mode as it is, on or off.
  run.noEchoMode = NoEchoMode::on;
  EXPECT_EQ(settingsForFormat(run, formatOptionsOf("cp437"), {}).noEchoMode, NoEchoMode::on);
}

}  // namespace
}  // namespace ms
