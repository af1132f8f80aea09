#include "console/keys.h"

#include <curses.h>

#include <algorithm>
#include <optional>
#include <string_view>

#include "platform/cp437.h"

namespace ms {
namespace {

constexpr char32_t kEsc = 27;

constexpr int kShiftTab = 15;
constexpr int kHome = 71, kUp = 72, kPgUp = 73, kLeft = 75, kCentre = 76, kRight = 77;
constexpr int kEnd = 79, kDown = 80, kPgDn = 81, kInsert = 82, kDelete = 83;

constexpr int functionScan(int n) { return n <= 10 ? 58 + n : 122 + n; }  // F11 133, F12 134

enum class Mod { none, shift, ctrl, alt };

// An extended key by its plain scan code, before the modifier picks its form.
struct Extended {
  int scan = 0;
  Mod mod = Mod::none;
};

// The keys whose shifted, Ctrl and Alt forms have scan codes of their own.
struct Forms {
  int plain, shift, ctrl, alt;
};
constexpr Forms kForms[] = {
    {59, 84, 94, 104},    {60, 85, 95, 105},    {61, 86, 96, 106},    {62, 87, 97, 107},
    {63, 88, 98, 108},    {64, 89, 99, 109},    {65, 90, 100, 110},   {66, 91, 101, 111},
    {67, 92, 102, 112},   {68, 93, 103, 113},   {133, 135, 137, 139}, {134, 136, 138, 140},
    {kHome, kHome, 119, 151},   {kUp, kUp, 141, 152},       {kPgUp, kPgUp, 132, 153},
    {kLeft, kLeft, 115, 155},   {kRight, kRight, 116, 157}, {kEnd, kEnd, 117, 159},
    {kDown, kDown, 145, 160},   {kPgDn, kPgDn, 118, 161},   {kInsert, kInsert, 146, 162},
    {kDelete, kDelete, 147, 163}, {kCentre, kCentre, 143, kCentre},
};

const Forms* formsOf(int scan) {
  for (const Forms& f : kForms)
    if (f.plain == scan || f.shift == scan || f.ctrl == scan || f.alt == scan) return &f;
  return nullptr;
}

int scanOf(Extended e) {
  const Forms* f = formsOf(e.scan);
  if (!f) return e.scan;
  switch (e.mod) {
    case Mod::shift: return f->shift;
    case Mod::ctrl: return f->ctrl;
    case Mod::alt: return f->alt;
    case Mod::none: break;
  }
  return f->plain;
}

// The modifier parameter of xterm-style sequences: 1 + (shift 1, alt 2, ctrl 4, meta 8).
Mod xtermMod(int value) {
  int bits = value - 1;
  if (bits <= 0) return Mod::none;
  if (bits & (2 | 8)) return Mod::alt;
  if (bits & 4) return Mod::ctrl;
  return Mod::shift;
}

std::string altOf(const std::string& keyText) {
  if (keyText.size() != 2 || keyText[0] != '\0') return keyText;
  return extendedKey(scanOf({static_cast<unsigned char>(keyText[1]), Mod::alt}));
}

// Keys ncurses numbers at run time, by their terminfo names: "kUP3" is Alt+Up.
std::optional<Extended> extendedOfName(std::string_view name) {
  static constexpr struct {
    std::string_view prefix;
    int scan;
  } kNames[] = {{"kUP", kUp},   {"kDN", kDown},  {"kLFT", kLeft}, {"kRIT", kRight}, {"kHOM", kHome},
                {"kEND", kEnd}, {"kPRV", kPgUp}, {"kNXT", kPgDn}, {"kIC", kInsert},  {"kDC", kDelete}};
  for (const auto& n : kNames) {
    if (name.size() != n.prefix.size() + 1 || !name.starts_with(n.prefix)) continue;
    char digit = name.back();
    if (digit < '2' || digit > '8') return std::nullopt;
    return Extended{n.scan, xtermMod(digit - '0')};
  }
  return std::nullopt;
}

std::optional<Extended> extendedOfCurses(int code, std::string_view name) {
  if (code >= KEY_F(1) && code <= KEY_F(63)) {
    // ncurses numbers them in blocks of twelve: plain, shift, ctrl, ctrl+shift, alt, alt+shift.
    static constexpr Mod kBlocks[] = {Mod::none, Mod::shift, Mod::ctrl, Mod::ctrl, Mod::alt, Mod::alt};
    int n = code - KEY_F(1);
    return Extended{functionScan(n % 12 + 1), kBlocks[n / 12]};
  }
  switch (code) {
    case KEY_UP: return Extended{kUp};
    case KEY_SR: return Extended{kUp, Mod::shift};
    case KEY_DOWN: return Extended{kDown};
    case KEY_SF: return Extended{kDown, Mod::shift};
    case KEY_LEFT: return Extended{kLeft};
    case KEY_SLEFT: return Extended{kLeft, Mod::shift};
    case KEY_RIGHT: return Extended{kRight};
    case KEY_SRIGHT: return Extended{kRight, Mod::shift};
    case KEY_HOME:
    case KEY_A1: return Extended{kHome};
    case KEY_SHOME: return Extended{kHome, Mod::shift};
    case KEY_END:
    case KEY_C1: return Extended{kEnd};
    case KEY_SEND: return Extended{kEnd, Mod::shift};
    case KEY_PPAGE:
    case KEY_A3: return Extended{kPgUp};
    case KEY_SPREVIOUS: return Extended{kPgUp, Mod::shift};
    case KEY_NPAGE:
    case KEY_C3: return Extended{kPgDn};
    case KEY_SNEXT: return Extended{kPgDn, Mod::shift};
    case KEY_IC: return Extended{kInsert};
    case KEY_SIC: return Extended{kInsert, Mod::shift};
    case KEY_DC: return Extended{kDelete};
    case KEY_SDC: return Extended{kDelete, Mod::shift};
    case KEY_B2: return Extended{kCentre};
    case KEY_BTAB: return Extended{kShiftTab};
    default: return extendedOfName(name);
  }
}

std::string textOfKey(const TermInput& t, bool alt) {
  if (t.key == KEY_BACKSPACE) return "\b";
  if (t.key == KEY_ENTER) return "\r";
  std::optional<Extended> e = extendedOfCurses(t.key, t.keyName);
  if (!e) return {};
  if (alt) e->mod = Mod::alt;
  return extendedKey(scanOf(*e));
}

std::string textOfCharacter(char32_t ch) {
  if (ch == 8 || ch == 127) return "\b";
  if (ch == 0) return {};
  if (ch < 128) return std::string(1, static_cast<char>(ch));
  // Only the upper half: a typed character must never become a control code.
  int code = unicodeToCp437(ch);
  if (code < 128) return {};
  return std::string(1, static_cast<char>(code));
}

// Alt with a letter, digit, "-" or "=": the scan code of that key.
int altScanOf(char32_t ch) {
  static constexpr std::string_view kRows[] = {"qwertyuiop", "asdfghjkl", "zxcvbnm"};
  static constexpr int kRowStarts[] = {16, 30, 44};
  if (ch >= 'A' && ch <= 'Z') ch += 'a' - 'A';
  for (int r = 0; r < 3; ++r)
    if (auto at = kRows[r].find(static_cast<char>(ch)); ch < 128 && at != std::string_view::npos)
      return kRowStarts[r] + static_cast<int>(at);
  if (ch >= '1' && ch <= '9') return 120 + static_cast<int>(ch - '1');
  if (ch == '0') return 129;
  if (ch == '-') return 130;
  if (ch == '=') return 131;
  return 0;
}

class Decoder {
 public:
  explicit Decoder(std::span<const TermInput> in) : in_(in) {}

