#include "console/keys.h"

#include <curses.h>

#include <algorithm>
#include <optional>
#include <string_view>

namespace ms {
namespace {

constexpr char32_t kEsc = 27;

using Mod = KeyModifier;

// A named key before the forms it has are applied (see formOf).
struct Extended {
  NamedKey name;
  Mod mod = Mod::none;
};

// Relies on f1 to f12 being consecutive in NamedKey; the number is not checked, so callers keep it
// within 1 to 12.
NamedKey functionKey(int number) { return static_cast<NamedKey>(static_cast<int>(NamedKey::f1) + number - 1); }

// A range test on the enum order: a key placed between up and del would count as a cursor key.
bool isCursorBlock(NamedKey k) { return k >= NamedKey::up && k <= NamedKey::del; }

// The forms the keyboard has: function keys in all four; the cursor block plain, with
// Ctrl and with Alt (shifted it is the plain key); keypad 5 plain and with Ctrl;
// Tab only with Shift here (plain Tab is a character); Enter and Backspace plain.
Key formOf(Extended e) {
  NamedKey k = e.name;
  Mod mod = e.mod;
  // Tab takes shift whatever modifier came in. The tests below also use the enum order: past
  // centre come enter, esc, backspace and tab, so Alt with Enter gives plain Enter. Function keys
  // keep their modifier.
  if (k == NamedKey::tab) mod = Mod::shift;
  else if (isCursorBlock(k) && mod == Mod::shift) mod = Mod::none;
  else if (k == NamedKey::centre && mod != Mod::ctrl) mod = Mod::none;
  else if (k > NamedKey::centre && k != NamedKey::tab) mod = Mod::none;
  return Key::named(k, mod);
}

// The modifier parameter of xterm-style sequences: 1 + (shift 1, alt 2, ctrl 4, meta 8).
Mod xtermMod(int value) {
  // One modifier survives, alt or meta before ctrl before shift: 6 gives bits 5 (shift and ctrl),
  // hence ctrl. A missing parameter, read as 0, gives none.
  int bits = value - 1;
  if (bits <= 0) return Mod::none;
  if (bits & (2 | 8)) return Mod::alt;
  if (bits & 4) return Mod::ctrl;
  return Mod::shift;
}

std::optional<Key> altOf(std::optional<Key> key) {
  if (!key || !key->isNamed()) return key;
  // Replaces the modifier the key had: Ctrl+Up becomes Alt+Up.
  return formOf({key->name(), Mod::alt});
}

// Keys ncurses numbers at run time, by their terminfo names: "kUP3" is Alt+Up.
std::optional<Extended> extendedOfName(std::string_view name) {
  static constexpr struct {
    std::string_view prefix;
    NamedKey key;
  } kNames[] = {{"kUP", NamedKey::up},     {"kDN", NamedKey::down},  {"kLFT", NamedKey::left},
                {"kRIT", NamedKey::right}, {"kHOM", NamedKey::home}, {"kEND", NamedKey::end},
                {"kPRV", NamedKey::pgUp},  {"kNXT", NamedKey::pgDn}, {"kIC", NamedKey::insert},
                {"kDC", NamedKey::del}};
  for (const auto& n : kNames) {
    // The name must be the prefix plus exactly one character. For "kUP3" the digit 3 gives bits 2
    // in xtermMod, which is alt.
    if (name.size() != n.prefix.size() + 1 || !name.starts_with(n.prefix)) continue;
    char digit = name.back();
    if (digit < '2' || digit > '8') return std::nullopt;
    return Extended{n.key, xtermMod(digit - '0')};
  }
  return std::nullopt;
}

std::optional<Extended> extendedOfCurses(int code, std::string_view name) {
  using enum NamedKey;
  if (code >= KEY_F(1) && code <= KEY_F(63)) {
    // ncurses numbers them in blocks of twelve: plain, shift, ctrl, ctrl+shift, alt, alt+shift.
    static constexpr Mod kBlocks[] = {Mod::none, Mod::shift, Mod::ctrl, Mod::ctrl, Mod::alt, Mod::alt};
    // Zero-based, so that division gives the block and the remainder the key: KEY_F(51) gives n =
    // 50, block 4 and key 3, which is Alt+F3. The highest code, 63, gives 62 / 12 = 5, the last
    // entry of kBlocks.
    int n = code - KEY_F(1);
    return Extended{functionKey(n % 12 + 1), kBlocks[n / 12]};
  }
  switch (code) {
    case KEY_UP: return Extended{up};
    case KEY_SR: return Extended{up, Mod::shift};
    case KEY_DOWN: return Extended{down};
    case KEY_SF: return Extended{down, Mod::shift};
    case KEY_LEFT: return Extended{left};
    case KEY_SLEFT: return Extended{left, Mod::shift};
    case KEY_RIGHT: return Extended{right};
    case KEY_SRIGHT: return Extended{right, Mod::shift};
    // The keypad's corners and middle come by these names only from a terminal that
    // sends them as something else than the keypad's application codes (which the
    // front end hands over as sent): the cursor keys they stand for.
    case KEY_HOME:
    case KEY_A1: return Extended{home};
    case KEY_SHOME: return Extended{home, Mod::shift};
    case KEY_END:
    case KEY_C1: return Extended{end};
    case KEY_SEND: return Extended{end, Mod::shift};
    case KEY_PPAGE:
    case KEY_A3: return Extended{pgUp};
    case KEY_SPREVIOUS: return Extended{pgUp, Mod::shift};
    case KEY_NPAGE:
    case KEY_C3: return Extended{pgDn};
    case KEY_SNEXT: return Extended{pgDn, Mod::shift};
    case KEY_IC: return Extended{insert};
    case KEY_SIC: return Extended{insert, Mod::shift};
    case KEY_DC: return Extended{del};
    case KEY_SDC: return Extended{del, Mod::shift};
    case KEY_B2: return Extended{centre};
    case KEY_BTAB: return Extended{tab, Mod::shift};
    case KEY_BACKSPACE: return Extended{backspace};
    case KEY_ENTER: return Extended{enter};
    default: return extendedOfName(name);
  }
}

std::optional<Key> keyOfCurses(const TermInput& t, bool alt) {
  std::optional<Extended> e = extendedOfCurses(t.key, t.keyName);
  if (!e) return std::nullopt;
  // An ESC prefix overrides the modifier the code itself carried.
  if (alt) e->mod = Mod::alt;
  return formOf(*e);
}

std::optional<Key> characterKey(char32_t ch) {
  if (ch == 0) return std::nullopt;
  return keyOfCharacter(ch);
}

// Alt with a letter, digit, "-" or "=": the keys that have an Alt form.
std::optional<Key> altKeyOf(char32_t ch) {
  // Folded to lower case, so Alt with a shifted letter equals Alt with the plain one.
  if (ch >= 'A' && ch <= 'Z') ch += 'a' - 'A';
  if ((ch >= 'a' && ch <= 'z') || (ch >= '0' && ch <= '9') || ch == '-' || ch == '=') return Key::alt(ch);
  return std::nullopt;
}

// Each call of one() consumes at least one input, which is what ends the loop in run(). An empty
// result means that input was consumed without giving a key.
class Decoder {
 public:
  explicit Decoder(std::span<const TermInput> in) : in_(in) {}

