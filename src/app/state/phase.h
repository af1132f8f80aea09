#pragma once
// `phase`: where the program is. Other parts read it to decide what a key, an error
// or a redraw means.

namespace ms::phase {
constexpr int startUp = -2;
constexpr int setUpOnTitle = -1;  // the title screen carries the set-up menu
constexpr int noFile = 0;
constexpr int filePicked = 1;
constexpr int reading = 4;
constexpr int lastMessage = 5;
constexpr int returnToMenus = 6;
constexpr int bookmarkAndQuit = 7;
}  // namespace ms::phase
