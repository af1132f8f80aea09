#pragma once
// Markers worth trying for a capture whose format is not known: line starts that
// recur the way message headers do, and for each the line starts that most often
// come last before the next one. Only a guess from the lines of a sample: what a
// marker really does is told by a reading pass with it (format_trial.h).

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace ms {

// The lines of a capture (or of a sample of it) as the reader decodes them, without
// the line ends and without the CR and LF that may lead a line.
using SampleLines = std::vector<std::string>;

// The starts of `line` a marker could be: up to its first digit, up to and with its
// first colon, its first one, two and three words, the sign it opens with; printable
// ASCII only, trailing blanks dropped, at least two characters unless the one is a
// sign; a rule of one sign longer than a marker gives its head. So "Msg #12 of 40"
// gives "Msg #", "Msg", "Msg #12" and "Msg #12 of", and "[0] General" gives "[".
std::vector<std::string> markerForms(std::string_view line);

struct FirstLineCandidate {
  std::string marker;
  std::vector<size_t> lines;  // indices of the sample lines that begin with it
  double regularity = 0;      // how alike the lines around its lines are, 0 to 1
  // Of its lines, those right below another recurring header line: the messages it
  // begins would begin late, the header line above them in the message before.
  size_t belowHeaderTop = 0;
  // Of its lines, those the lines around them set apart from the rest: the start
  // stands in the text of a message there, where NoEcho would split it.
  size_t irregular = 0;
};

// Line starts that recur as headers do: on two lines at least, hardly ever on lines
// next to each other, with punctuation in them or a number after them, and with
// alike lines around them (a few that break the pattern forgiven). Of starts found on
// the very same lines only the longest stays. The top lines of headers first, then
// the most regular, at most `most`.
std::vector<FirstLineCandidate> firstLineCandidates(const SampleLines& lines, size_t most);

// For the messages `first` begins, the starts of their last few non-empty lines below
// the header that most of them share, the most common first (of equal ones, one
// ending in a colon, then the longest), at most `most`; never `first` itself.
// `wholeFile`: the sample ends where the file does, so its last message counts.
std::vector<std::string> lastLineCandidates(const SampleLines& lines, const FirstLineCandidate& first, bool wholeFile,
                                            size_t most);

// The non-empty lines no unit would hold: those before a line holding `first` and,
// unless `lastLine` is empty (NoEcho), those after a line beginning with `lastLine`
// up to the next line holding `first`; and the stretches they make, without the empty
// lines between them. A model for ranking only.
struct LeftOut {
  int64_t lines = 0;
  int64_t stretches = 0;
  // Of them, those between two messages (neither before the first nor after the
  // last): text a block with NoEcho would take into a message.
  int64_t between = 0;
  int64_t betweenLines = 0;
  int64_t textLines = 0;  // all the non-empty lines, in messages or not
};
LeftOut linesLeftOut(const SampleLines& lines, std::string_view first, std::string_view lastLine);

}  // namespace ms
