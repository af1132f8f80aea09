#pragma once
// The file picker of the file menu's L key: a box over the menu that lists the
// download files of the chosen directory and lets the user pick one.

#include <string_view>

#include "state/download_names.h"
#include "state/phase.h"
#include "state/settings.h"
#include "platform/dos_error.h"
#include "menus/file_list.h"
#include "viewer/ui.h"

namespace ms {

// Lists `downloadPath` and runs the selection. Enter on a line sets the file names,
// `phase` 1 and Find Bookmark (YES for a base name holding "!", else none); Esc, or
// any key when nothing was listed, changes nothing. Returns with the file menu drawn.
void pickFile(Ui& ui, DownloadNames& names, std::string_view extensionList, const ErrorRoute& errors);

// The pick itself, also of a file named on the command line: the names of `hostName`
// in `downloadPath`, `phase` 1, NoEcho to turn over when its pass is set up, and Find
// Bookmark YES for a base name holding "!".
void chooseDownloadFile(DownloadNames& names, Settings& settings, Phase& phase, std::string_view hostName);

// Wipes the picker box and draws the file menu again.
void closePicker(Ui& ui, const DownloadNames& names);

}  // namespace ms
