#pragma once
// What the reading loop calls out to. The message screen implements it for the
// interactive program; mailsift-scan implements it with no keyboard and a printer of
// qualifying units. Kept narrow so the reader knows nothing of screens.

#include <limits>

#include "scan/pass_request.h"

namespace ms {

// A place in the reading where keys may be looked at. The reader comes to one after
// every line it scans or searches, after every piece of a long line, and after a
// unit's lines are read.
struct KeyPlace {
  // The places gone by since the last one, this one included: more than one when the
  // reader went through a run of lines in one step. 0 asks only how far it may go.
  int lines = 1;
  // The lines were gone through ahead of the keys, and stand only when none came
  // among them: no key is taken here, and the answer may send the reader back over
  // them, place by place.
  bool ahead = false;
};

// Where no key can come, a step goes as far as the reader likes.
constexpr int kAnyLines = std::numeric_limits<int>::max();

struct KeysAnswer {
  PassRequest asked = PassRequest::stay;  // what the keys taken here asked
  bool goBack = false;                    // ahead: a key came among the lines
  int linesInOneStep = 1;                 // lines that may go by before the next place, at least 1
};

class ReadingHooks {
 public:
  virtual ~ReadingHooks() = default;
  // Top of the loop, before a unit is prepared; whether the unit before had hits.
  virtual void unitTop(bool previousUnitHadHits) = 0;
  // A place where keys may be looked at: when keys came, what they asked of the loop.
  virtual KeysAnswer keysMayBeLookedAt(KeyPlace place) = 0;
  // False when a unit shown goes nowhere its lines are read (counts alone): the
  // reader may then leave them uncopied.
  virtual bool showsLines() { return true; }
  // True when a unit shown is read before the file is read on, through
  // Slot::linesInPlace: the reader may then leave the lines of a unit it walked in the
  // block where they lie.
  virtual bool readsLinesInPlace() { return false; }
  // A continuation unit started.
  virtual void continuationStarted() = 0;
  // A unit was read and searched; called for every such unit.
  virtual void unitSearched() = 0;
  // The prepared unit qualifies: returns `next` when it is to be shown, or the request
  // (re-read, leave the pass) that came while it waited.
  virtual PassRequest waitForNextRequest() = 0;
  // Shows the prepared unit: the fill slot becomes the display slot.
  virtual void showMessage() = 0;
};

}  // namespace ms
