#pragma once
// The file picker on the headless console: a scratch directory to list, the keys
// typed into the picker, and its rows as they stood at each wait for a key.

#include <string>
#include <string_view>

#include "menus/file_picker.h"
#include "menus/menu_fixture.h"
#include "menus/title_screen.h"
#include "support/listing_dir.h"

namespace ms::testing {

constexpr char kUp = 24, kDown = 25;

struct Picker : MenuFixture {
  ListingDir dir;

  Picker() { names.downloadPath = dir.dosPath(); }

  // What the box's line shows from column 20: " " + line + " ".
  std::string shownAt(const TextScreen& s, int r) { return rowBytes(s, 0, r).substr(19, 41); }
  std::string marks(const TextScreen& s) { return rowBytes(s, 0, 9).substr(57, 2); }
  void pick(std::string_view keysThenEnd) {
    drawTitleScreen(ui, names);
    for (char c : keysThenEnd) {
      if (c == 'v') keys->pushKey(Key::named(NamedKey::down));
      else if (c == '^') keys->pushKey(Key::named(NamedKey::up));
      else keys->pushKeys(std::string_view(&c, 1));
    }
    pickFile(ui, names, config.extensionList, errors);
  }
  // F01.MSG to Fnn.MSG, shown as fileLine(1) to fileLine(n).
  void numberedFiles(int n) {
    for (int i = 1; i <= n; ++i) dir.writeSized((i < 10 ? "F0" : "F") + std::to_string(i) + ".MSG", 10, {2020, 1, 2, 3, 4});
  }
  void twelveFiles() { numberedFiles(12); }
  std::string fileLine(int i) {
    return std::string(i < 10 ? " F0" : " F") + std::to_string(i) + "      MSG 10        1-02-20   3:04a  ";
  }
};

}  // namespace ms::testing
