#pragma once
// The words both programs use when no message format reads a file: a capture's
// extension that no format lists, or a --profile the configuration does not have.

#include <string>
#include <string_view>

namespace ms {

// What follows the last "." of the file name at the end of `path`, in upper case;
// empty when the name has none. The name is taken without a compression suffix:
// NEWS.MSG.gz has the extension MSG.
std::string extensionOfPath(std::string_view path);

// "no message format has its extension LOG; --profile names one" (or "... (it has
// none) ..." for an empty extension).
std::string noFormatForExtension(std::string_view extension);

// "no message format 4 in MAILSIFT.DAT (it has 3)": `number` beyond the `formatsRead`.
std::string noFormatNumbered(int number, std::string_view configName, int formatsRead);

}  // namespace ms
