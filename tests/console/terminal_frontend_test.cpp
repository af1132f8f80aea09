/*
 * Drives the curses frontend through a pseudo-terminal: a test types raw bytes at the far end and
 * compares the keys that come out, or draws into a TextScreen, renders it and searches what the
 * terminal received. The cell mappings, cursesLook and ownGlyphShown, are checked directly from
 * tables without a terminal. Other tests pin down when opening fails and what closing restores.
 * Only one frontend can be open at a time, so the first must be destroyed before another opens.
 */
#include "console/terminal_frontend.h"

#include <chrono>
#include <optional>
#include <cstdlib>
#include <thread>

#include <gtest/gtest.h>

#include "console/pty.h"
#include "console/text_screen.h"
#include "support/test_keys.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace ms {
namespace {

using namespace std::chrono_literals;

// PC colours count blue as 1 and red as 4, ANSI the other way round, so 6 (binary 110) becomes 3
// (011). In the foreground 8 means bright and 16 blinking: 14 is 8 + 6, giving 3 + 8 = 11 on 256
// colours but 3 in bold on eight.
TEST(CursesLook, PcColoursInAnsiOrderBrightByColourOrBoldAndBlinkFromThePcForeground) {
  struct Case {
    Cell cell;
    int colours;
    CursesLook look;
  };
  const Case cases[] = {
      {{'x', 1, 0}, 256, {4, 0}},                               // blue on black
      {{'x', 6, 3}, 256, {3, 6}},                               // brown on cyan
      {{'x', 4, 1}, 8, {1, 4}},                                 // red on blue
      {{'x', 14, 5}, 256, {11, 5}},                             // yellow: bright brown
      {{'x', 14, 5}, 8, {3, 5, true}},                          // ... in bold on eight colours
      {{'x', 31, 4}, 16, {15, 1, false, true}},                 // blinking white on red
      {{'x', 16 + 3, 0}, 8, {6, 0, false, true}},               // blinking cyan
  };
  for (const Case& c : cases)
    EXPECT_EQ(cursesLook(c.cell, c.colours, true), c.look) << int(c.cell.fg) << " on " << int(c.cell.bg);
}

// Both colours stay -1 here, so attributes alone tell cells apart. Bright and blinking still come
// from the 8 and 16 in the foreground: 15 is 8 + 7, 23 is 16 + 7.
TEST(CursesLook, WithoutColoursTheMonochromeAttributes) {
  auto mono = [](int fg, int bg) { return cursesLook(Cell{'x', uint8_t(fg), uint8_t(bg)}, 0, false); };
  EXPECT_EQ(mono(7, 0), CursesLook{});
  EXPECT_EQ(mono(15, 0), (CursesLook{-1, -1, true}));
  EXPECT_EQ(mono(0, 7), (CursesLook{-1, -1, false, false, true}));
  EXPECT_EQ(mono(1, 0), (CursesLook{-1, -1, false, false, false, true}));
  EXPECT_TRUE(mono(0, 0).hidden);
  EXPECT_TRUE(mono(23, 0).blink);
}

class TerminalFrontendOnPty : public ::testing::Test {
 protected:
  void SetUp() override {
    // ncurses prefers LINES and COLUMNS to the window size, so values inherited from the shell
    // would override the size given to the Pty.
    unsetenv("LINES");
    unsetenv("COLUMNS");
    setTextMode(screen);
  }
  std::unique_ptr<Frontend> open(Pty& pty, const char* type = "xterm-256color") {
    // The frontend uses the Pty's streams, so tests declare the Pty first: it is then destroyed
    // last, after the frontend has restored the terminal.
    return openTerminalFrontend(type, pty.out, pty.in);
  }

