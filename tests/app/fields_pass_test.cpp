// mailsift --in: a pass that counts a name only in the fields chosen shows only the
// messages with a hit there, and highlights only those hits.

#include <gtest/gtest.h>

#include <string>

#include "app/headless_app.h"
#include "app/reading_pass.h"
#include "app/startup.h"

namespace ms {
namespace {

bool highlighted(const TextScreen& s, int row, int column) {
  const int page = s.visiblePage;
  const Cell here = cellAt(s, page, row, column), plain = cellAt(s, page, 1, 1);
  return here.fg * 8 + here.bg != plain.fg * 8 + plain.bg;
}

TEST(FieldsPass, OnlyHitsInTheChosenFieldsAreShownAndHighlighted) {
  CurrentScratchDir dir;
  dir.write("MAILSIFT.DAT", goodConfiguration());
  dir.write("MSGS.MSG",
            "Msg #1\r\nFrom: Bo Lind\r\nTo: All\r\n\r\nAnn Ward was here\r\n * Origin: x\r\n"
            "Msg #2\r\nFrom: Cy Moss\r\nTo: Ann Ward\r\n\r\nBo Lind too\r\n * Origin: y\r\n"
            "Msg #3\r\nFrom: Ann Ward   To: Bo Lind\r\nSubj: for Ann Ward\r\n\r\nAnn Ward again\r\n * Origin: z\r\n");
  HeadlessApp h;
  App& app = h.app;
  app.start.in = *fieldChoiceNamed("from");
  startUp(app);
  app.phase = phase::filePicked;
  app.settings.noEchoMode = NoEchoMode::off;
  for (const Key& key : {Key::character('N'), Key::named(NamedKey::esc), Key::character('y')})
    h.keys->pushKey(key, 1L << 40);
  const Profile profile = app.configuration.profiles[0];
  h.endStatusOf([&](App& a) { runPassOnFile(a, "MSGS.MSG", profile, ScreenOperations{}); });

  const TextScreen& first = h.atWait(0);
  EXPECT_EQ(rowText(first, first.visiblePage, 1).substr(0, 6), "Msg #1");
  EXPECT_TRUE(highlighted(first, 2, 7));   // Bo Lind, in From
  EXPECT_FALSE(highlighted(first, 5, 1));  // Ann Ward, in the body
  // Message 2 holds names in To and the body only: passed over.
  const TextScreen& next = h.atWait(1);
  EXPECT_EQ(rowText(next, next.visiblePage, 1).substr(0, 6), "Msg #3");
  EXPECT_TRUE(highlighted(next, 2, 7));    // Ann Ward, in From
  EXPECT_FALSE(highlighted(next, 2, 22));  // Bo Lind, in To on the same line
  EXPECT_FALSE(highlighted(next, 3, 11));  // in Subject
  EXPECT_FALSE(highlighted(next, 5, 1));   // in the body
}

}  // namespace
}  // namespace ms
