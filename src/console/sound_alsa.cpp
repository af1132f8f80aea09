// Placeholder until the ALSA sink lands: silence.
#include "console/sound.h"

namespace ms {
std::unique_ptr<SoundSink> openSoundSink() { return std::make_unique<SilentSink>(); }
}  // namespace ms