  std::vector<std::string> run() {
    std::vector<std::string> out;
    while (i_ < in_.size()) {
      std::string text = one();
      if (!text.empty()) out.push_back(std::move(text));
    }
    return out;
  }

 private:
  bool isChar(size_t at) const { return at < in_.size() && in_[at].key == 0; }
  bool isChar(size_t at, char32_t ch) const { return isChar(at) && in_[at].ch == ch; }
  char32_t take() { return in_[i_++].ch; }

  std::string one() {
    const TermInput& t = in_[i_++];
    if (t.key != 0) return textOfKey(t, false);
    if (t.ch != kEsc) return textOfCharacter(t.ch);
    return afterEsc();
  }

  std::string afterEsc() {
    if (i_ == in_.size()) return "\x1b";
    if (!isChar(i_)) return textOfKey(in_[i_++], true);
    bool more = i_ + 1 < in_.size();
    if (isChar(i_, '[') && more) {
      ++i_;
      return csi();
    }
    if (isChar(i_, 'O') && more) {
      ++i_;
      return ss3();
    }
    // ESC ESC + sequence: the Alt of terminals that prefix one more ESC.
    if (isChar(i_, kEsc) && more && (!isChar(i_ + 1) || isChar(i_ + 1, '[') || isChar(i_ + 1, 'O'))) {
      ++i_;
      return altOf(afterEsc());
    }
    if (int scan = altScanOf(in_[i_].ch)) {
      ++i_;
      return extendedKey(scan);
    }
    return "\x1b";  // what follows is a key of its own
  }

