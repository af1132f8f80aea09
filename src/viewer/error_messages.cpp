/*
 * Maps an error number to a message and its start column on row 25. The number picks the case; the
 * failed device then chooses between two texts for deviceFault and badFileName, and the phase does
 * so for pathNotFound. An unlisted number gives an empty optional, which a caller has to test
 * before using the result.
 */
#include "viewer/error_messages.h"

namespace ms {

// The texts are string literals, so the pointer in the result stays valid after the return.
std::optional<ErrorMessage> errorMessageFor(int number, Phase phase, FailedDevice device) {
  const bool printer = device == FailedDevice::printer;
  switch (number) {
    // Names the printer whatever `device` says, as outOfPaper does.
    case err::deviceTimeout: return ErrorMessage{14, "PRINTER is probably turned OFF"};
    case err::deviceFault:
      if (printer) return ErrorMessage{12, "PRINTER is probably OFF-LINE"};
      return ErrorMessage{6, "Probable HARDWARE ERROR in specified drive"};
    case err::outOfPaper: return ErrorMessage{11, "PRINTER out of paper or not turned ON"};
    case err::fileNotFound: return ErrorMessage{15, "Unable to find FILE specified"};
    case err::deviceIo: return ErrorMessage{8, "I/O Error...check for unformatted DISK!"};
    case err::fileAlreadyExists: return ErrorMessage{8, "Attempt to ReName - File Already Exists!"};
    case err::diskFull: return ErrorMessage{12, "DISK in specified drive is FULL"};
    case err::badFileName:
      if (printer) return ErrorMessage{11, "Illegal PRINTER device specified"};
      return ErrorMessage{3, "Illegal FILENAME (too many or improper characters)"};
    case err::deviceUnavailable: return ErrorMessage{5, "Can't access PRINTER or DISK DRIVE specified"};
    case err::permissionDenied: return ErrorMessage{7, "DISK in specified drive is WRITE PROTECTED"};
    case err::diskNotReady: return ErrorMessage{5, "DISK MISSING from drive or drive DOOR is OPEN"};
    case err::diskMedia: return ErrorMessage{13, "DISK in specified drive is FLAWED"};
    case err::pathNotFound:
      // While reading, only the path is blamed; in any other phase the same number blames drive or
      // path.
      if (phase == Phase::reading) return ErrorMessage{15, "Unable to find PATH specified"};
      return ErrorMessage{13, "DRIVE or PATH specified is INVALID!"};
    default: return std::nullopt;
  }
}

}  // namespace ms
