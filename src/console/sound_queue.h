#pragma once
// Tunes played one after another on a worker thread, so that a background tune lets
// the program go on. The device side is two callbacks, which keeps the queue free of
// any sound library and testable on its own.

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "console/sound.h"

namespace ms {

class SoundQueue {
 public:
  // Sounds one tune on the worker; returns early once `stop` turns true.
  using PlayNotes = std::function<void(const std::vector<Note>&, const std::atomic<bool>& stop)>;
  // Lets the device play out what it holds; called when the queue runs empty. Also
  // returns early once `stop` turns true.
  using PlayOut = std::function<void(const std::atomic<bool>& stop)>;

  // Waiting background tunes are kept to about `maxWaitingMs` of sound: a tune that
  // would go beyond drops the oldest waiting ones, so sound never lags far behind
  // (a tick a scanned message would otherwise pile up for minutes).
  SoundQueue(PlayNotes playNotes, PlayOut playOut, double maxWaitingMs = 3000);
  // Drops what waits, stops the tune that plays and ends the worker.
  ~SoundQueue();
  SoundQueue(const SoundQueue&) = delete;
  SoundQueue& operator=(const SoundQueue&) = delete;

  void playBackground(const std::vector<Note>& notes);
  // Returns when the tunes before it and this one have played.
  void playForeground(const std::vector<Note>& notes);
  // A background tune that is dropped while another beep still waits, so that a
  // held key does not queue a long row of beeps.
  void playBeep(const std::vector<Note>& notes);

 private:
  struct Tune {
    std::vector<Note> notes;
    uint64_t id = 0;
    bool foreground = false;
    bool beep = false;
    double ms = 0;
  };
  uint64_t enqueue(Tune tune);
  void run();

  PlayNotes playNotes_;
  PlayOut playOut_;
  double maxWaitingMs_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable played_;
  std::deque<Tune> waiting_;
  double waitingMs_ = 0;
  uint64_t lastId_ = 0;
  uint64_t playedId_ = 0;
  std::atomic<bool> stop_{false};
  std::thread worker_;  // last: starts when everything above is ready
};

}  // namespace ms
