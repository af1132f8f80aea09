#pragma once
// One reading pass over the chosen download file: the search words settled, fresh
// records for the pass, the file opened (at its bookmark when one is to be used), the
// reading loop, and the end of the pass, where the last message stays on screen until
// a key decides.

#include <string_view>

#include "app/app.h"
#include "viewer/pass_view.h"

namespace ms {

// Reads `app.names.downloadFilePath` with `profile`. Returns when the menus are to
// come back: the pass was left (M or B answered yes), M was answered yes at the last
// message, or the file could not be opened or read (the error handler has said so).
// The program ends from inside (ProgramEnd) through the exit question.
void runReadingPass(App& app, const Profile& profile, const ScreenOperations& operations = {});

// The download file names of a DOS path: directory with its separator, base name and
// extension.
DownloadNames downloadNamesOf(std::string_view dosPath);

// A pass without the menus, for tests: `dosPath` becomes the download file.
void runPassOnFile(App& app, std::string_view dosPath, const Profile& profile,
                   const ScreenOperations& operations = {});

}  // namespace ms
