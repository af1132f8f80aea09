#pragma once
// The message format of the chosen download file: the first profile whose
// extensions hold the file's extension, in any case of letters on either side.

#include "state/download_names.h"
#include "config/configuration.h"
#include "viewer/ui.h"

namespace ms {

// 1-based profile number; 0 when no format takes the extension, after saying so on
// row 25 and waiting for a key, so the menu can go on. `forced` (1 to 5, from the
// command line) is the format of every file, whatever its extension, when the
// configuration has it.
int chooseDownloadProfile(Ui& ui, const DownloadNames& names, const Configuration& config, int forced = 0);

}  // namespace ms
