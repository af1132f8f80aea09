#ifndef NCURSES_WIDECHAR
#define NCURSES_WIDECHAR 1
#endif
#include "console/terminal_frontend.h"

#include <curses.h>
#include <langinfo.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <climits>
#include <clocale>
#include <cstdlib>
#include <ctime>
#include <cwchar>
#include <deque>
#include <exception>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/cp437.h"
#include "platform/unicode_text.h"
#include "console/keys.h"
#include "console/terminal_refusal.h"
#include "console/terminal_signals.h"

namespace ms {
namespace {

constexpr char kTooSmall[] = "MAILSIFT needs a terminal of at least 80x25";
constexpr int kEscDelayMs = 25;       // Esc must answer at once; sequences arrive faster
constexpr long long kReadEveryNs = 1'000'000;
constexpr int kPlacesPerClockLook = 32;
constexpr long long kDrawEveryNs = 20'000'000;  // while busy; a wait always draws
constexpr int kClosedInputRuns = 200;
constexpr int kWaitSliceMs = 100;     // a wait wakes this often, so resizes are seen
constexpr size_t kQueueLimit = 64;    // beyond it input stays in the terminal's buffer

long long coarseNowNs() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC_COARSE, &ts);
  return ts.tv_sec * 1'000'000'000LL + ts.tv_nsec;
}

// exit() and std::terminate skip destructors; the user still has to get a working
// terminal back, so the open screen is known process-wide.
SCREEN* gOpenScreen = nullptr;
std::terminate_handler gPreviousTerminate = nullptr;

void restoreTerminal() {
  if (gOpenScreen && !isendwin()) endwin();
}

[[noreturn]] void restoreThenTerminate() {
  restoreTerminal();
  if (gPreviousTerminate) gPreviousTerminate();
  std::abort();
}

void installRestoreHooks() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  std::atexit(restoreTerminal);
  gPreviousTerminate = std::set_terminate(restoreThenTerminate);
}

// What endwin() would send to leave the program's screen, for a signal handler that
// cannot call it: plain attributes, the cursor seen again at the bottom left, the
// keypad as it was, the normal screen.
std::string leavingSequence() {
  std::string sequence;
  auto add = [&](const char* capability) {
    if (capability && capability != reinterpret_cast<const char*>(-1)) sequence += capability;
  };
  add(tigetstr("sgr0"));
  const char* cup = tigetstr("cup");
  if (cup && cup != reinterpret_cast<const char*>(-1)) add(tiparm(cup, LINES - 1, 0));
  add(tigetstr("cnorm"));
  add(tigetstr("rmkx"));
  add(tigetstr("rmcup"));
  return sequence;
}

// Ctrl-C would otherwise make the terminal drop output not yet shown, and curses
// would go on from a screen the user never got. Kept as curses' program mode.
void keepOutputOnInterrupt(int fd) {
  termios modes{};
  if (::tcgetattr(fd, &modes) != 0) return;
  modes.c_lflag |= NOFLSH;
  if (::tcsetattr(fd, TCSADRAIN, &modes) == 0) def_prog_mode();
}

// The glyphs need a UTF-8 locale; a bare "C" locale gets C.UTF-8, as terminals are
// UTF-8 nearly everywhere. Other character sets are left as the user chose them.
void chooseLocale() {
  std::setlocale(LC_CTYPE, "");
  if (std::string_view(nl_langinfo(CODESET)) == "ANSI_X3.4-1968") std::setlocale(LC_CTYPE, "C.UTF-8");
}

// Each code as one terminal column; what the locale cannot show becomes "?".
std::array<wchar_t, 256> glyphTable() {
  std::array<wchar_t, 256> glyphs{};
  for (int code = 0; code < 256; ++code) {
    auto w = static_cast<wchar_t>(cp437ToUnicode(static_cast<uint8_t>(code)));
    char bytes[MB_LEN_MAX];
    std::mbstate_t state{};
    if (wcwidth(w) != 1 || std::wcrtomb(bytes, w, &state) == static_cast<size_t>(-1)) w = L'?';
    glyphs[code] = w;
  }
  return glyphs;
}

