#include "menus/download_profile.h"

#include <algorithm>

#include "platform/ascii.h"
#include "menus/menu_box.h"
#include "viewer/prompts.h"

namespace ms {

int chooseDownloadProfile(Ui& ui, const DownloadNames& names, const Configuration& config) {
  std::string extension = upperCasedAscii(names.extension);
  int profile = extension.empty() ? 0 : chooseProfile(config, extension);
  if (profile > 0) return profile;

  std::string shown = keepEnd(shownName(extension), 8);
  std::string notice = "No message format in " + config.configFileName + " reads ." + shown + " files!";
  constexpr std::string_view kGoOn = " - Press a key...";
  int column = std::max(1, (80 - static_cast<int>(notice.size() + kGoOn.size())) / 2 + 1);
  showRowNotice(ui, RowNotice{column, notice, std::string(kGoOn)});
  return 0;
}

}  // namespace ms
