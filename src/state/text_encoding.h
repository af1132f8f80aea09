#pragma once
// The character set a download file (or the configuration) is read in. `detect`
// decides by the file's first 64 KiB: valid UTF-8 holding multi-byte sequences is
// UTF-8, anything else code page 437. Latin-1 cannot be told from code page 437 by
// its bytes, so it is only ever chosen by name, and so is any other code page
// (`codePage`: its table travels in the settings).

#include <optional>
#include <string_view>

namespace ms {

enum class TextEncoding { detect, cp437, utf8, latin1, codePage };

// The encoding a command line names: "utf-8" (or "utf8"), "latin-1" (or "latin1",
// "iso-8859-1"), "cp437"; any case. Nothing for any other word.
std::optional<TextEncoding> textEncodingNamed(std::string_view name);

}  // namespace ms
