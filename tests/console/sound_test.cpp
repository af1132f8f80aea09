#include "console/sound_queue.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <cstring>

#include "console/sound_alsa.h"
#include "console/tune.h"
#include "support/failed_call.h"
#include "support/scratch_dir.h"

namespace ms {
namespace {

using namespace std::chrono_literals;

// A device that notes the first frequency of each tune it is given and holds every
// tune until the gate opens (or the queue stops it).
struct FakeDevice {
  std::mutex mutex;
  std::condition_variable changed;
  std::vector<double> played;
  int playOuts = 0;
  bool open = true;

  void play(const std::vector<Note>& notes, const std::atomic<bool>& stop) {
    std::unique_lock lock(mutex);
    played.push_back(notes.front().frequencyHz);
    changed.notify_all();
    while (!open && !stop) changed.wait_for(lock, 1ms);
  }
  void playOut() {
    std::lock_guard lock(mutex);
    ++playOuts;
  }
  void waitUntilStarted(size_t count) {
    std::unique_lock lock(mutex);
    changed.wait(lock, [&] { return played.size() >= count; });
  }
  void release() {
    std::lock_guard lock(mutex);
    open = true;
    changed.notify_all();
  }
  std::vector<double> playedSoFar() {
    std::lock_guard lock(mutex);
    return played;
  }
};

std::vector<Note> tuneAt(double hz, double ms = 1000) { return {{hz, ms, 0}}; }

struct SoundQueueTest : ::testing::Test {
  FakeDevice device;
  std::unique_ptr<SoundQueue> queue = std::make_unique<SoundQueue>(
      [this](const std::vector<Note>& n, const std::atomic<bool>& stop) { device.play(n, stop); },
      [this](const std::atomic<bool>&) { device.playOut(); }, 3000);

  // Holds the device on a first tune, so that what follows waits in the queue.
  void holdOnFirstTune() {
    {
      std::lock_guard lock(device.mutex);
      device.open = false;
    }
    queue->playBackground(tuneAt(1));
    device.waitUntilStarted(1);
  }
};

TEST_F(SoundQueueTest, ForegroundWaitsForTheTunesBeforeIt) {
  queue->playBackground(tuneAt(1));
  queue->playBackground(tuneAt(2));
  queue->playForeground(tuneAt(3));
  EXPECT_EQ(device.playedSoFar(), (std::vector<double>{1, 2, 3}));
  std::lock_guard lock(device.mutex);
  EXPECT_GE(device.playOuts, 1);  // the last tune was played out before the return
}

TEST_F(SoundQueueTest, BackgroundReturnsWhileTheDeviceIsBusy) {
  holdOnFirstTune();
  queue->playBackground(tuneAt(2));  // would hang here if it waited
  EXPECT_EQ(device.playedSoFar(), (std::vector<double>{1}));
  device.release();
  queue->playForeground(tuneAt(3));
  EXPECT_EQ(device.playedSoFar(), (std::vector<double>{1, 2, 3}));
}

TEST_F(SoundQueueTest, BacklogDropsTheOldestWaitingTunes) {
  holdOnFirstTune();
  for (double hz : {2, 3, 4, 5, 6}) queue->playBackground(tuneAt(hz));  // a second each, 3 s kept
  device.release();
  queue->playForeground(tuneAt(7));
  EXPECT_EQ(device.playedSoFar(), (std::vector<double>{1, 4, 5, 6, 7}));
}

TEST_F(SoundQueueTest, OneBeepWaitsAtATime) {
  holdOnFirstTune();
  for (double hz : {800, 801, 802}) queue->playBeep(tuneAt(hz, 125));
  device.release();
  queue->playForeground(tuneAt(3));
  queue->playBeep(tuneAt(803, 125));
  queue->playForeground(tuneAt(4));
  EXPECT_EQ(device.playedSoFar(), (std::vector<double>{1, 800, 3, 803, 4}));
}

TEST_F(SoundQueueTest, EndingStopsThePlayingTuneAndDropsTheRest) {
  holdOnFirstTune();
  queue->playBackground(tuneAt(2));
  queue.reset();  // would hang if the held tune were not stopped
  EXPECT_EQ(device.playedSoFar(), (std::vector<double>{1}));
}

TEST(AlsaSink, PlaysOnTheNullDeviceAndEndsCleanly) {
  EXPECT_EQ(openAlsaSink("no-such-device-mailsift"), nullptr);
  std::unique_ptr<SoundSink> sink = openAlsaSink("null");
  if (!sink) GTEST_SKIP() << "built without ALSA, or no null device";
  TuneState state;
  ParsedTune quick = parseTune(state, "MF T255 L64 C D E");
  ASSERT_FALSE(quick.background);
  sink->play(quick.notes, false);
  EXPECT_TRUE(sink->beep());
  sink->play(parseTune(state, tunes::lastMessageTune).notes, true);
  sink.reset();  // with the background tune still queued
}

// ALSA's file device keeps what the sink writes: a square wave for the sounding part
// of each note, silence for the rest, at 22050 frames a second.
TEST(AlsaSink, WritesTheSamplesOfTheTune) {
  testing::ScratchDir dir;
  std::unique_ptr<SoundSink> sink = openAlsaSink("file:FILE=" + dir / "out.raw" + ",FORMAT=raw");
  if (!sink) GTEST_SKIP() << "built without ALSA, or no file device";
  sink->play({{441, 100, 50}, {0, 0, 50}}, false);
  sink.reset();
  std::string raw = dir.read("out.raw");
  ASSERT_EQ(raw.size(), 4410u * 2);
  std::vector<int16_t> samples(raw.size() / 2);
  std::memcpy(samples.data(), raw.data(), raw.size());
  int signChanges = 0;
  for (size_t i = 1; i < 2205; ++i) {
    ASSERT_NE(samples[i], 0) << i;
    signChanges += (samples[i] > 0) != (samples[i - 1] > 0);
  }
  EXPECT_NEAR(signChanges, 2 * 44, 1);  // 441 Hz for a tenth of a second
  for (size_t i = 2205; i < samples.size(); ++i) ASSERT_EQ(samples[i], 0) << i;
}

TEST(SoundSink, OpenSoundSinkAlwaysGivesASink) { EXPECT_NE(openSoundSink(), nullptr); }

// A device that opens but a worker thread the system will not start: no sink rather
// than an exception out of the start-up, so the program runs silent with the bell.
TEST(AlsaSink, AWorkerTheSystemWillNotStartGivesNoSink) {
  if (!testing::faultCasesRun()) GTEST_SKIP() << "the fault library is not preloaded";
  if (!openAlsaSink("null")) GTEST_SKIP() << "built without ALSA, or no null device";
  testing::FailedCall refused("pthread_create", EAGAIN, "thread");
  EXPECT_EQ(openAlsaSink("null"), nullptr);
  EXPECT_NE(openSoundSink(), nullptr);
}

}  // namespace
}  // namespace ms
