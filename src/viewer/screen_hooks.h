#pragma once
// The message screen's side of the reading loop: the information line at the top of
// each unit, the polling points, the scan tick, waiting for N and showing a unit.

#include "scan/reading_hooks.h"
#include "viewer/pass_view.h"

namespace ms {

class ScreenHooks : public ReadingHooks {
 public:
  explicit ScreenHooks(PassView& pv) : pv_(pv) {}

  void unitTop(bool previousUnitHadHits) override;
  PassRequest poll() override;
  void continuationStarted() override;
  void unitSearched() override;
  PassRequest waitForNextRequest() override;
  void showMessage() override;

 private:
  PassView& pv_;
};

}  // namespace ms
