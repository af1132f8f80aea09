#include "viewer/bookmark_key.h"

#include "state/download_marks.h"
#include "state/phase.h"
#include "scan/bookmark_file.h"
#include "viewer/prompts.h"

namespace ms {

KeyOutcome insertBookmark(PassView& pv) {
  Ui& ui = uiOf(pv);
  if (pv.reader.atEnd || !bookmarkCanHold(pv.reader.messageStart)) {
    beep(ui.console);
    return KeyOutcome::handled;
  }
  if (!isYes(askQuestion(ui, "Insert BookMark and Quit? (y/N)", 25))) {
    redrawInfoLine(pv);
    return KeyOutcome::handled;
  }
  DownloadNames& n = pv.names;
  // The names as they will be after the pass: a file that carries the mark keeps its
  // name and its one bookmark file.
  bool carries = carriesBookmarkMark(n.baseName);
  std::string marked = carries ? n.baseName : bookmarkMarkedBaseName(n.baseName);
  std::string bookmark = n.downloadPath + bookmarkFileName(joinFileName(marked, n.extension));
  bool written = false;
  runStep([&] {
    guarded(pv.errorRoute, [&] { written = writeBookmark(bookmark, pv.reader.messageStart) == BookmarkWrite::written; });
  });
  if (!written) {
    redrawInfoLine(pv);
    return KeyOutcome::stopKeys;
  }
  // The end of the pass puts the mark on (markBookmarkedFile).
  if (!carries) n.baseName = baseNameBeforeMark(marked);
  ui.phase = phase::bookmarkAndQuit;
  if (ui.settings.findBookmark == FindBookmark::none) ui.settings.findBookmark = FindBookmark::yes;
  redrawInfoLine(pv);
  return KeyOutcome::leavePass;
}

}  // namespace ms
