#pragma once
// `phase`: where the program is. Other parts ask it the questions below to decide what
// a key, an error or a redraw means; the values are the ones the program has always
// used, so their order still reads as the road through a run.

namespace ms {

enum class Phase {
  startUp = -2,
  setUpOnTitle = -1,  // the title screen carries the set-up menu
  noFile = 0,
  filePicked = 1,
  reading = 4,
  lastMessage = 5,
  returnToMenus = 6,
  bookmarkAndQuit = 7,
};

namespace phase {
constexpr Phase startUp = Phase::startUp;
constexpr Phase setUpOnTitle = Phase::setUpOnTitle;
constexpr Phase noFile = Phase::noFile;
constexpr Phase filePicked = Phase::filePicked;
constexpr Phase reading = Phase::reading;
constexpr Phase lastMessage = Phase::lastMessage;
constexpr Phase returnToMenus = Phase::returnToMenus;
constexpr Phase bookmarkAndQuit = Phase::bookmarkAndQuit;
}  // namespace phase

// The message screen is up: a pass reads, or its last message is shown.
constexpr bool messageScreenUp(Phase p) { return p == Phase::reading || p == Phase::lastMessage; }
// M or B was answered yes: the pass ends without showing more.
constexpr bool leavingPass(Phase p) { return p == Phase::returnToMenus || p == Phase::bookmarkAndQuit; }
// Back in the menus from a pass over the file: it can be marked or deleted.
constexpr bool fileWasRead(Phase p) { return leavingPass(p); }
// A download file is chosen, picked just now or read in a pass.
constexpr bool fileChosen(Phase p) { return p == Phase::filePicked || fileWasRead(p); }

constexpr int phaseNumber(Phase p) { return static_cast<int>(p); }

}  // namespace ms
