#include "app/reading_pass.h"

#include <memory>

#include "scan/bookmark_marks.h"
#include "viewer/hot_keys.h"
#include "viewer/prompts.h"
#include "viewer/screen_hooks.h"

namespace ms {
namespace {

// While the pass runs, row 25 is put back as its information line and the program's
// end closes its download file; both are handed back when the pass ends.
class PassHookup {
 public:
  PassHookup(App& app, Ui& ui, PassView& pv, TextFile& file)
      : app_(app), savedDrawInfoLine_(app.drawInfoLine), savedCloseFiles_(app.closeFiles) {
    app.drawInfoLine = [&pv] { redrawInfoLine(pv); };
    app.closeFiles = [&file, close = savedCloseFiles_] {
      file.close();
      if (close) close();
    };
    ui.drawInfoLine = app.drawInfoLine;
    ui.closeFiles = app.closeFiles;
  }
  ~PassHookup() {
    app_.drawInfoLine = savedDrawInfoLine_;
    app_.closeFiles = savedCloseFiles_;
  }
  PassHookup(const PassHookup&) = delete;
  PassHookup& operator=(const PassHookup&) = delete;

 private:
  App& app_;
  std::function<void()> savedDrawInfoLine_;
  std::function<void()> savedCloseFiles_;
};

// Steps 5 and 6 of the start: the bookmark taken up, the file opened and, with a
// usable bookmark, positioned there. False when the file cannot be opened.
bool openDownloadFile(App& app, TextFile& file) {
  Settings& s = app.settings;
  int64_t resumeAt = 0;
  if (s.findBookmark == FindBookmark::yes) {
    try {
      resumeAt = takeBookmark(app.names, s, app.errorRoute);
    } catch (const AbandonStep&) {
      s.findBookmark = FindBookmark::none;  // read from the beginning
    }
  }
  try {
    guarded(app.errorRoute, [&] { file.open(app.names.downloadFilePath); });
  } catch (const AbandonStep&) {
    return false;
  }
  if (!file.isOpen()) return false;
  if (s.findBookmark == FindBookmark::yes) {
    // A position of 0 or less: the handler gives up the bookmark and reading starts
    // at the beginning.
    guarded(app.errorRoute, [&] { file.seek(resumeAt); });
    s.findBookmark = FindBookmark::none;
  }
  return true;
}

// The reading loop; a failure reading the file is reported and ends the pass.
void readOn(App& app, ReadingContext& ctx) {
  app.phase = phase::reading;
  try {
    readingLoop(ctx);
  } catch (const DosError& e) {
    if (!app.errorRoute.handler) throw;
    app.errorRoute.handler(e);
    app.phase = phase::returnToMenus;
  } catch (const AbandonStep&) {
    app.phase = phase::returnToMenus;
  }
}

// Back to the menus: with a bookmark the file gets its marked name first.
void leavePass(App& app, TextFile& file) {
  if (app.phase == phase::bookmarkAndQuit) markBookmarkedFile(app.names, app.settings, app.errorRoute);
  file.close();
  setPages(app.console.screen, 0, 0);
}

enum class AtLastMessage { readOn, backToMenus };

// The last message stays on screen until a key decides: Esc and Q ask the exit
// question, a re-read resumes the reading loop, M goes back to the menus.
AtLastMessage lastMessageLoop(App& app, PassView& pv) {
  Ui& ui = uiOf(pv);
  const Palette& p = app.palette;
  if (app.settings.sound) playTune(app.console, tunes::lastMessageTune);
  app.phase = phase::lastMessage;
  setAction(pv.info, action::lastMessage, p.blinkingActionText);
  redrawInfoLine(pv);
  showEndWarnings(app.console.screen, p, pv.counters.messagesProcessed, pv.reader.overflowCount);
  for (;;) {
    std::string keyText;
    int code = waitKey(ui, keyText);
    if (code == key::esc || code == 'Q' || code == 'q') {
      askExit(ui);
    } else {
      dispatchHotKeys(pv, keyText);
      // Only a re-read (R or E) sets it; keys typed after it in the same breath do
      // not lose it.
      if (app.restartReading) {
        app.restartReading = false;
        return AtLastMessage::readOn;
      }
    }
    if (app.phase > phase::lastMessage) return AtLastMessage::backToMenus;
  }
}

}  // namespace

void runReadingPass(App& app, const Profile& profile, const ScreenOperations& operations) {
  settleSearchWords(app.configuration.nameList, app.settings, app.searchWords);
  auto state = std::make_unique<PassRecords>();
  state->info.actionColour = app.palette.blinkingActionText;
  app.menusOnScreen = false;
  app.restartReading = false;

  Ui ui{app.console, app.palette, app.settings, app.phase, {}, {}};
  PassView pv{MessageView{ui, state->buffer, state->screen, app.singlePageDisplay, app.helpOnPage3},
              state->info,
              state->reader,
              state->counters,
              state->file,
              profile,
              app.names,
              app.configuration.addToTable,
              app.errorRoute,
              app.restartReading,
              app.printingToDevice,
              operations};
  PassHookup hookup(app, ui, pv, state->file);

  TextScreen& s = app.console.screen;
  setColours(s, app.palette.messageText, app.palette.messageBackground);
  if (!openDownloadFile(app, state->file)) {
    setPages(s, 0, 0);
    return;
  }
  // The end marker follows the mode in force whatever happened since it was last set.
  setEndMarker(state->reader, app.settings, profile);
  if (noEchoOn(app.settings)) state->reader.rescanForStart = true;
  setPages(s, 0, 0);
  clearScreen(s);
  redrawInfoLine(pv);

  ScreenHooks hooks(pv);
  ReadingContext ctx{state->file, state->buffer, state->reader, state->counters,
                     app.settings, profile,       app.searchWords, hooks};
  for (;;) {
    readOn(app, ctx);
    if (app.phase > phase::lastMessage || lastMessageLoop(app, pv) == AtLastMessage::backToMenus) break;
  }
  leavePass(app, state->file);
}

DownloadNames downloadNamesOf(std::string_view dosPath) {
  DownloadNames n;
  size_t slash = dosPath.find_last_of("\\/");
  size_t nameAt = slash == std::string_view::npos ? 0 : slash + 1;
  n.downloadPath = std::string(dosPath.substr(0, nameAt));
  std::string_view fileName = dosPath.substr(nameAt);
  size_t dot = fileName.rfind('.');
  n.baseName = std::string(fileName.substr(0, dot));
  if (dot != std::string_view::npos) n.extension = std::string(fileName.substr(dot + 1));
  n.downloadFileName = joinFileName(n.baseName, n.extension);
  n.downloadFilePath = n.downloadPath + n.downloadFileName;
  return n;
}

void runPassOnFile(App& app, std::string_view dosPath, const Profile& profile,
                   const ScreenOperations& operations) {
  app.names = downloadNamesOf(dosPath);
  runReadingPass(app, profile, operations);
}

}  // namespace ms
