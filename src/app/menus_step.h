#pragma once
// The menus' part of the control loop: the title screen and the file menu until a
// file is chosen whose extension a message format reads, the NoEcho toggle of a
// fresh pick, the download file's path, and the set-up menu until Enter starts the
// pass.

#include "app/app.h"
#include "config/configuration.h"

namespace ms {

void runMenusStep(App& app);

// The message format chosen for the pass (valid once runMenusStep has returned). The
// pass gives its reader the end marker of this format for the NoEcho mode in force
// (setEndMarker), which is what the toggle of a pick loads.
inline const Profile& passProfile(const App& app) {
  return app.configuration.profiles[static_cast<size_t>(app.profileNumber - 1)];
}

}  // namespace ms
