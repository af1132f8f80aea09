#include "viewer/bookmark_key.h"

#include "state/phase.h"
#include "scan/bookmark_file.h"
#include "viewer/prompts.h"

namespace ms {
namespace {

bool carriesMark(const DownloadNames& n) { return n.baseName.find(kBookmarkMark) != std::string::npos; }

// The bookmark file for the names as they will be after the pass: beside an already
// marked file its existing bookmark file, otherwise the shortened base name + "$".
std::string bookmarkFileName(const DownloadNames& n, const std::string& base) {
  if (carriesMark(n)) return n.downloadPath + bookmarkFileOf(n.downloadFileName);
  return n.downloadPath + base + kBookmarkFileMark + "." + n.extension;
}

}  // namespace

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
  std::string base = carriesMark(n) ? n.baseName : baseNameForMark(n.baseName);
  bool written = false;
  try {
    guarded(pv.errorRoute, [&] {
      written = writeBookmark(bookmarkFileName(n, base), pv.reader.messageStart) == BookmarkWrite::written;
    });
  } catch (const AbandonStep&) {
    written = false;
  }
  if (!written) {
    redrawInfoLine(pv);
    return KeyOutcome::stopKeys;
  }
  n.baseName = base;
  ui.phase = phase::bookmarkAndQuit;
  if (ui.settings.findBookmark == FindBookmark::none) ui.settings.findBookmark = FindBookmark::yes;
  redrawInfoLine(pv);
  return KeyOutcome::leavePass;
}

}  // namespace ms