// In application mode (which keypad() turns on) the keypad sends DEC's codes, ESC O
// and a letter: p to y its digits, M Enter, j to o the signs, E the middle key when it
// types no digit. Descriptions give some of them names by their place, and not alike
// (ka1 is keypad 7 for xterm, keypad 1 for vt100, whose keypad 4 to 9 are also its
// F5 to F10): curses is told to hand over the codes as sent, and the decoder reads
// the key from the code.
void takeKeypadCodesAsSent() {
  for (char letter : std::string_view("EMjklmnopqrstuvwxy")) {
    const char code[] = {'\x1b', 'O', letter, '\0'};
    define_key(code, 0);  // the code, not the key it was bound to: that may have others
  }
}

// A closed input (a hung-up terminal, stdin at its end) answers every wait at once
// with nothing: after a run of such answers the program cannot go on.
class ClosedInputWatch {
 public:
  void answered(bool atOnceWithNothing) {
    run_ = atOnceWithNothing ? run_ + 1 : 0;
    if (run_ > kClosedInputRuns) throw std::runtime_error("the terminal's input has ended");
  }

 private:
  int run_ = 0;
};

bool utf8Terminal() { return std::string_view(nl_langinfo(CODESET)) == "UTF-8"; }

class TerminalFrontend final : public Frontend {
 public:
  TerminalFrontend(const char* termType, std::FILE* out, std::FILE* in) {
    if (gOpenScreen) throw std::runtime_error("a terminal front end is open already");
    refuseUndrivableTerminal(termType, out);
    chooseLocale();
    // The modes the terminal had before the program, for a handler to put back.
    termios shellModes{};
    const int modesFd = ::isatty(fileno(out)) ? fileno(out) : fileno(in);
    const bool haveModes = ::tcgetattr(modesFd, &shellModes) == 0;
    inFd_ = fileno(in);
    screen_ = newterm(termType, out, in);
    if (!screen_) {
      const char* term = termType ? termType : std::getenv("TERM");
      throw std::runtime_error(std::string("cannot drive the terminal (TERM=") + (term ? term : "") + ")");
    }
    gOpenScreen = screen_;
    installRestoreHooks();
    set_escdelay(kEscDelayMs);
    cbreak();
    noecho();
    nonl();  // Enter arrives as 13
    intrflush(stdscr, FALSE);
    keypad(stdscr, TRUE);
    takeKeypadCodesAsSent();
    wtimeout(stdscr, 0);
    curs_set(0);
    hasColours_ = has_colors();
    if (hasColours_) {
      start_color();
      colours_ = COLORS;
    }
    glyphs_ = glyphTable();
    utf8Terminal_ = utf8Terminal();
    tooSmall_ = LINES < kScreenRows || COLS < kScreenColumns;
    if (haveModes) {
      keepOutputOnInterrupt(modesFd);
      signals_.emplace(modesFd, shellModes, leavingSequence());
    }
  }

  ~TerminalFrontend() override {
    signals_.reset();
    set_term(screen_);
    endwin();
    delscreen(screen_);
    gOpenScreen = nullptr;
  }

  std::optional<Key> pollKey(const TextScreen& s) override {
    look(s);
    return popKey();
  }

  // Even the coarse clock costs more than a place: the places between two looks pass
  // unlooked, while the reader goes a microsecond or two between looks.
  int placesPerLook() const override { return kPlacesPerClockLook; }

  bool passLooksWithoutKey(const TextScreen& s, int looks) override {
    for (; looks > 0; --looks) {
      look(s);
      if (!keys_.empty()) return false;
    }
    return true;
  }

  Key waitKey(const TextScreen& s) override {
    if (needsDraw(s)) draw(s);
    ClosedInputWatch closed;
    while (keys_.empty()) {
      timespec start{};
      clock_gettime(CLOCK_MONOTONIC, &start);
      readInput(s, kWaitSliceMs);
      if (!keys_.empty()) break;
      timespec end{};
      clock_gettime(CLOCK_MONOTONIC, &end);
      long long waitedNs = (end.tv_sec - start.tv_sec) * 1'000'000'000LL + (end.tv_nsec - start.tv_nsec);
      closed.answered(waitedNs < 1'000'000);
    }
    return *popKey();
  }

