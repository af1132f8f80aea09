#include "app/control_loop.h"

#include "app/menus_step.h"
#include "app/reading_pass.h"

namespace ms {

void runControlLoop(App& app) {
  for (;;) {
    runMenusStep(app);
    runReadingPass(app, passProfile(app));
  }
}

}  // namespace ms
