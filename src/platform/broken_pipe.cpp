/*
 * Sets the SIGPIPE action to SIG_IGN through sigaction, with no flags.
 */
#include "platform/broken_pipe.h"

#include <signal.h>

namespace ms {

void ignoreBrokenPipes() {
  struct sigaction ignore = {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  sigaction(SIGPIPE, &ignore, nullptr);
}

}  // namespace ms
