/*
 * Forwards key reads, rendering and the video mode to the front end, and sound to the sink. The
 * three key reads first work off the beeps counted in the screen model, so bells sound before any
 * wait.
 */
#include "console/console.h"

namespace ms {
namespace {

void soundPendingBeeps(Console& c) {
  while (c.screen.pendingBeeps > 0) {
    --c.screen.pendingBeeps;
    beep(c);
  }
}

}  // namespace

std::optional<Key> pollKey(Console& c) {
  soundPendingBeeps(c);
  return c.frontend->pollKey(c.screen);
}

Key waitKey(Console& c) {
  soundPendingBeeps(c);
  return c.frontend->waitKey(c.screen);
}

std::optional<Key> waitKeyOrInput(Console& c, int fd, std::chrono::milliseconds most) {
  soundPendingBeeps(c);
  return c.frontend->waitKeyOrInput(c.screen, fd, most);
}

void beep(Console& c) {
  // The terminal bell rings when there is no sink or its beep() returns false, as SilentSink's
  // does.
  if (!c.sink || !c.sink->beep()) c.frontend->bell();
}

void playTune(Console& c, std::string_view tune) {
  // Parsed before the sink is checked, so tuneState goes through the parser even when nothing can
  // play.
  ParsedTune parsed = parseTune(c.tuneState, tune);
  if (c.sink && !parsed.notes.empty()) {
    // A foreground tune holds the program: show the screen as it stands first.
    if (!parsed.background) renderNow(c);
    c.sink->play(parsed.notes, parsed.background);
  }
}

int videoModeByte(const Console& c) { return c.frontend->videoModeByte(); }

void renderNow(Console& c) { c.frontend->render(c.screen); }

}  // namespace ms
