/*
 * Tests in turn that the output is a terminal, that terminfo has an entry for its type and that
 * the entry can address the cursor, and throws at the first test that fails, with a message naming
 * the cause.
 */
#include "console/terminal_refusal.h"

#include <curses.h>
#include <term.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

namespace ms {

void refuseUndrivableTerminal(const char* termType, std::FILE* out) {
  const char* type = termType ? termType : std::getenv("TERM");
  const std::string named = std::string("TERM=") + (type ? type : "");
  if (!::isatty(fileno(out)))
    throw TerminalRefused("standard output is not a terminal; mailsift is a full-screen program "
                          "(mailsift-scan reads download files without one)");
  // Only reads the terminfo entry: with a status to fill, nothing is printed.
  int status = 0;
  if (setupterm(const_cast<char*>(type), fileno(out), &status) != OK)
    throw TerminalRefused(type && *type ? "the terminal type " + named + " is unknown to terminfo"
                                        : std::string("TERM is not set: the terminal's type is unknown"));
  const char* cursorAddress = tigetstr(const_cast<char*>("cup"));
  // tigetstr answers null for a capability the entry lacks and -1 for a name that is no string
  // capability, so both count as missing.
  const bool canAddress = cursorAddress && cursorAddress != reinterpret_cast<const char*>(-1);
  // Frees the entry before either outcome, and only after the answer is taken, as the string
  // belongs to it.
  del_curterm(cur_term);
  if (!canAddress)
    throw TerminalRefused("the terminal " + named +
                          " cannot move its cursor; a full-screen one such as xterm, linux or tmux is needed");
}

}  // namespace ms
