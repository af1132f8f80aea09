#pragma once
// The three help screens, each drawn whole onto text page 3 (page 0 on a single-page
// display); drawing one records it as the screen page 3 holds.

#include "help/help_view.h"

namespace ms {

namespace help_screen {
constexpr int hotKeys = 1;
constexpr int fileNames = 2;
constexpr int infoLine = 3;
}  // namespace help_screen

// Screen 1, 2 or 3.
void drawHelpScreen(HelpView& h, int screen);

// The keys of the message screen.
void drawHotKeysHelp(HelpView& h);
// The download file being read and the add-to files of F1 to F10 and Alt+F1 to Alt+F10.
void drawFileNamesHelp(HelpView& h);
// Row 8 of the file-name screen: "Reading:  " and the download file's path.
void drawReadingLine(HelpView& h);
// The information line on row 25 with its current contents, and a picture naming its
// parts and its action messages.
void drawInfoLineHelp(HelpView& h);

}  // namespace ms
