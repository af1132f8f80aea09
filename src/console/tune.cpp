// Placeholder until the tune parser lands: no notes.
#include "console/tune.h"

namespace ms {
ParsedTune parseTune(TuneState& state, std::string_view) { return {{}, state.background}; }
}  // namespace ms