  std::vector<Key> run() {
    std::vector<Key> out;
    while (i_ < in_.size())
      if (std::optional<Key> key = one()) out.push_back(*key);
    return out;
  }

 private:
  using Found = std::optional<Key>;

  // False past the end as well, so a caller can test a position without checking bounds first.
  bool isChar(size_t at) const { return at < in_.size() && in_[at].key == 0; }
  bool isChar(size_t at, char32_t ch) const { return isChar(at) && in_[at].ch == ch; }
  // Checks neither bounds nor kind; call it only after isChar(i_) held.
  char32_t take() { return in_[i_++].ch; }

  Found one() {
    const TermInput& t = in_[i_++];
    if (t.key != 0) return keyOfCurses(t, false);
    if (t.ch != kEsc) return characterKey(t.ch);
    return afterEsc();
  }

  Found afterEsc() {
    const Key esc = Key::named(NamedKey::esc);
    if (i_ == in_.size()) return esc;
    if (!isChar(i_)) return keyOfCurses(in_[i_++], true);
    // An introducer that ends the batch starts no sequence: ESC [ alone gives Esc and then the
    // character "[", while ESC O alone gives Alt+O.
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
      // ESC ESC [ A decodes its inner part as Up and comes out as Alt+Up. The test above lets only
      // a key code, "[" or "O" follow, so the recursion goes one level deep.
      return altOf(afterEsc());
    }
    if (Found alt = altKeyOf(in_[i_].ch)) {
      ++i_;
      return alt;
    }
    return esc;  // what follows is a key of its own
  }

  // ESC [ params final.
  Found csi() {
    if (isChar(i_, '[')) {  // the Linux console's F1-F5: ESC [ [ A to E
      ++i_;
      if (isChar(i_) && in_[i_].ch >= 'A' && in_[i_].ch <= 'E') return Key::function(1 + int(take() - 'A'));
      return std::nullopt;
    }
    // Starts with one zero, so params[0] exists even when no digits come. "3;5" gives {3, 5};
    // other parameter bytes such as "?" are skipped, and the cap keeps a long digit run from
    // overflowing.
    std::vector<int> params{0};
    while (isChar(i_) && in_[i_].ch >= 0x30 && in_[i_].ch <= 0x3f) {
      char32_t ch = take();
      if (ch == ';') params.push_back(0);
      else if (ch >= '0' && ch <= '9') params.back() = std::min(params.back() * 10 + int(ch - '0'), 9999);
    }
    if (!isChar(i_)) return std::nullopt;  // cut short: dropped
    char32_t final = take();
    // "$" lies below the normal range of final bytes and needs its own exception. A rejected byte
    // has already been consumed.
    if (final != '$' && (final < 0x40 || final > 0x7e)) return std::nullopt;
    Mod mod = params.size() > 1 ? xtermMod(params[1]) : Mod::none;
    return csiKey(params[0], final, mod);
  }

