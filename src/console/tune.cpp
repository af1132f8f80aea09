#include "console/tune.h"

#include <algorithm>
#include <cmath>

#include "platform/ascii.h"

namespace ms {
namespace {

constexpr int kMinOctave = 0;
constexpr int kMaxOctave = 6;
constexpr int kMaxLength = 64;
constexpr int kMinTempo = 32;
constexpr int kMaxTempo = 255;
constexpr int kMaxNoteNumber = 84;  // N1 is C in octave 0, N84 B in octave 6

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Reads the decimal number right at `pos`; -1 when there is none. Long numbers
// saturate instead of overflowing; every caller clamps.
int readNumber(std::string_view s, size_t& pos) {
  if (pos >= s.size() || !isDigit(s[pos])) return -1;
  int n = 0;
  while (pos < s.size() && isDigit(s[pos])) {
    n = std::min(n * 10 + (s[pos] - '0'), 100000);
    ++pos;
  }
  return n;
}

int readDots(std::string_view s, size_t& pos) {
  int dots = 0;
  while (pos < s.size() && s[pos] == '.') {
    ++dots;
    ++pos;
  }
  return dots;
}

// A 1/length note at the state's tempo: a quarter lasts 60000/tempo ms.
double durationMs(const TuneState& st, int length, int dots) {
  double ms = (4.0 / length) * 60000.0 / st.tempo;
  for (int i = 0; i < dots; ++i) ms *= 1.5;
  return ms;
}

// Equal temperament from C in octave 0; A in octave 4 (semitone 57) is 440 Hz.
double frequencyOf(int semitone) { return 440.0 * std::pow(2.0, (semitone - 57) / 12.0); }

Note sounded(const TuneState& st, int semitone, double ms) {
  double on = ms * st.articulation;
  return {frequencyOf(semitone), on, ms - on};
}

Note rest(double ms) { return {0.0, 0.0, ms}; }

// A length number as a note or pause takes it: none or 0 means the default length.
int lengthOr(int n, const TuneState& st) { return n <= 0 ? st.length : std::min(n, kMaxLength); }

int letterSemitone(char letter) {
  static constexpr int kSemitones[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
  return kSemitones[letter - 'A'];
}

void readMode(TuneState& st, std::string_view s, size_t& pos) {
  if (pos >= s.size()) return;
  switch (upperAscii(s[pos])) {
    case 'B': st.background = true; break;
    case 'F': st.background = false; break;
    case 'N': st.articulation = 7.0 / 8.0; break;
    case 'L': st.articulation = 1.0; break;
    case 'S': st.articulation = 3.0 / 4.0; break;
    default: return;  // not a mode letter: read it as a command of its own
  }
  ++pos;
}

}  // namespace

ParsedTune parseTune(TuneState& st, std::string_view s) {
  ParsedTune out;
  size_t pos = 0;
  while (pos < s.size()) {
    char c = upperAscii(s[pos++]);
    if (c >= 'A' && c <= 'G') {
      int semitone = st.octave * 12 + letterSemitone(c);
      if (pos < s.size() && (s[pos] == '#' || s[pos] == '+' || s[pos] == '-')) {
        semitone += s[pos] == '-' ? -1 : 1;
        ++pos;
      }
      int length = lengthOr(readNumber(s, pos), st);
      int dots = readDots(s, pos);
      out.notes.push_back(sounded(st, semitone, durationMs(st, length, dots)));
      continue;
    }
    switch (c) {
      case 'M': readMode(st, s, pos); break;
      case 'O': {
        int n = readNumber(s, pos);
        if (n >= 0) st.octave = std::clamp(n, kMinOctave, kMaxOctave);
        break;
      }
      case '<': st.octave = std::max(st.octave - 1, kMinOctave); break;
      case '>': st.octave = std::min(st.octave + 1, kMaxOctave); break;
      case 'L': {
        int n = readNumber(s, pos);
        if (n > 0) st.length = std::min(n, kMaxLength);
        break;
      }
      case 'T': {
        int n = readNumber(s, pos);
        if (n >= 0) st.tempo = std::clamp(n, kMinTempo, kMaxTempo);
        break;
      }
      case 'N': {
        int n = readNumber(s, pos);
        if (n < 0) break;
        double ms = durationMs(st, st.length, readDots(s, pos));
        n = std::min(n, kMaxNoteNumber);
        out.notes.push_back(n == 0 ? rest(ms) : sounded(st, n - 1, ms));
        break;
      }
      case 'P': {
        int length = lengthOr(readNumber(s, pos), st);
        out.notes.push_back(rest(durationMs(st, length, readDots(s, pos))));
        break;
      }
      default: break;  // blanks and anything unknown
    }
  }
  out.background = st.background;
  return out;
}

}  // namespace ms