  // One poll for the terminal and `fd`: the wait costs nothing while neither has
  // anything, and a key is taken the moment it comes.
  std::optional<Key> waitKeyOrInput(const TextScreen& s, int fd, std::chrono::milliseconds most) override {
    keyGiven_ = false;
    if (needsDraw(s)) draw(s);
    if (keys_.empty()) readInput(s, 0);  // what came since the last look
    const auto deadline = std::chrono::steady_clock::now() + most;
    ClosedInputWatch closed;
    while (keys_.empty()) {
      const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
      if (left.count() <= 0) return std::nullopt;
      pollfd fds[2] = {{inFd_, POLLIN, 0}, {fd, POLLIN, 0}};
      const auto polled = std::chrono::steady_clock::now();
      // A signal (Ctrl-C, a resize) cuts the poll short: the terminal is read for it.
      const bool interrupted = ::poll(fds, fd >= 0 ? 2 : 1, int(left.count())) < 0;
      if (interrupted || fds[0].revents != 0) {
        readInput(s, 0);
        const bool atOnce = std::chrono::steady_clock::now() - polled < std::chrono::milliseconds(1);
        closed.answered(atOnce && fds[0].revents != 0 && keys_.empty());
      }
      if (keys_.empty() && fd >= 0 && fds[1].revents != 0) return std::nullopt;
    }
    return popKey();
  }

  void render(const TextScreen& s) override {
    if (needsDraw(s)) draw(s);
  }

  void bell() override { ::beep(); }

  int videoModeByte() const override { return hasColours_ ? 3 : 7; }

 private:
  bool needsDraw(const TextScreen& s) const { return !shownValid_ || s.generation != shownGeneration_; }

  // What a poll does before it hands out a key: draws the change the key handed out
  // last made (at once, not when the throttle next allows, which is only for the
  // running counts), and reads the terminal and draws when they are due.
  void look(const TextScreen& s) {
    if (keyGiven_) {
      keyGiven_ = false;
      if (needsDraw(s)) draw(s);
    }
    long long now = coarseNowNs();
    if (now - lastReadNs_ >= kReadEveryNs) {
      lastReadNs_ = now;
      readInput(s, 0);
      if (needsDraw(s) && now - lastDrawNs_ >= kDrawEveryNs) draw(s);
    }
  }

  std::optional<Key> popKey() {
    if (keys_.empty()) return std::nullopt;
    Key key = keys_.front();
    keys_.pop_front();
    keyGiven_ = true;  // the next look draws what the key changed
    return key;
  }

  // Everything the terminal has now; the first read may wait `firstWaitMs`. Input
  // that came together is decoded together, so that ESC sequences stay whole.
  void readInput(const TextScreen& s, int firstWaitMs) {
    std::vector<TermInput> batch;
    wtimeout(stdscr, firstWaitMs);
    for (;;) {
      wint_t ch = 0;
      int got = wget_wch(stdscr, &ch);
      if (firstWaitMs != 0) {
        wtimeout(stdscr, 0);
        firstWaitMs = 0;
      }
      if (got == ERR) break;
      if (got == KEY_CODE_YES && ch == KEY_RESIZE) {
        resized(s);
        continue;
      }
      if (got == KEY_CODE_YES) {
        const char* name = static_cast<int>(ch) > KEY_MAX ? keyname(static_cast<int>(ch)) : nullptr;
        batch.push_back(termKey(static_cast<int>(ch), name ? name : ""));
      } else {
        batch.push_back(termCharacter(static_cast<char32_t>(ch)));
      }
      if (keys_.size() + batch.size() >= kQueueLimit) break;
    }
    // Ctrl-C is the Esc of the screen: the program ends only through its questions.
    const bool interrupted = signals_ && signals_->takeInterrupt();
    // Keys typed while the screen cannot be seen are not taken: they could answer a
    // question the user never saw.
    if (tooSmall_) return;
    for (const Key& key : decodeInput(batch)) keys_.push_back(key);
    if (interrupted) keys_.push_back(Key::named(NamedKey::esc));
  }

  void resized(const TextScreen& s) {
    tooSmall_ = LINES < kScreenRows || COLS < kScreenColumns;
    wclear(stdscr);
    shownValid_ = false;
    draw(s);
  }

  void draw(const TextScreen& s) {
    lastDrawNs_ = coarseNowNs();
    if (tooSmall_) {
      werase(stdscr);
      mvwaddnstr(stdscr, 0, 0, kTooSmall, COLS);
      curs_set(0);
      wnoutrefresh(stdscr);
      doupdate();
      shownValid_ = false;
      return;
    }
    const PageCells& page = s.pages[s.visiblePage];
    for (int r = 0; r < kScreenRows; ++r)
      for (int c = 0; c < kScreenColumns; ++c)
        if (!shownValid_ || !(page[r][c] == shown_[r][c])) drawCell(r, c, page[r][c]);
    shown_ = page;
    shownValid_ = true;
    shownGeneration_ = s.generation;
    if (s.cursorVisible) {
      showCursor(s.cursorStart <= 1 ? 2 : 1);  // a full block, or the underline
      wmove(stdscr, s.row - 1, std::min(s.column, kScreenColumns) - 1);
    } else {
      curs_set(0);
    }
    wnoutrefresh(stdscr);
    doupdate();
  }

