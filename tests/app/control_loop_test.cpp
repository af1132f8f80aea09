#include "app/control_loop.h"

#include <gtest/gtest.h>

#include "app/headless_app.h"
#include "app/startup.h"

namespace ms {
namespace {

TEST(ControlLoop, UntilTheMenusExistSaysSoAndEscEnds) {
  ScratchDir dir;
  dir.write("MAILSIFT.DAT", goodConfiguration());
  HeadlessApp h;
  startUp(h.app);
  h.keys->pushKeys("l\r");
  h.keys->pushKeys("\x1b");
  EXPECT_EQ(h.endStatusOf(runControlLoop), 0);
  ASSERT_EQ(h.keys->atWaits.size(), 3u);
  const TextScreen& s = h.atWait(0);
  EXPECT_EQ(rowText(s, 0, 1).substr(0, 44), "MAILSIFT: menus are not built yet - Esc ends");
  EXPECT_EQ(cellAt(s, 0, 1, 1).bg, h.app.palette.menuBackdrop);
  EXPECT_EQ(cellAt(s, 0, 25, 80).bg, h.app.palette.menuBackdrop);
}

}  // namespace
}  // namespace ms
