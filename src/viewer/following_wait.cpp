#include "viewer/following_wait.h"

#include "viewer/hot_keys.h"

namespace ms {

FollowingWait::FollowingWait(PassView& pv, const std::string& hostPath) : pv_(pv), watch_(hostPath, -1) {}

bool FollowingWait::wait() {
  Console& console = uiOf(pv_).console;
  if (!shown_) {
    // The colour stays: it blinks as " Searching..." did once N has been pressed.
    pv_.info.actionMessage = action::following;
    redrawInfoLine(pv_);
    shown_ = true;
  }
  const std::optional<Key> key = waitKeyOrInput(console, watch_.changeDescriptor(), watch_.lookEvery());
  if (!key) {
    watch_.takeEvents();
    return true;
  }
  const PassRequest asked = dispatchHotKeys(pv_, *key);
  if (abandonsUnit(asked)) {
    resumed();
    throw LeftInLine{asked};
  }
  return true;
}

void FollowingWait::resumed() {
  if (!shown_) return;
  shown_ = false;
  // A key may have put another text there meanwhile (a device action, a question).
  if (pv_.info.actionMessage != action::following) return;
  pv_.info.actionMessage = action::searching;
  redrawInfoLine(pv_);
}

}  // namespace ms