  // From hidden, the normal cursor first: on some terminals (tmux) the very visible
  // cursor's sequence alone does not undo the one that hid it.
  void showCursor(int visibility) {
    if (curs_set(visibility) == 0 && visibility == 2) {
      curs_set(1);
      curs_set(2);
    }
  }

  void drawCell(int r, int c, const Cell& cell) {
    CursesLook look = cursesLook(cell, colours_, hasColours_);
    wchar_t text[2] = {look.hidden ? L' ' : glyphOf(cell), L'\0'};
    attr_t attrs = (look.bold ? A_BOLD : 0) | (look.blink ? A_BLINK : 0) | (look.reverse ? A_REVERSE : 0) |
                   (look.underline ? A_UNDERLINE : 0);
    cchar_t cc{};
    setcchar(&cc, text, attrs, pairFor(look), nullptr);
    // The bottom right cell answers ERR (the cursor cannot move on) but is drawn.
    mvwadd_wch(stdscr, r, c, &cc);
  }

  wchar_t glyphOf(const Cell& cell) const {
    const auto own = static_cast<wchar_t>(ownGlyphShown(cell, utf8Terminal_));
    // The terminal's width table may be older than the model's: a character it does
    // not take as one column keeps the replacement glyph.
    if (own != 0 && wcwidth(own) == 1) return own;
    return glyphs_[cell.ch];
  }

  short pairFor(const CursesLook& look) {
    if (!hasColours_) return 0;
    short& pair = pairs_[look.fg & 15][look.bg & 7];
    if (pair <= 0) {
      int allocated = alloc_pair(look.fg, look.bg);
      pair = static_cast<short>(allocated > 0 ? allocated : 0);
    }
    return pair;
  }

  SCREEN* screen_ = nullptr;
  int inFd_ = -1;
  bool hasColours_ = false;
  int colours_ = 0;
  bool tooSmall_ = false;
  std::array<wchar_t, 256> glyphs_{};
  bool utf8Terminal_ = false;
  std::array<std::array<short, 8>, 16> pairs_{};
  PageCells shown_{};
  bool shownValid_ = false;
  uint64_t shownGeneration_ = 0;
  bool keyGiven_ = false;
  long long lastReadNs_ = 0;
  long long lastDrawNs_ = 0;
  std::deque<Key> keys_;
  std::optional<TerminalSignals> signals_;
};

}  // namespace

CursesLook cursesLook(const Cell& cell, int colours, bool hasColours) {
  // PC order black, blue, green, cyan, red, magenta, brown, light grey; ANSI differs.
  static constexpr int kAnsi[8] = {COLOR_BLACK, COLOR_BLUE, COLOR_GREEN, COLOR_CYAN,
                                   COLOR_RED,   COLOR_MAGENTA, COLOR_YELLOW, COLOR_WHITE};
  const int fg = cell.fg & 15;
  const int bg = cell.bg & 7;
  const bool bright = fg >= 8;
  CursesLook look;
  look.blink = cell.fg >= 16;
  if (!hasColours) {
    // A monochrome adapter: a background means reverse video, blue underlines,
    // black on black hides.
    look.reverse = bg != 0;
    look.bold = bright;
    look.underline = !look.reverse && (fg & 7) == 1;
    look.hidden = !look.reverse && (fg & 7) == 0;
    return look;
  }
  look.fg = kAnsi[fg & 7] + (bright && colours >= 16 ? 8 : 0);
  look.bg = kAnsi[bg];
  look.bold = bright && colours < 16;
  return look;
}

char32_t ownGlyphShown(const Cell& cell, bool utf8Terminal) {
  return utf8Terminal && cell.glyph != 0 && drawnInOneColumn(cell.glyph) ? cell.glyph : 0;
}

std::unique_ptr<Frontend> openTerminalFrontend() { return openTerminalFrontend(nullptr, stdout, stdin); }

std::unique_ptr<Frontend> openTerminalFrontend(const char* termType, std::FILE* out, std::FILE* in) {
  return std::make_unique<TerminalFrontend>(termType, out, in);
}

}  // namespace ms
