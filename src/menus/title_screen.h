#pragma once
// The title box across the top of the menu screen (rows 2 to 6), under which the
// file menu or the set-up menu stands.

#include <string_view>

#include "state/download_names.h"
#include "viewer/ui.h"

namespace ms {

// The notice in the 48 columns 17 to 64 of row 6, centred.
constexpr std::string_view kVersionNotice = "Download file reader  -  version 0.1";

// Clears the screen and draws the title box, then the set-up menu when `phase` is -1,
// else the file menu.
void drawTitleScreen(Ui& ui, const DownloadNames& names);
// The same with the set-up menu whatever `phase` says: the screen put back after
// help on a single-page display, where the phase must stay what it was (a missing
// download file at the next Enter is then reported as on any display).
void drawTitleScreenWithSetUpMenu(Ui& ui, const DownloadNames& names);

}  // namespace ms
