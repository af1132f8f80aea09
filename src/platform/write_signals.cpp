/*
 * Sets two signals to SIG_IGN for the process without keeping the dispositions found before.
 */
#include "platform/write_signals.h"

#include <signal.h>

namespace ms {

void ignoreWriteSignals() {
  struct sigaction ignore = {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  sigaction(SIGPIPE, &ignore, nullptr);
  sigaction(SIGXFSZ, &ignore, nullptr);
}

}  // namespace ms
