#pragma once
// What the reading loop calls out to. The message screen implements it for the
// interactive program; mailsift-scan implements it with no keyboard and a printer of
// qualifying units. Kept narrow so the reader knows nothing of screens.

namespace ms {

class ReadingHooks {
 public:
  virtual ~ReadingHooks() = default;
  // Top of the loop, before a unit is prepared: the searching flag, the information
  // line (whole, or only the processed count when the previous unit had no hits and
  // only units with hits are shown), and the count-down of the re-read state.
  virtual void unitTop(bool previousUnitHadHits) = 0;
  // A polling point: when a key is waiting, run the hot keys on every waiting key.
  virtual void poll() = 0;
  // False when no key can ever come (a batch pass): the loop then skips the polls of
  // every line, and the questions after them.
  virtual bool hasKeyboard() { return true; }
  // A re-read was asked for: the unit being prepared is given up.
  virtual bool rereadAsked() = 0;
  // A re-read is asked for or under way (the re-read state is not 0): the loop does
  // not end at the end of the file while one is pending.
  virtual bool rereadPending() = 0;
  // The pass is being left (return to the menus, or bookmark and quit).
  virtual bool leavingPass() = 0;
  // A continuation unit started: redraw the information line.
  virtual void continuationStarted() = 0;
  // A unit was read and searched; called for every such unit. The hook plays the
  // scan tick when sound is on and only units with search words are shown.
  virtual void unitSearched() = 0;
  // The prepared unit qualifies: returns when it is to be shown, when a re-read was
  // asked for, or when the pass is to be left.
  virtual void waitForNextRequest() = 0;
  // Shows the prepared unit: the fill slot becomes the display slot.
  virtual void showMessage() = 0;
};

}  // namespace ms
