/*
 * Keeps one process-wide list of distinct notes, filled by one call and emptied by another.
 */
#include "platform/exit_notes.h"

#include <algorithm>
#include <utility>

namespace ms {
namespace {

std::vector<std::string>& notes() {
  static std::vector<std::string> kept;
  return kept;
}

}  // namespace

void noteForExit(const std::string& note) {
  std::vector<std::string>& kept = notes();
  // A linear search keeps the first-given order, which a sorted set would lose.
  if (std::find(kept.begin(), kept.end(), note) == kept.end()) kept.push_back(note);
}

std::vector<std::string> takeExitNotes() { return std::exchange(notes(), {}); }

}  // namespace ms
