#pragma once
// Notes and the sinks that sound them. The tune parser (tune.h) makes notes; a sink
// plays them: ALSA for users, silence when no device opens.

#include <memory>
#include <vector>

namespace ms {

struct Note {
  double frequencyHz = 0;  // 0: a rest
  double soundMs = 0;
  double silentMs = 0;
  bool operator==(const Note&) const = default;
};

class SoundSink {
 public:
  virtual ~SoundSink() = default;
  // Background: returns at once and the notes play on; foreground: returns when done.
  virtual void play(const std::vector<Note>& notes, bool background) = 0;
  // The short beep; returns false when the sink cannot sound it (the console then
  // rings the terminal bell).
  virtual bool beep() = 0;
};

class SilentSink : public SoundSink {
 public:
  void play(const std::vector<Note>&, bool) override {}
  bool beep() override { return false; }
};

// The ALSA sink on the default device, or a silent one when none opens.
std::unique_ptr<SoundSink> openSoundSink();

}  // namespace ms
