/*
 * Checks parseTune, which turns a tune string into notes with a frequency, a sounding time and a
 * silent time. The octave, length, tempo, articulation and background flag live in a TuneState
 * that the caller passes to each call, so one tune can change how the next one sounds. The table
 * of strings uses a fresh state per case; the later tests reuse a state on purpose to pin down
 * what carries over between the program's own tunes.
 */
#include "console/tune.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace ms {
namespace {

// Equal temperament, octave numbering of C up to B, A in octave 4 at 440 Hz.
double pitch(int octave, int semitoneFromC) {
  // A is 9 semitones above C, so octave 4 with 9 gives exactly 440. F in octave 3 is 440 * 2^(-1 -
  // 4/12), about 174.61 Hz.
  return 440.0 * std::pow(2.0, octave - 4 + (semitoneFromC - 9) / 12.0);
}

constexpr int C = 0, D = 2, F = 5, A = 9, B = 11;

// A note of `ms` sounding for `share` of it.
Note tone(double hz, double ms, double share = 7.0 / 8.0) { return {hz, ms * share, ms * (1 - share)}; }
// A rest is a note with no frequency and no sounding part, its whole length being silent.
Note silence(double ms) { return {0, 0, ms}; }

void expectNotes(const std::vector<Note>& got, const std::vector<Note>& want, const std::string& tune) {
  // Stops this helper before the loop could index past the end of a shorter result.
  ASSERT_EQ(got.size(), want.size()) << tune;
  for (size_t i = 0; i < want.size(); ++i) {
    // Looser than the times, since a case may give its frequency rounded to two decimals, such as
    // 174.61.
    EXPECT_NEAR(got[i].frequencyHz, want[i].frequencyHz, 0.01) << tune << " note " << i;
    EXPECT_NEAR(got[i].soundMs, want[i].soundMs, 1e-9) << tune << " note " << i;
    EXPECT_NEAR(got[i].silentMs, want[i].silentMs, 1e-9) << tune << " note " << i;
  }
}

struct Case {
  const char* tune;
  std::vector<Note> notes;
};

// Every case starts from the start-up state: octave 4, quarter notes, tempo 120
// (a quarter lasts 500 ms), seven eighths sounding.
TEST(ParseTune, StringsToNotes) {
  // Each dot multiplies the length by 1.5, so A2.. lasts 1000 * 1.5 * 1.5 = 2250 ms. Out-of-range
  // values are clamped: tempo to 32 and 255, octave to 0 and 6, N to 84. N counts semitones from C
  // in octave 0 as 1, so N58 is 57 = 4 * 12 + 9 above it, the A of octave 4. In the last case a
  // quarter at T100 is 600 ms, so F at L16 lasts 150.
  const std::vector<Case> cases = {
      {"", {}},
      {"o3 F", {tone(174.61, 500)}},
      {"a", {tone(440, 500)}},
      {"C", {tone(pitch(4, C), 500)}},
      {"C# C+ D-", {tone(pitch(4, 1), 500), tone(pitch(4, 1), 500), tone(pitch(4, 1), 500)}},
      {"B+", {tone(pitch(5, C), 500)}},
      {"CD", {tone(pitch(4, C), 500), tone(pitch(4, D), 500)}},
      {"A8 A4. A2.. A0", {tone(440, 250), tone(440, 750), tone(440, 2250), tone(440, 500)}},
      {"L8 A T60 A", {tone(440, 250), tone(440, 500)}},
      {"l2 t240 a", {tone(440, 500)}},
      {"T10 A T999 A", {tone(440, 500 * 120.0 / 32), tone(440, 500 * 120.0 / 255)}},
      {"MS A ML A MN A", {tone(440, 500, 0.75), tone(440, 500, 1.0), tone(440, 500)}},
      {"ms a", {tone(440, 500, 0.75)}},
      {"N0 P8 P N0.", {silence(500), silence(250), silence(500), silence(750)}},
      {"N58 N1 N99", {tone(440, 500), tone(pitch(0, C), 500), tone(pitch(6, B), 500)}},
      {"> A < < A", {tone(880, 500), tone(220, 500)}},
      {"O9 A > A O0 < A", {tone(1760, 500), tone(1760, 500), tone(27.5, 500)}},
      {"L0 O A", {tone(440, 500)}},  // a missing or zero value changes nothing
      {"X; Z= A", {tone(440, 500)}},
      {"MB T100 L16 MS o2 F >C. <A32. F8 T160 o3",
       {tone(pitch(2, F), 150, 0.75), tone(pitch(3, C), 225, 0.75), tone(pitch(2, A), 112.5, 0.75),
        tone(pitch(2, F), 300, 0.75)}},
  };
  for (const Case& c : cases) {
    TuneState state;
    expectNotes(parseTune(state, c.tune).notes, c.notes, c.tune);
  }
}

TEST(ParseTune, StateAfterSoundOnTune) {
  TuneState state;
  parseTune(state, tunes::soundOnTune);
  TuneState want;
  want.octave = 3;
  want.length = 16;
  want.tempo = 160;
  want.articulation = 0.75;
  want.background = true;
  EXPECT_EQ(state, want);
}

TEST(ParseTune, BackgroundAndForegroundCarryOver) {
  TuneState state;
  EXPECT_FALSE(parseTune(state, "C").background);
  EXPECT_TRUE(parseTune(state, "MB C").background);
  // MB holds for later tunes until an MF replaces it, so the same string gives a different answer
  // here than at the start.
  EXPECT_TRUE(parseTune(state, "C").background);
  EXPECT_FALSE(parseTune(state, "mf C").background);
  EXPECT_FALSE(parseTune(state, "C").background);
  EXPECT_FALSE(parseTune(state, tunes::farewellTune).background);
  // The state is in the foreground by now, so the tune must ask for the background itself.
  EXPECT_TRUE(parseTune(state, tunes::scanTickTune).background);
}

TEST(ParseTune, FoundTuneTakesTheOctaveLeftBefore) {
  TuneState fresh;
  expectNotes(parseTune(fresh, tunes::foundTune).notes,
              {tone(pitch(4, C), 500), tone(pitch(3, F), 500), tone(pitch(3, A), 500), tone(pitch(3, C), 500),
               tone(pitch(4, F), 500)},
              "foundTune first");

  TuneState afterExit;
  parseTune(afterExit, tunes::exitQuestionTune);
  // One octave below the start-up 4, which is why the notes expected next are each an octave lower
  // than in the first run, at half the frequency.
  EXPECT_EQ(afterExit.octave, 3);
  expectNotes(parseTune(afterExit, tunes::foundTune).notes,
              {tone(pitch(3, C), 500), tone(pitch(2, F), 500), tone(pitch(2, A), 500), tone(pitch(2, C), 500),
               tone(pitch(3, F), 500)},
              "foundTune after exitQuestionTune");
}

TEST(ParseTune, ScanTickTakesLengthTempoAndArticulationLeftBefore) {
  const Note quarterAt120 = tone(pitch(3, F), 500);
  // At tempo 160 a quarter lasts 60000 / 160 = 375 ms and a sixteenth 93.75 ms, of which three
  // quarters sound.
  const Note staccatoSixteenthAt160 = tone(pitch(3, F), 93.75, 0.75);

  TuneState fresh;
  expectNotes(parseTune(fresh, tunes::scanTickTune).notes, {quarterAt120}, "scanTickTune first");
  // Tunes that set no length or tempo leave the start-up ones in force.
  parseTune(fresh, tunes::lastMessageTune);
  parseTune(fresh, tunes::exitQuestionTune);
  expectNotes(parseTune(fresh, tunes::scanTickTune).notes, {quarterAt120}, "scanTickTune after plain tunes");

  // Each of these leaves the same length, tempo and articulation behind, so one expected note
  // serves all three.
  for (std::string_view before : {tunes::soundOnTune, tunes::deleteWarningTune, tunes::alertTune}) {
    TuneState state;
    parseTune(state, before);
    expectNotes(parseTune(state, tunes::scanTickTune).notes, {staccatoSixteenthAt160},
                "scanTickTune after " + std::string(before));
  }
}

TEST(ParseTune, AlertTuneRestsAndOwnLength) {
  TuneState state;
  // The rest takes the default sixteenth, 93.75 ms, while the last note brings its own length, a
  // quarter of 375 ms.
  expectNotes(parseTune(state, tunes::alertTune).notes,
              {tone(pitch(2, F), 93.75, 0.75), silence(93.75), tone(pitch(1, B), 375, 0.75)}, "alertTune");
  EXPECT_EQ(state.octave, 1);
  EXPECT_EQ(state.length, 16);  // B4's own length does not change the default
}

}  // namespace
}  // namespace ms
