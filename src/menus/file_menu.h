#pragma once
// The file menu under the title box: the download directory, the picker, and for a
// file that has been read, marking it as done or deleting it.

#include <string>
#include <string_view>

#include "state/download_names.h"
#include "state/phase.h"
#include "config/configuration.h"
#include "platform/dos_error.h"
#include "viewer/ui.h"

namespace ms {

// Rows 7 to 17 of the menu box for the file menu.
void drawFileMenu(Ui& ui, const DownloadNames& names);

// The key loop; returns when Enter is pressed with a file chosen (`phase` above 0).
// Esc asks whether to leave the program.
void runFileMenu(Ui& ui, DownloadNames& names, const Configuration& config, const ErrorRoute& errors);

// A typed directory as the program keeps and shows it: "" stays ""; otherwise in the
// case it was typed in, "\" as "/", and ending in "/".
std::string normalisedDownloadPath(std::string_view typed);
// A new download directory, as P enters it (also one named on the command line): no
// file chosen in it yet, `phase` 0.
void setDownloadPath(DownloadNames& names, Phase& phase, std::string_view typed);

// The keys' actions, each drawing what it changes.
void enterDownloadPath(Ui& ui, DownloadNames& names);
void markDownloadFile(Ui& ui, DownloadNames& names, const ErrorRoute& errors);
void deleteDownloadFile(Ui& ui, DownloadNames& names, const ErrorRoute& errors);

}  // namespace ms