  // ESC [ params final.
  std::string csi() {
    if (isChar(i_, '[')) {  // the Linux console's F1-F5: ESC [ [ A to E
      ++i_;
      if (isChar(i_) && in_[i_].ch >= 'A' && in_[i_].ch <= 'E') return extendedKey(functionScan(1 + int(take() - 'A')));
      return {};
    }
    std::vector<int> params{0};
    while (isChar(i_) && in_[i_].ch >= 0x30 && in_[i_].ch <= 0x3f) {
      char32_t ch = take();
      if (ch == ';') params.push_back(0);
      else if (ch >= '0' && ch <= '9') params.back() = std::min(params.back() * 10 + int(ch - '0'), 9999);
    }
    if (!isChar(i_)) return {};  // cut short: dropped
    char32_t final = take();
    if (final != '$' && (final < 0x40 || final > 0x7e)) return {};
    Mod mod = params.size() > 1 ? xtermMod(params[1]) : Mod::none;
    return csiKey(params[0], final, mod);
  }

  static std::string csiKey(int n, char32_t final, Mod mod) {
    switch (final) {
      case '~':
      case '$':  // rxvt: "$" shift, "^" ctrl, "@" ctrl+shift
      case '^':
      case '@': {
        if (final == '$') mod = Mod::shift;
        if (final == '^' || final == '@') mod = Mod::ctrl;
        int scan = tildeScan(n);
        return scan ? extendedKey(scanOf({scan, mod})) : std::string();
      }
      case 'Z': return extendedKey(kShiftTab);
      case 'P': case 'Q': case 'R': case 'S':
        // ESC [ 1 ; 3 P, and ESC [ 3 P from terminals that put the modifier first.
        if (mod == Mod::none && n > 1) mod = xtermMod(n);
        return extendedKey(scanOf({functionScan(1 + int(final - 'P')), mod}));
      default: {
        int scan = cursorScan(final);
        return scan ? extendedKey(scanOf({scan, mod})) : std::string();
      }
    }
  }

  // ESC O [modifier] final.
  std::string ss3() {
    int modValue = 0;
    while (isChar(i_) && in_[i_].ch >= '0' && in_[i_].ch <= '9') modValue = std::min(modValue * 10 + int(take() - '0'), 99);
    if (!isChar(i_)) return {};
    char32_t final = take();
    Mod mod = xtermMod(modValue);
    if (final >= 'P' && final <= 'S') return extendedKey(scanOf({functionScan(1 + int(final - 'P')), mod}));
    if (final == 'M') return "\r";  // keypad Enter
    if (final >= 'j' && final <= 'y') return std::string(1, static_cast<char>('*' + (final - 'j')));  // keypad * + , - . / 0-9
    int scan = cursorScan(final);
    return scan ? extendedKey(scanOf({scan, mod})) : std::string();
  }

  static int cursorScan(char32_t final) {
    switch (final) {
      case 'A': return kUp;
      case 'B': return kDown;
      case 'C': return kRight;
      case 'D': return kLeft;
      case 'H': return kHome;
      case 'F': return kEnd;
      case 'E': return kCentre;
      default: return 0;
    }
  }

  // ESC [ n ~ as vt220 and xterm number the keys.
  static int tildeScan(int n) {
    switch (n) {
      case 1: case 7: return kHome;
      case 2: return kInsert;
      case 3: return kDelete;
      case 4: case 8: return kEnd;
      case 5: return kPgUp;
      case 6: return kPgDn;
      case 11: case 12: case 13: case 14: case 15: return functionScan(n - 10);
      case 17: case 18: case 19: case 20: case 21: return functionScan(n - 11);
      case 23: case 24: return functionScan(n - 12);
      default: return 0;
    }
  }

  std::span<const TermInput> in_;
  size_t i_ = 0;
};

}  // namespace

TermInput termCharacter(char32_t ch) { return TermInput{0, ch, {}}; }

TermInput termKey(int cursesKey, std::string keyName) { return TermInput{cursesKey, 0, std::move(keyName)}; }

std::vector<std::string> decodeInput(std::span<const TermInput> input) { return Decoder(input).run(); }

std::string extendedKey(int scanCode) {
  std::string key(1, '\0');
  key += static_cast<char>(scanCode);
  return key;
}

}  // namespace ms
