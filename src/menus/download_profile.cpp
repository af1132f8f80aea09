#include "menus/download_profile.h"

#include <algorithm>

#include "config/format_choice.h"
#include "platform/ascii.h"
#include "menus/menu_box.h"
#include "viewer/prompts.h"

namespace ms {

int chooseDownloadProfile(Ui& ui, const DownloadNames& names, const Configuration& config, int forced) {
  // NEWS.MSG.gz is read by the format of MSG.
  std::string extension = extensionOfPath(names.downloadFileName);
  // A --config path can be long: its end names it and the notice stays on the row.
  std::string configName = keepEnd(shownName(config.configFileName), 24);
  std::string notice;
  if (forced > 0) {
    if (forced <= config.profilesRead) return forced;
    notice = "No message format " + std::to_string(forced) + " in " + configName + "!";
  } else {
    int profile = extension.empty() ? 0 : chooseProfile(config, extension);
    if (profile > 0) return profile;
    notice = "No message format in " + configName + " reads ." + keepEnd(shownName(extension), 8) + " files!";
  }
  constexpr std::string_view kGoOn = " - Press a key...";
  int column = std::max(1, (80 - static_cast<int>(notice.size() + kGoOn.size())) / 2 + 1);
  showRowNotice(ui, RowNotice{column, notice, std::string(kGoOn)});
  return 0;
}

}  // namespace ms
