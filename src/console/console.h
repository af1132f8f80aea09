#pragma once
// The console services every screen goes through: the text screen model, keys,
// beep and tunes, typed input, the video mode and the command line.

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "console/frontend.h"
#include "console/sound.h"
#include "console/text_screen.h"
#include "console/tune.h"

namespace ms {

struct Console {
  TextScreen screen;
  std::unique_ptr<Frontend> frontend;
  std::unique_ptr<SoundSink> sink;
  TuneState tuneState;
  std::string commandLine;  // the text after the program's name, as given
};

// Never waits; see Frontend::pollKey. Sounds bells written to the screen first.
std::optional<Key> pollKey(Console& c);
// Waits for a key.
Key waitKey(Console& c);
// Waits for a key, for `fd` to be readable or for `most` to pass: the key, when one
// came first (see Frontend::waitKeyOrInput).
std::optional<Key> waitKeyOrInput(Console& c, int fd, std::chrono::milliseconds most);
// The short beep, whatever the sound setting.
void beep(Console& c);
// Plays a tune of the music macro notation; "MB" returns at once, "MF" waits.
void playTune(Console& c, std::string_view tune);
// A typed line at the cursor: echoed in the current colours, Backspace edits, Enter
// ends; blanks around it dropped. A comma outside double quotes answers
// "Redo from start" on the next row and asks again at the same place.
std::string readTypedLine(Console& c, std::string_view prompt = {});
// The same as UTF-8 text: it also takes the characters code page 437 lacks that a
// terminal draws in one column, and echoes them as themselves.
std::string readTypedText(Console& c, std::string_view prompt = {});
int videoModeByte(const Console& c);
inline std::chrono::steady_clock::time_point timeNow(const Console& c) { return c.frontend->now(); }
// Shows the model on the terminal now.
void renderNow(Console& c);

}  // namespace ms
