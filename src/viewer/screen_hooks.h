#pragma once
// The message screen's side of the reading loop: the information line at the top of
// each unit, the places for keys, the scan tick, waiting for N and showing a unit.

#include "scan/reading_hooks.h"
#include "viewer/pass_view.h"
#include "viewer/reading_cadence.h"

namespace ms {

class ScreenHooks : public ReadingHooks {
 public:
  explicit ScreenHooks(PassView& pv) : pv_(pv), cadence_(pv) {}

  void unitTop(bool previousUnitHadHits) override;
  KeysAnswer keysMayBeLookedAt(KeyPlace place) override { return cadence_.keysMayBeLookedAt(place); }
  void continuationStarted() override;
  void unitSearched() override;
  PassRequest waitForNextRequest() override;
  void showMessage() override;

 private:
  PassView& pv_;
  ReadingCadence cadence_;
};

}  // namespace ms
