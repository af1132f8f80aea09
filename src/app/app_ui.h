#pragma once
// The narrow view of App that screens and prompts draw through.

#include "app/app.h"
#include "viewer/ui.h"

namespace ms {

inline Ui uiOf(App& app) {
  return Ui{app.console, app.palette, app.settings, app.phase, app.shared};
}

}  // namespace ms
