#include "scan/reader.h"

namespace ms {

void readingLoop(ReadingContext&) {}

void setEndMarker(Reader& reader, const Settings& settings, const Profile& profile) {
  reader.endMarker = noEchoOn(settings) ? profile.firstLineMarker : profile.lastLineMarker;
}

}  // namespace ms