  static Found csiKey(int n, char32_t final, Mod mod) {
    switch (final) {
      case '~':
      case '$':  // rxvt: "$" shift, "^" ctrl, "@" ctrl+shift
      case '^':
      case '@': {
        // These finals carry the modifier themselves and override a parameter; "~" keeps the one
        // from the parameter.
        if (final == '$') mod = Mod::shift;
        if (final == '^' || final == '@') mod = Mod::ctrl;
        std::optional<NamedKey> k = tildeKey(n);
        if (!k) return std::nullopt;
        return formOf({*k, mod});
      }
      case 'Z': return formOf({NamedKey::tab, Mod::shift});
      case 'P': case 'Q': case 'R': case 'S':
        // ESC [ 1 ; 3 P, and ESC [ 3 P from terminals that put the modifier first.
        if (mod == Mod::none && n > 1) mod = xtermMod(n);
        return Key::function(1 + int(final - 'P'), mod);
      default: return cursorKey(final, mod);
    }
  }

  // ESC O [modifier] final.
  Found ss3() {
    // ESC O 5 P gives 5, bits 4, and so Ctrl+F1; without digits the value stays 0 and means no
    // modifier.
    int modValue = 0;
    while (isChar(i_) && in_[i_].ch >= '0' && in_[i_].ch <= '9') modValue = std::min(modValue * 10 + int(take() - '0'), 99);
    if (!isChar(i_)) return std::nullopt;
    char32_t final = take();
    Mod mod = xtermMod(modValue);
    if (final >= 'P' && final <= 'S') return Key::function(1 + int(final - 'P'), mod);
    if (final == 'M') return Key::named(NamedKey::enter);  // keypad Enter
    // The two ranges run in parallel: "p" is 6 past "j", and "*" plus 6 is "0". A modifier is
    // dropped here.
    if (final >= 'j' && final <= 'y') return Key::character(U'*' + (final - 'j'));  // keypad * + , - . / 0-9
    return cursorKey(final, mod);
  }

  static Found cursorKey(char32_t final, Mod mod) {
    using enum NamedKey;
    switch (final) {
      case 'A': return formOf({up, mod});
      case 'B': return formOf({down, mod});
      case 'C': return formOf({right, mod});
      case 'D': return formOf({left, mod});
      case 'H': return formOf({home, mod});
      case 'F': return formOf({end, mod});
      case 'E': return formOf({centre, mod});
      default: return std::nullopt;
    }
  }

  // ESC [ n ~ as vt220 and xterm number the keys.
  static std::optional<NamedKey> tildeKey(int n) {
    using enum NamedKey;
    switch (n) {
      case 1: case 7: return home;
      case 2: return insert;
      case 3: return del;
      case 4: case 8: return end;
      case 5: return pgUp;
      case 6: return pgDn;
      // The numbering skips 16 and 22, hence a different offset for each group: 15 is F5, 17 is
      // F6, 21 is F10 and 23 is F11.
      case 11: case 12: case 13: case 14: case 15: return functionKey(n - 10);
      case 17: case 18: case 19: case 20: case 21: return functionKey(n - 11);
      case 23: case 24: return functionKey(n - 12);
      default: return std::nullopt;
    }
  }

  // A view of the caller's inputs, which must outlive the decoder.
  std::span<const TermInput> in_;
  size_t i_ = 0;
};

}  // namespace

Key keyOfCharacter(char32_t ch) {
  switch (ch) {
    case 13: return Key::named(NamedKey::enter);
    case 27: return Key::named(NamedKey::esc);
    case 8:
    case 127: return Key::named(NamedKey::backspace);
    // Built without formOf, which would turn it into Shift+Tab.
    case 9: return Key::named(NamedKey::tab);
    default: return Key::character(ch);
  }
}

TermInput termCharacter(char32_t ch) { return TermInput{0, ch, {}}; }

// The code must not be 0, since a zero key marks a character.
TermInput termKey(int cursesKey, std::string keyName) { return TermInput{cursesKey, 0, std::move(keyName)}; }

std::vector<Key> decodeInput(std::span<const TermInput> input) { return Decoder(input).run(); }

}  // namespace ms
