#pragma once
// The ALSA sink on a named device: "default" for the program; "null" opens wherever
// ALSA is installed and sounds nothing, which lets a test run the real sink.

#include <memory>
#include <string>

#include "console/sound.h"

namespace ms {

// Null when the program is built without ALSA or the device does not open.
std::unique_ptr<SoundSink> openAlsaSink(const std::string& device);

}  // namespace ms
