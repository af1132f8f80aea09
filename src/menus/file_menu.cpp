#include "menus/file_menu.h"

#include <algorithm>

#include "state/download_marks.h"
#include "state/phase.h"
#include "platform/cp437.h"
#include "platform/files.h"
#include "menus/file_picker.h"
#include "menus/menu_box.h"
#include "viewer/prompts.h"

namespace ms {
namespace {

constexpr int kPathColumn = 47;
constexpr int kPathWidth = 77 - kPathColumn + 1;
// The longest names the row-25 texts take and still end by column 79, where row 25
// would otherwise be written over from column 1.
constexpr size_t kMarkQuestionName = 38;
constexpr size_t kDeleteQuestionPath = 39;
constexpr size_t kDeletingNoticePath = 62;

void drawMarkAndDeleteLines(Ui& ui, const DownloadNames& names) {
  const Palette& p = ui.palette;
  if (!fileWasRead(ui.phase)) {
    for (int row = 14; row <= 16; ++row) drawBoxRow(ui, row, {});
    return;
  }
  bool markable = !carriesFileMenuMark(names.baseName) && ui.settings.findBookmark == FindBookmark::none;
  if (markable) {
    drawBoxRow(ui, 14, std::string(25, ' ') + "( )ark File");
    writeAt(ui, 14, 30, "M", p.highlight, p.boxBackground);
  } else {
    drawBoxRow(ui, 14, {});
  }
  drawBoxRow(ui, 15, std::string(25, ' ') + "( )elete File");
  writeAt(ui, 15, 30, "D", p.highlight, p.boxBackground);
  drawBoxRow(ui, 16, {});
}

void drawBottomWithTab(Ui& ui, const DownloadNames& names) {
  const Palette& p = ui.palette;
  writeAt(ui, 17, 2, boxBottomLine(), p.boxText, p.boxBackground);
  if (names.downloadFileName.empty()) return;
  std::string tab;
  tab += box::tabLeft;
  tab += "  <     > for SET-UP  ";
  tab += box::tabRight;
  writeAt(ui, 17, 29, tab, p.boxText, p.boxBackground);
  writeAt(ui, 17, 33, "Enter", p.highlight, p.boxBackground);
}

// A file can be marked once it has been read, unless it is marked already or
// carries a bookmark.
bool markOffered(const Ui& ui, const DownloadNames& names) {
  return fileWasRead(ui.phase) && !carriesFileMenuMark(names.baseName) &&
         ui.settings.findBookmark == FindBookmark::none;
}

}  // namespace

void drawFileMenu(Ui& ui, const DownloadNames& names) {
  const Palette& p = ui.palette;
  drawBoxRow(ui, 7, {});
  drawHeading(ui, "File Menu Options (file name):  ", names.downloadFileName);
  drawBoxRow(ui, 9, std::string(15, ' ') + "(Press highlighted keys to activate options)");
  drawBoxRow(ui, 10, {});
  drawBoxRow(ui, 11, {});
  drawBoxRow(ui, 12, std::string(10, ' ') + "Enter New Download File ( )ath:  ");
  writeAt(ui, 12, 39, "P", p.highlight, p.boxBackground);
  drawBoxRow(ui, 13, std::string(20, ' ') + "( )ist File Names in:  ");
  writeAt(ui, 13, 25, "L", p.highlight, p.boxBackground);
  std::u32string path = names.downloadPath.empty() ? U"(default directory)" : shownCharacters(names.downloadPath);
  writeCharactersAt(ui, 13, kPathColumn, keepEnd(path, kPathWidth), p.highlight, p.boxBackground);
  drawMarkAndDeleteLines(ui, names);
  drawBottomWithTab(ui, names);
}

std::string normalisedDownloadPath(std::string_view typed) {
  if (typed.empty()) return {};
  // The case as typed: it is looked up first, so of directories that differ only in
  // case each can be reached (files.h hostPath). "\\" separates as "/" does, and the
  // path is kept, and shown, in the host's form.
  std::string path(typed);
  std::replace(path.begin(), path.end(), '\\', '/');
  if (path.back() != '/') path += '/';
  return path;
}

void setDownloadPath(DownloadNames& names, Phase& phase, std::string_view typed) {
  names = DownloadNames{normalisedDownloadPath(typed), {}, {}, {}, {}};
  phase = phase::noFile;
}

void enterDownloadPath(Ui& ui, DownloadNames& names) {
  TextScreen& s = ui.console.screen;
  setColours(s, ui.palette.highlight, ui.palette.boxBackground);
  locate(s, 12, kPathColumn);
  setCursorShape(s, true, 0, 7);
  // Typed as text, every character the field can show kept: a host path is UTF-8.
  setDownloadPath(names, ui.phase, readTextInBox(ui));
  setCursorShape(s, false, 3, 3);
  drawFileMenu(ui, names);
}

void markDownloadFile(Ui& ui, DownloadNames& names, const ErrorRoute& errors) {
  std::string name = keepEnd(shownName(names.downloadFileName), kMarkQuestionName);
  if (isYes(askQuestion(ui, "Mark " + name + "? (y/N)", 30))) {
    DownloadNames before = names;
    names.baseName = fileMenuMarkedBaseName(names.baseName);
    names.downloadFileName = joinFileName(names.baseName, names.extension);
    std::string target = filePathIn(names.downloadPath, names.downloadFileName);
    // The file keeps its name when the rename fails (a file of the marked name
    // exists, say): so does the menu, whole, whatever was cut for the mark.
    if (renameWithoutReplacing(errors, before.downloadFilePath, target)) names.downloadFilePath = target;
    else names = before;
    drawFileMenu(ui, names);
  }
  restoreBottomLine(ui);
}

void deleteDownloadFile(Ui& ui, DownloadNames& names, const ErrorRoute& errors) {
  playTune(ui.console, tunes::deleteWarningTune);  // whatever the sound setting
  std::string path = shownName(names.downloadFilePath);
  std::string asked = keepEnd(path, kDeleteQuestionPath);
  int column = std::max(1, (40 - static_cast<int>(asked.size())) / 2);
  if (isYes(askQuestion(ui, "Are you SURE you want to DELETE " + asked + "?  (y/N)", column))) {
    // Over the whole row: a question that started left of column 8 must not show
    // through in front of the notice.
    writeBottomRow(ui, 8, "Deleting " + keepEnd(path, kDeletingNoticePath) + "!");
    // The capture first: one that cannot be removed keeps its bookmark file, and the
    // menu goes on with the same file. A bookmark file left after the capture went
    // was told; it points at nothing.
    runStep([&] {
      guarded(errors, [&] { deleteFile(names.downloadFilePath); });
      if (carriesBookmarkMark(names.baseName)) {
        std::string bookmark = bookmarkFilePath(names);
        if (regularFileExists(bookmark)) runStep([&] { guarded(errors, [&] { deleteFile(bookmark); }); });
      }
      ui.phase = phase::noFile;
      names = DownloadNames{names.downloadPath, {}, {}, {}, {}};  // the directory stays
    });
  }
  restoreBottomLine(ui);
  if (ui.phase == phase::noFile) drawFileMenu(ui, names);
}

void runFileMenu(Ui& ui, DownloadNames& names, const Configuration& config, const ErrorRoute& errors) {
  for (;;) {
    setColours(ui, ui.palette.boxText, ui.palette.boxBackground);
    const Key key = waitKey(ui);
    if (key == Key::named(NamedKey::enter)) {
      if (fileChosen(ui.phase)) return;
      continue;
    }
    if (key == Key::named(NamedKey::esc)) {
      askExit(ui);
      continue;
    }
    switch (key.character()) {  // 0, which no case binds, for every other named key
      case 'P':
      case 'p':
        enterDownloadPath(ui, names);
        break;
      case 'L':
      case 'l':
        pickFile(ui, names, config.extensionList, errors);
        break;
      case 'M':
      case 'm':
        if (markOffered(ui, names)) markDownloadFile(ui, names, errors);
        break;
      case 'D':
      case 'd':
        if (fileWasRead(ui.phase)) deleteDownloadFile(ui, names, errors);
        break;
      default:
        break;
    }
  }
}

}  // namespace ms