  TextScreen screen;
};

TEST_F(TerminalFrontendOnPty, KeysArriveAsKeys) {
  Pty pty(80, 25);
  auto frontend = open(pty);
  struct Case {
    std::string_view sent;
    Key key;
  };
  using enum NamedKey;
  const Case cases[] = {
      {"\x1bOP", testing::fn(1)},                              // known to the terminal description
      {"\x1b[1;3P", testing::fn(1, KeyModifier::alt)},
      {"\x1b[6~", testing::named(pgDn)},
      {"\x1b[1;3A", testing::named(up, KeyModifier::alt)},       // numbered at run time
      {"\x1b", testing::named(esc)},                           // on its own
      {"\r", testing::named(enter)},
      {"\x7f", testing::named(backspace)},
      {"\xc3\xa1", testing::chr(U'\u00e1')},                    // UTF-8 a acute: the character
  };
  // Each sequence is sent only after the previous key was read, which keeps the lone ESC from
  // joining the Enter behind it. The message omits the first byte, often a raw ESC.
  for (const Case& c : cases) {
    pty.type(c.sent);
    EXPECT_EQ(frontend->waitKey(screen), c.key) << "sent " << c.sent.substr(1);
  }
}

TEST_F(TerminalFrontendOnPty, PollNeverWaitsAndPicksUpAKeySoonAfterItArrives) {
  Pty pty(80, 25);
  auto frontend = open(pty);
  EXPECT_EQ(frontend->pollKey(screen), std::nullopt);
  pty.type("n");
  std::optional<Key> key;
  auto deadline = std::chrono::steady_clock::now() + 2s;
  while (!key && std::chrono::steady_clock::now() < deadline) {
    key = frontend->pollKey(screen);
    std::this_thread::sleep_for(100us);
  }
  EXPECT_EQ(key, testing::chr('n'));
}

// Waiting on the terminal and a descriptor together: whichever comes first ends the
// wait, long before its time is up.
TEST_F(TerminalFrontendOnPty, AWaitOnTheTerminalAndADescriptorEndsWithWhicheverComesFirst) {
  Pty pty(80, 25);
  auto frontend = open(pty);
  int pipeFds[2];
  ASSERT_EQ(::pipe(pipeFds), 0);
  const auto most = 20s;
  auto later = [](auto act) {
    return std::thread([act] {
      std::this_thread::sleep_for(100ms);
      act();
    });
  };

  std::thread typist = later([&] { pty.type("n"); });
  EXPECT_EQ(frontend->waitKeyOrInput(screen, pipeFds[0], most), testing::chr('n'));
  typist.join();

  const auto start = std::chrono::steady_clock::now();
  std::thread writer = later([&] { EXPECT_EQ(::write(pipeFds[1], "x", 1), 1); });
  EXPECT_EQ(frontend->waitKeyOrInput(screen, pipeFds[0], most), std::nullopt);
  writer.join();
  // A timeout also returns nullopt, so only the elapsed time shows that the byte in the pipe ended
  // the wait.
  EXPECT_LT(std::chrono::steady_clock::now() - start, most);

  // A key typed before the wait, and one with nothing else to wait on.
  pty.type("yz");
  std::this_thread::sleep_for(50ms);
  EXPECT_EQ(frontend->waitKeyOrInput(screen, pipeFds[0], most), testing::chr('y'));
  // z came in the same write as y, so it must be returned although nothing new arrives. Descriptor
  // -1 means none to watch.
  EXPECT_EQ(frontend->waitKeyOrInput(screen, -1, most), testing::chr('z'));
  EXPECT_EQ(frontend->waitKeyOrInput(screen, -1, 10ms), std::nullopt);
  ::close(pipeFds[0]);
  ::close(pipeFds[1]);
}

TEST_F(TerminalFrontendOnPty, AWaitOnAHungUpTerminalEndsTheProgramInsteadOfSpinning) {
  Pty pty(80, 25);
  auto frontend = open(pty);
  pty.hangUp();
  // A hung-up terminal reports ready at once every time, so a wait that merely retried would never
  // pause. Both kinds of wait must throw.
  EXPECT_THROW(frontend->waitKeyOrInput(screen, -1, 60s), std::runtime_error);
  EXPECT_THROW(frontend->waitKey(screen), std::runtime_error);
}

TEST_F(TerminalFrontendOnPty, ShowsCodePage437AsUnicodeAndNeverPassesAControlCode) {
  Pty pty(100, 30);
  auto frontend = open(pty);
  EXPECT_EQ(frontend->videoModeByte(), 3);
  writeText(screen, "\xc9\xcd\xbb |\x1b[31m| \x03");
  writeText(screen, "\x7f", false);
  frontend->render(screen);
  EXPECT_TRUE(pty.shows("╔═╗ |←[31m| ♥⌂"));
}

// The characters code page 437 lacks, as themselves on a UTF-8 terminal (the tests
// run in one: a bare C locale becomes C.UTF-8).
TEST_F(TerminalFrontendOnPty, ShowsTheCharactersOfACaptureAsThemselves) {
  Pty pty(80, 25);
  auto frontend = open(pty);
  // The four squares stand for a wide character, a combining accent, a C1 control and a zero width
  // space, one cell each; ESC becomes the left arrow.
  writeCharacters(screen, U"[\u2014 \u2713 \u03a9 \u0416\u0443\u043a \u4e2d\u0301\u0085\u200b\x1b]");
  frontend->render(screen);
  EXPECT_TRUE(pty.shows("[— ✓ Ω Жук ■■■■←]"));
}

// A result of 0 means the cell has no glyph of its own to show and falls back to its code page
// character.
TEST(OwnGlyphShown, OnlyOnAUtf8TerminalAndOnlyACharacterDrawnInOneColumn) {
  struct Case {
    char32_t glyph;
    bool utf8Terminal;
    char32_t shown;
  };
  const Case cases[] = {
      {U'\u0416', true, U'\u0416'},
      {U'\u0416', false, 0},  // the replacement glyph, as today
      {0, true, 0},
      // Cells no writing makes: a control, a C1 control, a wide and a combining
      // character stay the replacement glyph all the same.
      {U'\x1b', true, 0},
      {U'\u009b', true, 0},
      {U'\u4e2d', true, 0},
      {U'\u0301', true, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ownGlyphShown(Cell{0xFE, 7, 0, c.glyph}, c.utf8Terminal), c.shown)
        << std::hex << uint32_t(c.glyph) << " " << c.utf8Terminal;
}

TEST_F(TerminalFrontendOnPty, ATerminalWithoutColoursIsVideoMode7) {
  Pty pty(80, 25);
  auto frontend = open(pty, "vt100");
  EXPECT_EQ(frontend->videoModeByte(), 7);
}

TEST_F(TerminalFrontendOnPty, ASmallTerminalShowsANoticeAndTakesNoKeys) {
  Pty pty(60, 20);
  auto frontend = open(pty);
  writeText(screen, "hidden");
  frontend->render(screen);
  EXPECT_TRUE(pty.shows("MAILSIFT needs a terminal of at least 80x25"));
  pty.type("y");
  std::this_thread::sleep_for(50ms);
  // The sleep lets the key arrive first, so these polls show it being ignored, not merely late.
  for (int i = 0; i < 1000; ++i) EXPECT_EQ(frontend->pollKey(screen), std::nullopt);
}

TEST_F(TerminalFrontendOnPty, OneAtATimeAndClosingGivesTheTerminalBack) {
  Pty pty(80, 25);
  {
    auto frontend = open(pty);
    // The refused second open must leave the first frontend working, since its closing sequence is
    // checked below.
    EXPECT_THROW(open(pty), std::runtime_error);
  }
  EXPECT_TRUE(pty.shows("\x1b[?1049l"));  // left the alternate screen
  auto again = open(pty);
  EXPECT_NE(again, nullptr);
}

TEST_F(TerminalFrontendOnPty, AnUnknownTerminalTypeIsAnError) {
  Pty pty(80, 25);
#if defined(__SANITIZE_ADDRESS__)
  // Exempts what ncurses allocates in this scope from the leak report, as the failed open does not
  // free all of it.
  __lsan::ScopedDisabler ncursesKeepsItsHalfBuiltScreen;
#endif
  EXPECT_THROW(open(pty, "no-such-terminal"), std::runtime_error);
}

TEST_F(TerminalFrontendOnPty, ATerminalWithoutCursorAddressingIsRefusedBeforeAnythingIsWritten) {
  Pty pty(80, 25);
  EXPECT_THROW(open(pty, "dumb"), TerminalRefused);
  // No ESC in the output means the refusal came before any control sequence was sent.
  EXPECT_FALSE(pty.shows("\x1b"));
}

TEST(TerminalRefusal, OutputThatIsNoTerminalIsRefusedAndStaysEmpty) {
  std::FILE* file = std::tmpfile();
  ASSERT_NE(file, nullptr);
  EXPECT_THROW(openTerminalFrontend("xterm-256color", file, stdin), TerminalRefused);
  std::fflush(file);
  EXPECT_EQ(std::ftell(file), 0);
  std::fclose(file);
}

}  // namespace
}  // namespace ms
