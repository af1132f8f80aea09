#pragma once
// The message screen's side of the reading loop: the information line at the top of
// each unit, the polling points, the scan tick, waiting for N and showing a unit.

#include <chrono>
#include <cstdint>

#include "scan/reading_hooks.h"
#include "viewer/pass_view.h"

namespace ms {

class ScreenHooks : public ReadingHooks {
 public:
  explicit ScreenHooks(PassView& pv) : pv_(pv) {}

  void unitTop(bool previousUnitHadHits) override;
  PassRequest poll() override;
  int quietPolls() override;
  void passQuietPolls(int polls) override;
  bool passPollsWithoutKey(int polls) override;
  void continuationStarted() override;
  void unitSearched() override;
  PassRequest waitForNextRequest() override;
  void showMessage() override;

 private:
  // The processed count of units passed over moves faster than anyone can read: it
  // is drawn a few times a second, and exactly whenever a key or a message needs it.
  void showProcessedCount();
  void drawCountsWhenDue();

  PassView& pv_;
  bool countStale_ = false;
  unsigned unitsSinceClock_ = 0;
  std::chrono::steady_clock::time_point countDueAt_{};
};

}  // namespace ms
