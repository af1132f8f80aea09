// A name the picker lists is a name on disk: whatever characters it holds, the file
// it names is read, bookmarked, and picked again with its bookmark taken.

#include <gtest/gtest.h>

#include "app/headless_app.h"
#include "app/menus_step.h"
#include "app/reading_pass.h"
#include "app/startup.h"

namespace ms {
namespace {

// Keys that the reader's polls take from its second on: the first message (on the
// first line) has begun, so there is a place to bookmark.
void typeOnceReadingBegan(HeadlessFrontend& keys, std::string_view typed) {
  const std::vector<Key> all = testing::keysOf(typed);
  for (size_t i = 0; i < all.size(); ++i) keys.pushKey(all[i], i == 0 ? 1 : 0);
}

const char* const kCapture =
    "Msg #1\r\nFrom: Ann Ward\r\n * Origin: A\r\n\r\nMsg #2\r\nFrom: Ann Ward\r\n * Origin: B\r\n\r\n";

struct PickedNames : ::testing::TestWithParam<std::string> {
  CurrentScratchDir dir;
  HeadlessApp h;

  PickedNames() {
    dir.write("MAILSIFT.DAT", goodConfiguration());
    startUp(h.app);
  }
  // From the file menu: L, the only file, Enter to the set-up menu and Enter to start;
  // then the pass with `passKeys`, typed once the first message has begun.
  void pickAndRead(std::string_view passKeys) {
    h.keys->pushKeys("l\r\r\r");
    runMenusStep(h.app);
    typeOnceReadingBegan(*h.keys, passKeys);
    runReadingPass(h.app, passProfile(h.app));
    EXPECT_TRUE(h.keys->scriptEmpty());
    h.app.phase = phase::returnToMenus;
  }
};

TEST_P(PickedNames, AreReadBookmarkedAndPickedAgain) {
  const std::string name = GetParam();
  dir.write(name + ".MSG", kCapture);
  pickAndRead("NBy");  // bookmark and quit
  ASSERT_EQ(h.app.names.downloadFileName, name + "!.MSG");
  EXPECT_EQ(dir.read(name + "!.MSG"), kCapture);
  EXPECT_TRUE(dir.exists(name + "$.MSG"));
  EXPECT_FALSE(dir.exists(name + ".MSG"));

  pickAndRead("My");  // picked again: the pass takes its bookmark
  EXPECT_EQ(dir.read(name + ".MSG"), kCapture);  // the mark taken off, the bookmark used
  EXPECT_FALSE(dir.exists(name + "$.MSG"));
}

std::string caseName(const ::testing::TestParamInfo<std::string>& info) {
  const char* const names[] = {"Backslash", "DriveLetterLike", "LongName"};
  return names[info.index];
}

INSTANTIATE_TEST_SUITE_P(Names, PickedNames, ::testing::Values("we\\ird", "a:news", std::string(246, 'n')),
                         caseName);

// "mailsift -p 1 notes": a file without an extension is the file of that name, not
// "notes.".
TEST(StartFile, WithoutAnExtensionIsReadAndBookmarkedByItsName) {
  CurrentScratchDir dir;
  HeadlessApp h;
  dir.write("MAILSIFT.DAT", goodConfiguration());
  dir.write("notes", kCapture);
  h.app.start.startKind = PathKind::file;
  h.app.start.startPath = "notes";
  h.app.start.profile = 1;
  startUp(h.app);
  h.keys->pushKeys("\r\r");  // the set-up menu, then start
  runMenusStep(h.app);
  EXPECT_EQ(h.app.names.downloadFilePath, "notes");
  typeOnceReadingBegan(*h.keys, "NBy");
  runReadingPass(h.app, passProfile(h.app));
  EXPECT_TRUE(h.keys->scriptEmpty());
  EXPECT_EQ(dir.read("notes!"), kCapture);
  EXPECT_TRUE(dir.exists("notes$"));
}

}  // namespace
}  // namespace ms
