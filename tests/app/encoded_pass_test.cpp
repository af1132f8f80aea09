// A whole pass over a UTF-8 capture with a UTF-8 configuration: the screen shows a
// character a cell, the add-to file gets the capture's bytes, the bookmark a byte
// position. A Latin-1 capture: its markers found in its own bytes.

#include <gtest/gtest.h>

#include <string>

#include "app/headless_app.h"
#include "app/reading_pass.h"
#include "app/startup.h"
#include "platform/files.h"
#include "scan/bookmark_file.h"

namespace ms {
namespace {

std::string repeated(int n, const std::string& s) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

TEST(EncodedPass, Utf8CaptureShownByCharacterAddedInItsBytesAndBookmarkedInBytes) {
  CurrentScratchDir dir;
  const std::string ue = "\xC3\xBC";
  dir.write("MAILSIFT.DAT", "TXT\r\nMsg #\r\n\r\n * Origin:\r\n~~\r\nM" + ue + "ller\r\n");
  const std::string first = "Msg #1 J" + ue + "rgen\r\n" + repeated(75, ue) + " Gr" + ue + "\xC3\x9F" + "e an M" + ue +
                            "ller\r\n * Origin: x\r\n";
  dir.write("MSGS.TXT", first + "Msg #2 M" + ue + "ller\r\n * Origin: y\r\n");

  HeadlessApp h;
  App& app = h.app;
  startUp(app);
  app.phase = phase::filePicked;
  app.settings.noEchoMode = NoEchoMode::off;
  for (const Key& key : {Key::function(3), Key::character('B'), Key::character('y')})
    h.keys->pushKey(key, 1L << 40);  // F3, then a bookmark, once the program waits
  const Profile profile = app.configuration.profiles[0];
  h.endStatusOf([&](App& a) { runPassOnFile(a, "MSGS.TXT", profile, ScreenOperations{}); });

  const TextScreen& s = h.atWait(0);
  const int page = s.visiblePage;
  EXPECT_EQ(rowText(s, page, 1), "Msg #1 J\u00FCrgen" + std::string(67, ' '));
  EXPECT_EQ(rowText(s, page, 2), repeated(75, "\u00FC") + std::string(5, ' '));  // 80 characters, not bytes
  EXPECT_EQ(rowText(s, page, 3), "Gr\u00FC\u00DFe an M\u00FCller" + std::string(65, ' '));
  // The name found in the decoded configuration, highlighted on its six cells.
  const Cell before = cellAt(s, page, 3, 9), hit = cellAt(s, page, 3, 10);
  EXPECT_NE(hit.fg * 8 + hit.bg, before.fg * 8 + before.bg);
  for (int column = 10; column <= 15; ++column) EXPECT_EQ(cellAt(s, page, 3, column).bg, hit.bg) << column;
  EXPECT_EQ(cellAt(s, page, 3, 16).bg, before.bg);

  EXPECT_EQ(dir.read("F3.SFT"), "Msg #1 J" + ue + "rgen\r\n" + repeated(75, ue) + " \r\nGr" + ue + "\xC3\x9F" +
                                      "e an M" + ue + "ller\r\n * Origin: x\r\n\n\n\n\n\r\n");
  EXPECT_EQ(app.phase, phase::bookmarkAndQuit);
  EXPECT_EQ(readBookmark("MSGS$.TXT"), static_cast<int64_t>(first.size() + 1));  // message 2, in bytes
}

// Latin-1 named on the command line, or on the format's line 3.
TEST(EncodedPass, Latin1CaptureSplitByAMarkerInItsOwnBytesAndAddedAsThem) {
  for (const bool byFormat : {false, true}) {
    SCOPED_TRACE(byFormat ? "line 3" : "--encoding");
    CurrentScratchDir dir;
    // "°" is byte 0xB0 of the capture, code 0xF8 of code page 437 in the configuration.
    dir.write("MAILSIFT.DAT", std::string("TXT\r\nMessage n\xC2\xB0\r\n") + (byFormat ? "latin-1" : "") +
                                  "\r\n * Origin:\r\n~~\r\nTobias\r\n");
    const std::string first = "Message n\xB0" "1 Caf\xE9\r\nGr\xFC\xDF" "e\r\n * Origin: x\r\n";
    dir.write("MSGS.TXT", first + "Message n\xB0" "2\r\n * Origin: y\r\n");

    HeadlessApp h;
    App& app = h.app;
    if (!byFormat) app.start.encoding = TextEncoding::latin1;
    startUp(app);
    app.phase = phase::filePicked;
    app.settings.noEchoMode = NoEchoMode::off;
    app.settings.displayMode = DisplayMode::all;
    for (const Key& key : {Key::function(3), Key::character('B'), Key::character('y')})
      h.keys->pushKey(key, 1L << 40);
    const Profile profile = app.configuration.profiles[0];
    h.endStatusOf([&](App& a) { runPassOnFile(a, "MSGS.TXT", profile, ScreenOperations{}); });

    EXPECT_EQ(dir.read("F3.SFT"), first + "\n\n\n\n\r\n");
    EXPECT_EQ(app.phase, phase::bookmarkAndQuit);
    EXPECT_EQ(readBookmark("MSGS$.TXT"), static_cast<int64_t>(first.size() + 1));  // message 2 began there
  }
}

}  // namespace
}  // namespace ms
