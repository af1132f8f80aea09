/*
 * Callers put tunes in a deque under the mutex, and one worker thread takes them from the front
 * and sounds them through two callbacks, run without the lock so that callers can queue more
 * meanwhile. Ids rise in queue order, so a foreground caller sleeps until the last played id
 * reaches its own. The destructor's stop flag ends both the worker's loop and that sleep.
 */
#include "console/sound_queue.h"

namespace ms {
namespace {

double lengthMs(const std::vector<Note>& notes) {
  double ms = 0;
  for (const Note& n : notes) ms += n.soundMs + n.silentMs;
  return ms;
}

}  // namespace

SoundQueue::SoundQueue(PlayNotes playNotes, PlayOut playOut, double maxWaitingMs)
    : playNotes_(std::move(playNotes)),
      playOut_(std::move(playOut)),
      maxWaitingMs_(maxWaitingMs),
      worker_([this] { run(); }) {}

SoundQueue::~SoundQueue() {
  {
    std::lock_guard lock(mutex_);
    // Set under the mutex, so that a thread cannot test the flag, find it false and then miss the
    // notify.
    stop_ = true;
    waiting_.clear();
  }
  wake_.notify_all();
  played_.notify_all();
  worker_.join();
}

uint64_t SoundQueue::enqueue(Tune tune) {
  tune.ms = lengthMs(tune.notes);
  uint64_t id;
  {
    std::lock_guard lock(mutex_);
    if (!tune.foreground) {
      if (tune.beep) {
        for (const Tune& t : waiting_)
          if (t.beep) return 0;
      }
      // The foreground tune is never dropped: its caller waits for it, and only it.
      while (!waiting_.empty() && !waiting_.front().foreground && waitingMs_ + tune.ms > maxWaitingMs_) {
        // With a limit of 3000, tunes of 1400 and 1200 waiting and a new one of 900, the sum is
        // 3500: the 1400 goes and 2100 remains. A tune longer than the limit is still queued, once
        // the background tunes ahead of the first foreground one are gone.
        waitingMs_ -= waiting_.front().ms;
        waiting_.pop_front();
      }
    }
    tune.id = id = ++lastId_;
    waitingMs_ += tune.ms;
    waiting_.push_back(std::move(tune));
  }
  wake_.notify_one();
  return id;
}

void SoundQueue::playBackground(const std::vector<Note>& notes) {
  if (!notes.empty()) enqueue({notes, 0, false, false});
}

void SoundQueue::playBeep(const std::vector<Note>& notes) {
  if (!notes.empty()) enqueue({notes, 0, false, true});
}

void SoundQueue::playForeground(const std::vector<Note>& notes) {
  if (notes.empty()) return;
  uint64_t id = enqueue({notes, 0, true, false});
  std::unique_lock lock(mutex_);
  played_.wait(lock, [&] { return stop_ || playedId_ >= id; });
}

void SoundQueue::run() {
  for (;;) {
    Tune tune;
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [&] { return stop_ || !waiting_.empty(); });
      if (stop_) return;
      tune = std::move(waiting_.front());
      waiting_.pop_front();
      waitingMs_ -= tune.ms;
      if (waiting_.empty()) waitingMs_ = 0;  // no drift from sums of doubles
    }
    playNotes_(tune.notes, stop_);
    bool idle;
    {
      std::lock_guard lock(mutex_);
      idle = waiting_.empty();
    }
    // A foreground caller is told only once its tune is really heard to the end.
    if (idle && !stop_) playOut_(stop_);
    {
      std::lock_guard lock(mutex_);
      playedId_ = tune.id;
    }
    played_.notify_all();
  }
}

}  // namespace ms
