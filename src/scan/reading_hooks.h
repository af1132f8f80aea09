#pragma once
// What the reading loop calls out to. The message screen implements it for the
// interactive program; mailsift-scan implements it with no keyboard and a printer of
// qualifying units. Kept narrow so the reader knows nothing of screens.

#include "scan/pass_request.h"

namespace ms {

class ReadingHooks {
 public:
  virtual ~ReadingHooks() = default;
  // Top of the loop, before a unit is prepared: the searching flag and the information
  // line (whole, or only the processed count when the previous unit had no hits and
  // only units with hits are shown).
  virtual void unitTop(bool previousUnitHadHits) = 0;
  // A polling point: when a key is waiting, run the hot keys on every waiting key, and
  // say what they asked of the loop.
  virtual PassRequest poll() = 0;
  // False when no key can ever come (a batch pass): the loop then skips the polls of
  // every line.
  virtual bool hasKeyboard() { return true; }
  // How many polls from now on are sure to find no key and change nothing, and
  // taking that many of them at once (at most what quietPolls said): a search may
  // then go through as many lines in one step.
  virtual int quietPolls() { return 0; }
  virtual void passQuietPolls(int) {}
  // Takes `polls` polls at once where none of them would find a key: true, and they
  // count as made (looks at the terminal that fall due among them included); false
  // when a key is waiting, which the next poll then finds.
  virtual bool passPollsWithoutKey(int) { return false; }
  // False when a unit shown goes nowhere its lines are read (counts alone): the
  // reader may then leave them uncopied.
  virtual bool showsLines() { return true; }
  // True when a unit shown is read before the file is read on, through
  // Slot::linesInPlace: the reader may then leave the lines of a unit it walked in the
  // block where they lie.
  virtual bool readsLinesInPlace() { return false; }
  // A continuation unit started: redraw the information line.
  virtual void continuationStarted() = 0;
  // A unit was read and searched; called for every such unit. The hook plays the
  // scan tick when sound is on and only units with search words are shown.
  virtual void unitSearched() = 0;
  // The prepared unit qualifies: returns `next` when it is to be shown, or the request
  // (re-read, leave the pass) that came while it waited.
  virtual PassRequest waitForNextRequest() = 0;
  // Shows the prepared unit: the fill slot becomes the display slot.
  virtual void showMessage() = 0;
};

}  // namespace ms
