// The numeric keypad through ncurses under the terminal types people use: what each
// terminal sends for the keypad's keys must come out as those keys, whatever the
// terminal description calls them.

#include <cstdlib>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "console/pty.h"
#include "console/terminal_frontend.h"
#include "console/text_screen.h"
#include "support/test_keys.h"

namespace ms {
namespace {

using testing::chr;
using testing::named;
using enum NamedKey;

struct Sent {
  std::string_view bytes;
  Key key;
};

// The keypad in application mode (which the front end turns on): DEC's codes. xterm
// and rxvt send them for the keypad's digits, and screen and tmux pass them on from
// the terminal they run in. The descriptions name some of them by their place
// (xterm's ka1 is ESC O w, keypad 7; vt100's is ESC O q, keypad 1).
const Sent kApplicationKeypad[] = {
    {"\x1bOw", chr('7')}, {"\x1bOx", chr('8')}, {"\x1bOy", chr('9')},  //
    {"\x1bOt", chr('4')}, {"\x1bOu", chr('5')}, {"\x1bOv", chr('6')},  //
    {"\x1bOq", chr('1')}, {"\x1bOr", chr('2')}, {"\x1bOs", chr('3')},  //
    {"\x1bOp", chr('0')}, {"\x1bOn", chr('.')}, {"\x1bOM", named(enter)},
    {"\x1bOk", chr('+')}, {"\x1bOm", chr('-')}, {"\x1bOj", chr('*')}, {"\x1bOo", chr('/')},
    {"\x1bOE", named(centre)},  // xterm's keypad 5 when it types no digit
};

// The Linux console has no application keypad: digits as typed, or the cursor keys.
const Sent kLinuxKeypad[] = {
    {"2", chr('2')},          {"8", chr('8')},           {"\x1b[B", named(down)},  {"\x1b[A", named(up)},
    {"\x1b[D", named(left)},  {"\x1b[C", named(right)},  {"\x1b[5~", named(pgUp)}, {"\x1b[6~", named(pgDn)},
    {"\x1b[1~", named(home)}, {"\x1b[4~", named(end)},   {"\x1b[G", named(centre)}, {"\r", named(enter)},
};

struct Terminal {
  const char* type;
  std::vector<Sent> keypad;
};
void PrintTo(const Terminal& terminal, std::ostream* os) { *os << terminal.type; }

class KeypadUnder : public ::testing::TestWithParam<Terminal> {
 protected:
  void SetUp() override {
    unsetenv("LINES");
    unsetenv("COLUMNS");
    setTextMode(screen);
  }
  TextScreen screen;
};

TEST_P(KeypadUnder, EveryKeyIsTheKeyItSends) {
  Pty pty(80, 25);
  auto frontend = openTerminalFrontend(GetParam().type, pty.out, pty.in);
  for (const Sent& sent : GetParam().keypad) {
    // "z" after each: a key the decoder drops shows as "z" coming first.
    pty.type(std::string(sent.bytes) + "z");
    std::vector<Key> keys;
    for (Key key; key != chr('z');) keys.push_back(key = frontend->waitKey(screen));
    EXPECT_EQ(keys, (std::vector<Key>{sent.key, chr('z')})) << GetParam().type << ", sent " << sent.bytes.substr(1);
  }
}

std::vector<Sent> application() { return {std::begin(kApplicationKeypad), std::end(kApplicationKeypad)}; }

INSTANTIATE_TEST_SUITE_P(Terminals, KeypadUnder,
                         ::testing::Values(Terminal{"xterm-256color", application()}, Terminal{"xterm", application()},
                                           Terminal{"rxvt-unicode", application()}, Terminal{"vt100", application()},
                                           Terminal{"screen-256color", application()},
                                           Terminal{"tmux-256color", application()},
                                           Terminal{"linux", {std::begin(kLinuxKeypad), std::end(kLinuxKeypad)}}),
                         [](const ::testing::TestParamInfo<Terminal>& info) {
                           std::string name = info.param.type;
                           for (char& c : name)
                             if (c == '-') c = '_';
                           return name;
                         });

}  // namespace
}  // namespace ms
