#include "viewer/bookmark_key.h"

#include "state/download_marks.h"
#include "state/phase.h"
#include "platform/files.h"
#include "scan/bookmark_file.h"
#include "viewer/prompts.h"

namespace ms {
namespace {

// The marked name must be free before anything is written: a bookmark file beside
// another file's marked name would become that file's bookmark.
void writeBookmarkForFreeName(const std::string& markedFile, const std::string& bookmark, int64_t position) {
  if (fileExists(markedFile)) throw DosError(err::fileAlreadyExists, markedFile + ": the marked name is taken");
  writeBookmark(bookmark, position);
}

}  // namespace

KeyOutcome insertBookmark(PassView& pv) {
  Ui& ui = uiOf(pv);
  const Reader& r = pv.reader;
  // A continuation is no place to start reading: its message is.
  const int64_t position = r.messageStart < 0 ? r.wholeMessageStart : r.messageStart;
  // At the end of the file, or before any message began (a capture followed while it
  // is still empty), there is nothing to come back to.
  if (r.atEnd || position == 0) {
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
  std::string markedFile = filePathIn(n.downloadPath, joinFileName(marked, n.extension));
  std::string bookmark = filePathIn(n.downloadPath, bookmarkFileName(joinFileName(marked, n.extension)));
  bool written = runStep([&] {
    guarded(pv.errorRoute, [&] {
      if (carries) writeBookmark(bookmark, position);
      else writeBookmarkForFreeName(markedFile, bookmark, position);
    });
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
