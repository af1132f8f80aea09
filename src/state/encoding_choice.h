#pragma once
// The encoding `--encoding NAME` names in either program: the words of
// textEncodingNamed keep their meaning, and any other name of a single-byte code page
// the C library's iconv knows reads the files in that page.

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/code_page.h"
#include "state/text_encoding.h"

namespace ms {

struct EncodingChoice {
  TextEncoding encoding = TextEncoding::detect;
  std::shared_ptr<const CodePage> codePage;  // when encoding is codePage
};

// Nothing for a name neither textEncodingNamed nor codePageNamed takes. A page that
// is code page 437 or Latin-1 under another name ("IBM437", "ISO_8859-1") is read as
// that, so that its search rules do not hang on the spelling.
std::optional<EncodingChoice> encodingChoiceNamed(std::string_view name);

// The one-line error for a name encodingChoiceNamed refuses.
std::string unknownEncodingError(std::string_view name);

}  // namespace ms
