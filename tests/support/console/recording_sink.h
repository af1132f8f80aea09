#pragma once
// The sound sink of the tests: it plays nothing and keeps every tune and beep asked of
// it, so a test checks the notes instead of listening.

#include <vector>

#include "console/sound.h"

namespace ms {

// Keeps what it was asked to play.
class RecordingSink : public SoundSink {
 public:
  struct Played {
    std::vector<Note> notes;
    bool background;
  };
  void play(const std::vector<Note>& notes, bool background) override { played.push_back({notes, background}); }
  bool beep() override {
    ++beeps;
    return true;
  }
  std::vector<Played> played;
  int beeps = 0;
};

}  // namespace ms
