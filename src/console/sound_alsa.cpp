#include "console/sound_alsa.h"

#include "console/sound_queue.h"

#ifdef MAILSIFT_HAVE_ALSA
#include <alsa/asoundlib.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <mutex>
#include <system_error>
#include <thread>
#endif

namespace ms {

#ifdef MAILSIFT_HAVE_ALSA
namespace {

constexpr unsigned kRate = 22050;
constexpr int16_t kAmplitude = 6000;  // a square wave is loud; keep it well below full scale
constexpr size_t kChunkFrames = kRate / 50;  // 20 ms: how soon a stop is noticed
constexpr unsigned kLatencyUs = 100000;
constexpr int kWaitMs = 100;
constexpr int kDrainLimitMs = 1000;  // well beyond the device's buffer
constexpr double kLongestNoteMs = 60000;  // bounds what a malformed tune can ask for
const std::vector<Note> kBeep = {{800, 125, 0}};

// ALSA writes its complaints to stderr, which would tear the full-screen display.
void quietAlsaError(const char*, int, const char*, int, const char*, ...) {}

void silenceAlsaErrors() {
  static std::once_flag once;
  std::call_once(once, [] { snd_lib_error_set_handler(quietAlsaError); });
}

struct ClosePcm {
  void operator()(snd_pcm_t* pcm) const {
    snd_pcm_drop(pcm);
    snd_pcm_close(pcm);
  }
};
using PcmHandle = std::unique_ptr<snd_pcm_t, ClosePcm>;

class AlsaSink : public SoundSink {
 public:
  explicit AlsaSink(PcmHandle pcm)
      : pcm_(std::move(pcm)),
        queue_([this](const std::vector<Note>& notes, const std::atomic<bool>& stop) { render(notes, stop); },
               [this](const std::atomic<bool>& stop) { playOut(stop); }) {}

  void play(const std::vector<Note>& notes, bool background) override {
    if (background) queue_.playBackground(notes);
    else queue_.playForeground(notes);
  }
  bool beep() override {
    queue_.playBeep(kBeep);
    return true;
  }

 private:
  // Worker thread only. Frames are counted from the start of the tune, so that the
  // rounding of one note does not add up over many.
  void render(const std::vector<Note>& notes, const std::atomic<bool>& stop) {
    double endMs = 0;
    size_t framesDone = 0;
    auto framesTo = [&](double ms) {
      endMs += std::clamp(ms, 0.0, kLongestNoteMs);
      size_t target = static_cast<size_t>(std::llround(endMs * kRate / 1000.0));
      size_t frames = target - framesDone;
      framesDone = target;
      return frames;
    };
    for (const Note& n : notes) {
      if (stop) return;
      writeTone(n.frequencyHz, framesTo(n.soundMs), stop);
      writeTone(0, framesTo(n.silentMs), stop);
    }
  }

  void writeTone(double hz, size_t frames, const std::atomic<bool>& stop) {
    double step = hz > 0 ? hz / kRate : 0;
    while (frames > 0 && !stop) {
      size_t n = std::min(frames, kChunkFrames);
      for (size_t i = 0; i < n; ++i) {
        chunk_[i] = step == 0 ? 0 : (phase_ < 0.5 ? kAmplitude : -kAmplitude);
        phase_ += step;
        if (phase_ >= 1) phase_ -= 1;
      }
      if (!writeFrames(n, stop)) return;
      frames -= n;
    }
  }

  // The device is open without blocking, so that a stuck sound server never holds
  // the worker past a stop, and so never the program's end.
  bool writeFrames(size_t n, const std::atomic<bool>& stop) {
    const int16_t* p = chunk_;
    while (n > 0) {
      snd_pcm_sframes_t written = snd_pcm_writei(pcm_.get(), p, n);
      if (written == -EAGAIN) {
        if (stop) return false;
        snd_pcm_wait(pcm_.get(), kWaitMs);
        continue;
      }
      if (written < 0) written = snd_pcm_recover(pcm_.get(), static_cast<int>(written), 1);
      if (written < 0) return false;  // the device is gone: the rest of the tune is lost
      p += written;
      n -= static_cast<size_t>(written);
    }
    return true;
  }

  void playOut(const std::atomic<bool>& stop) {
    snd_pcm_t* pcm = pcm_.get();
    snd_pcm_drain(pcm);  // without blocking: the device drains while we look
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kDrainLimitMs);
    while (snd_pcm_state(pcm) == SND_PCM_STATE_DRAINING && !stop && std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    snd_pcm_drop(pcm);
    snd_pcm_prepare(pcm);
    phase_ = 0;
  }

  PcmHandle pcm_;  // closed after the queue's worker has ended
  int16_t chunk_[kChunkFrames] = {};
  double phase_ = 0;
  SoundQueue queue_;  // last: its worker uses everything above
};

}  // namespace
#endif

std::unique_ptr<SoundSink> openAlsaSink([[maybe_unused]] const std::string& device) {
#ifdef MAILSIFT_HAVE_ALSA
  silenceAlsaErrors();
  snd_pcm_t* raw = nullptr;
  // Without blocking: a busy device must not hold the program's start.
  if (snd_pcm_open(&raw, device.c_str(), SND_PCM_STREAM_PLAYBACK, SND_PCM_NONBLOCK) < 0) return nullptr;
  PcmHandle pcm(raw);
  if (snd_pcm_set_params(raw, SND_PCM_FORMAT_S16, SND_PCM_ACCESS_RW_INTERLEAVED, 1, kRate, 1, kLatencyUs) < 0)
    return nullptr;
  try {
    return std::make_unique<AlsaSink>(std::move(pcm));
  } catch (const std::system_error&) {
    return nullptr;  // no worker to play on: the program goes on silent, with the bell
  }
#else
  return nullptr;
#endif
}

std::unique_ptr<SoundSink> openSoundSink() {
  if (auto sink = openAlsaSink("default")) return sink;
  return std::make_unique<SilentSink>();
}

}  // namespace ms
