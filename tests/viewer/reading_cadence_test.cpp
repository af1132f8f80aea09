#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "pass_fixture.h"
#include "viewer/reading_cadence.h"

namespace ms::testing {
namespace {

constexpr int kPerLook = 4;
constexpr int kPlaces = 200;

// A terminal whose look stands for several places: `polls` counts its looks, and a
// key pushed after n polls comes at the look after n empty ones.
class CostlyLooks : public WatchingFrontend {
 public:
  int placesPerLook() const override { return kPerLook; }
};

// What the places of a road saw: the looks made after each place, and the place at
// which the key was taken.
struct Road {
  std::vector<long> looksAfter;
  int keyTakenAt = 0;
  bool operator==(const Road&) const = default;
};

class ReadingCadenceTest : public PassFixture {
 protected:
  ReadingCadenceTest() {
    auto costly = std::make_unique<CostlyLooks>();
    kit->keys = costly.get();
    kit->console.frontend = std::move(costly);
  }
  // kPlaces places, each run as long as the answer before it allows, or of one place
  // where `oneByOne`; a key (one the message screen does not take) after `keyAfter` looks.
  Road walk(bool oneByOne, long keyAfter) {
    ReadingCadence cadence(pv);
    keys().pushKey(chr('~'), keyAfter);
    Road road;
    KeysAnswer at = cadence.keysMayBeLookedAt({.lines = 0});
    for (int place = 0; place < kPlaces;) {
      const int run = oneByOne ? 1 : std::min(kPlaces - place, at.linesInOneStep);
      // A run is gone through before its place: its places count as looked at once.
      const bool waiting = !keys().scriptEmpty();
      const long before = keys().polls;
      at = cadence.keysMayBeLookedAt({.lines = run});
      EXPECT_EQ(at.asked, PassRequest::stay);
      for (int i = 1; i < run; ++i) road.looksAfter.push_back(before);
      road.looksAfter.push_back(keys().polls);
      place += run;
      if (waiting && keys().scriptEmpty()) road.keyTakenAt = place;
    }
    return road;
  }
};

// Runs of places taken at once cost the looks the places one by one would, and a key
// is taken at the same place; a look every few places, and one at once after a key.
TEST_F(ReadingCadenceTest, RunsOfPlacesLookAsThePlacesOneByOne) {
  for (long keyAfter : {0L, 1L, 5L, 13L, 30L}) {
    SCOPED_TRACE("a key after " + std::to_string(keyAfter) + " looks");
    keys().polls = 0;
    const Road oneByOne = walk(true, keyAfter);
    keys().polls = 0;
    EXPECT_EQ(walk(false, keyAfter), oneByOne);
    EXPECT_EQ(oneByOne.keyTakenAt, 1 + keyAfter * kPerLook);
    // The dispatcher looks for keys typed ahead; the place after the key's looks
    // again, and every few places from there.
    const int after = kPlaces - oneByOne.keyTakenAt;
    EXPECT_EQ(oneByOne.looksAfter.back(), keyAfter + 2 + (after + kPerLook - 1) / kPerLook);
  }
}

// Places gone through ahead of the keys cost the looks that fall due among them, and
// leave the places after them as they would be; a key among them sends the reader back
// and is not taken there, but at its look on the way back.
TEST_F(ReadingCadenceTest, PlacesAheadOfTheKeysLookAsThePlacesOneByOne) {
  ReadingCadence cadence(pv);
  long places = 0;
  for (int ahead : {1, 3, 4, 9, 40, 2, 1, 77}) {
    const KeysAnswer at = cadence.keysMayBeLookedAt({.lines = ahead, .ahead = true});
    EXPECT_FALSE(at.goBack);
    places += ahead;
    EXPECT_EQ(keys().polls, (places + kPerLook - 1) / kPerLook) << places;
    EXPECT_EQ(at.linesInOneStep, 1 + ((kPerLook - places % kPerLook) % kPerLook));
  }
  keys().polls = 0;
  keys().pushKey(chr('~'), 2);
  const KeysAnswer at = cadence.keysMayBeLookedAt({.lines = 3 * kPerLook, .ahead = true});
  EXPECT_TRUE(at.goBack);
  EXPECT_EQ(keys().polls, 0);
  // Back over them one by one: the first place looks, and the key comes at its look.
  int place = 0;
  while (!keys().scriptEmpty() && place < 100) {
    cadence.keysMayBeLookedAt({.lines = 1});
    ++place;
  }
  EXPECT_EQ(place, 1 + 2 * kPerLook);
}

// A bell written to the screen is sounded at the next place, whatever the count, and
// nothing is gone through ahead of it.
TEST_F(ReadingCadenceTest, ABellWaitingMakesTheNextPlaceLook) {
  ReadingCadence cadence(pv);
  cadence.keysMayBeLookedAt({.lines = 1});
  ASSERT_EQ(keys().polls, 1);
  screenModel().pendingBeeps = 1;
  EXPECT_EQ(cadence.keysMayBeLookedAt({.lines = 0}).linesInOneStep, 1);
  EXPECT_TRUE(cadence.keysMayBeLookedAt({.lines = 1, .ahead = true}).goBack);
  EXPECT_EQ(keys().polls, 1);
  EXPECT_EQ(cadence.keysMayBeLookedAt({.lines = 1}).linesInOneStep, kPerLook);
  EXPECT_EQ(keys().polls, 2);
  EXPECT_EQ(beeps(), 1);
}

}  // namespace
}  // namespace ms::testing
