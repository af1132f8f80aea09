#include "app/reading_pass.h"

#include <memory>
#include <optional>

#include "app/app_ui.h"
#include "app/bookmark_step.h"
#include "app/follow_pass.h"
#include "batch/hit_fields.h"
#include "platform/files.h"
#include "scan/cell_alphabet.h"
#include "scan/text_decoding.h"
#include "state/format_options.h"
#include "viewer/hot_keys.h"
#include "viewer/prompts.h"
#include "viewer/screen_hooks.h"

namespace ms {
namespace {

// While the pass runs, row 25 is given back as its information line and the program's
// end closes its download file; both go back to what they were when the pass ends.
class PassHookup {
 public:
  PassHookup(SharedScreen& shared, PassView& pv, TextFile& file) : shared_(shared), saved_(shared) {
    shared.drawInfoLine = [&pv] { redrawInfoLine(pv); };
    shared.closeFiles = [&file, close = saved_.closeFiles] {
      file.close();
      if (close) close();
    };
  }
  ~PassHookup() {
    shared_.drawInfoLine = saved_.drawInfoLine;
    shared_.closeFiles = saved_.closeFiles;
  }
  PassHookup(const PassHookup&) = delete;
  PassHookup& operator=(const PassHookup&) = delete;

 private:
  SharedScreen& shared_;
  const SharedScreen saved_;
};

// Opens the download file for the pass: the bookmark taken up when one is to be used,
// the file opened and, with a usable bookmark, positioned there. False when the file cannot be opened.
bool openDownloadFile(App& app, TextFile& file) {
  Settings& s = app.settings;
  int64_t resumeAt = 0;
  if (s.findBookmark == FindBookmark::yes) {
    // A bookmark that cannot be taken up: read from the beginning.
    if (!runStep([&] { resumeAt = takeBookmark(app.names, s, app.errorRoute); })) s.findBookmark = FindBookmark::none;
  }
  if (!runStep([&] { guarded(app.errorRoute, [&] { file.open(app.names.downloadFilePath); }); })) return false;
  if (!file.isOpen()) return false;
  if (s.findBookmark == FindBookmark::yes) {
    // A position of 0 or less: the handler gives up the bookmark and reading starts
    // at the beginning.
    guarded(app.errorRoute, [&] { file.seek(resumeAt); });
    s.findBookmark = FindBookmark::none;
  }
  return true;
}

// The reading loop. A failure reading the file goes to the handler, whose decision
// stands: retry reads on from where the failure left the file, continue takes the
// file as read to its end, abandon ends the pass and the menus come back.
ReadingEnd readOn(App& app, ReadingContext& ctx, FollowedPass* followed) {
  app.phase = phase::reading;
  ReadingEnd end = ReadingEnd::passLeft;
  const auto loop = [&] { return followed ? followed->readingLoop(ctx) : readingLoop(ctx); };
  if (!runStep([&] { end = guarded(app.errorRoute, loop); }))
    app.phase = phase::returnToMenus;
  return end;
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
  std::optional<SearchInForce> noneShown;
  if (screenOf(pv).lineCount == 0) noneShown = SearchInForce{app.settings.upperCaseCheck, app.settings.specialSearch};
  // The last-line marker ends messages only while NoEcho is off: the hint is for a
  // pass in which it ended none. First lines taken as last ones are told while NoEcho
  // is still off.
  const bool noEcho = noEchoOn(app.settings);
  const bool lastLineMissed = !noEcho && pv.counters.lastLineEnds == 0;
  const int64_t lostStarts = noEcho ? 0 : pv.counters.lastLinesThatBegin;
  showEndWarnings(app.console.screen, p, pv.counters.messagesProcessed, lastLineMissed, noneShown, lostStarts);
  for (;;) {
    const Key key = waitKey(ui);
    if (key == Key::named(NamedKey::esc) || isLetterKey(key, 'Q')) {
      askExit(ui);
      continue;
    }
    const PassRequest asked = dispatchHotKeys(pv, key);
    if (asked == PassRequest::leavePass) return AtLastMessage::backToMenus;
    if (asked == PassRequest::reread) return AtLastMessage::readOn;
  }
}

}  // namespace

void runReadingPass(App& app, const Profile& chosenProfile, const ScreenOperations& operations) {
  settleSearchWords(app.configuration.nameList, app.settings, app.searchWords);
  app.searchWords.keepHits = hitKeeperFor(app.start.in);
  auto state = std::make_unique<PassRecords>();
  // The markers as the lines hold them, once the file's encoding is known: a page
  // capture holds them in its own bytes.
  Profile profile = chosenProfile;
  state->info.actionColour = app.palette.blinkingActionText;
  app.menusOnScreen = false;

  Ui ui = uiOf(app);
  PassView pv{MessageView{ui, state->buffer, state->screen, app.singlePageDisplay},
              state->info,
              state->reader,
              state->counters,
              state->file,
              profile,
              app.names,
              app.configuration.addToTable,
              app.errorRoute,
              operations};
  PassHookup hookup(app.shared, pv, state->file);

  TextScreen& s = app.console.screen;
  setColours(s, app.palette.messageText, app.palette.messageBackground);
  if (!openDownloadFile(app, state->file)) {
    setPages(s, 0, 0);
    return;
  }
  // The format's character set, unless the command line named one (NoEcho it set at the pick).
  const Settings read = settingsForFormat(app.settings, formatOptionsOf(chosenProfile.reservedLine),
                                          {.noEcho = true, .encoding = app.start.encoding.has_value()});
  state->reader.encoding = encodingForFile(read.textEncoding, hostPath(app.names.downloadFilePath));
  state->buffer.alphabet = alphabetFor(state->reader.encoding, read.codePage.get());
  profile = profileInCells(chosenProfile, *state->buffer.alphabet);
  // The end marker follows the mode in force whatever happened since it was last set.
  setEndMarker(state->reader, app.settings, profile);
  if (noEchoOn(app.settings)) state->reader.rescanForStart = true;
  setPages(s, 0, 0);
  clearScreen(s);
  redrawInfoLine(pv);

  ScreenHooks hooks(pv);
  ReadingContext ctx{state->file,   state->buffer,   state->reader, state->counters,     app.settings,
                     profile,       app.searchWords, hooks,         operations.unitReading};
  std::optional<FollowedPass> followed;
  if (followsDownloadFile(app)) followed.emplace(pv, hostPath(app.names.downloadFilePath));
  FollowedPass* following = followed ? &*followed : nullptr;
  while (readOn(app, ctx, following) == ReadingEnd::endOfFile && lastMessageLoop(app, pv) == AtLastMessage::readOn) {
  }
  followed.reset();
  leavePass(app, state->file);
}

DownloadNames downloadNamesOf(std::string_view dosPath) {
  DownloadNames n;
  size_t slash = dosPath.find_last_of("\\/");
  size_t nameAt = slash == std::string_view::npos ? 0 : slash + 1;
  n.downloadPath = std::string(dosPath.substr(0, nameAt));
  std::string_view fileName = dosPath.substr(nameAt);
  const size_t dot = extensionPoint(fileName);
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
