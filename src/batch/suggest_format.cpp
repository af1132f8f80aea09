#include "batch/suggest_format.h"

#include <algorithm>
#include <tuple>

#include "config/format_choice.h"
#include "platform/ascii.h"

namespace ms {
namespace {

constexpr size_t kFirstLineTries = 12;
constexpr size_t kLastLineTries = 4;

// The stretches a block leaves out that count against it. One that leaves out a
// quarter of the text has missed messages, wherever that text is. Otherwise only text
// between two messages counts, and only past a line or two a message (what a read
// prompt echoes) and a few stretches (banners between message areas): a block with
// NoEcho takes such text into its messages, no better. What comes before the first
// message or after the last both kinds of block leave out, or take in, alike.
int64_t leftOutFlaws(const FormatProposal& p) {
  const LeftOut& left = p.leftOut;
  if (left.lines * 4 > left.textLines) return left.stretches;
  if (left.betweenLines <= 2 * p.trial.messages) return 0;
  return std::max<int64_t>(0, left.between - int64_t(p.trial.messages + 5) / 10);
}

bool better(const FormatProposal& a, const FormatProposal& b) {
  const int64_t fa = flaws(a), fb = flaws(b);
  if (fa != fb) return fa < fb;
  // NoEcho weighs more than the message count: with equal flaws, 10 messages found without it rank
  // above 50 that need it.
  if (a.noEcho != b.noEcho) return !a.noEcho;
  if (a.trial.messages != b.trial.messages) return a.trial.messages > b.trial.messages;
  // Of two that start alike, the one that starts at the top of the header.
  if (a.leftOut.lines != b.leftOut.lines) return a.leftOut.lines < b.leftOut.lines;
  // Equal last lines keep the order lastLineCandidates gave them.
  return a.block.firstLineMarker.size() > b.block.firstLineMarker.size();
}

// Two proposals that split alike are one to the user: the better one stays.
auto splitOf(const FormatProposal& p) {
  const FormatTrial& t = p.trial;
  return std::make_tuple(p.noEcho, t.messages, t.units, t.medianLines, t.largestLines, t.endWithoutLastLine,
                         t.firstLinesInside, p.leftOut.lines, p.beginLate, p.beginInText);
}

std::string plural(int64_t n, const char* one, const char* many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

// The first figure in which `second` is worse than `first`, as words.
std::string whereWorse(const FormatProposal& first, const FormatProposal& second) {
  const FormatTrial &a = first.trial, &b = second.trial;
  if (second.beginInText > first.beginInText)
    return "begins " + plural(second.beginInText, "message", "messages") + " in the text of another";
  if (second.beginLate > first.beginLate)
    return "begins " + plural(second.beginLate, "message", "messages") + " below the first line of its header";
  if (b.firstLinesInside > a.firstLinesInside)
    return "has " + plural(b.firstLinesInside, "message", "messages") + " run into the next";
  if (b.endWithoutLastLine > a.endWithoutLastLine)
    return "has " + plural(b.endWithoutLastLine, "message", "messages") + " without the last-line marker";
  if (leftOutFlaws(second) > leftOutFlaws(first) ||
      (b.messages == a.messages && second.leftOut.lines > first.leftOut.lines))
    return "leaves " + plural(second.leftOut.lines, "line", "lines") + " out of its messages";
  if (b.singleLineMessages > a.singleLineMessages)
    return "has " + plural(b.singleLineMessages, "message", "messages") + " of a single line";
  if (b.overflows > a.overflows) return "overflows " + plural(b.overflows, "time", "times");
  if (second.noEcho && !first.noEcho) return "needs NoEcho";
  if (b.messages < a.messages) return "finds fewer messages";
  return "splits alike with shorter markers";
}

std::string whyFirst(const std::vector<FormatProposal>& ranked) {
  const FormatProposal& first = ranked.front();
  const FormatTrial& t = first.trial;
  std::vector<std::string> good;
  if (!first.noEcho && t.endWithoutLastLine == 0) good.push_back("every message ends with its last-line marker");
  if (first.noEcho) good.push_back("every message ends where the next begins");
  if (t.firstLinesInside == 0) good.push_back("no message runs into the next");
  if (first.beginLate == 0) good.push_back("each begins at the first line of its header");
  if (first.leftOut.lines == 0) good.push_back("no line is left out");
  if (t.overflows == 0) good.push_back("none overflows");
  std::string why;
  for (size_t i = 0; i < good.size(); ++i) why += (i == 0 ? "" : i + 1 == good.size() ? " and " : ", ") + good[i];
  if (why.empty()) why = "it splits the capture with the fewest flaws";
  if (ranked.size() > 1) why += "; the next proposal " + whereWorse(first, ranked[1]);
  return why;
}

}  // namespace

int64_t flaws(const FormatProposal& p) {
  const FormatTrial& t = p.trial;
  return t.endWithoutLastLine + t.firstLinesInside + t.overflows + t.singleLineMessages + leftOutFlaws(p) +
         p.beginLate + p.beginInText;
}

std::string optionsLine(bool noEcho, TextEncoding encoding, const CodePage* codePage) {
  std::string line = noEcho ? "NoEcho" : "";
  std::string set;
  switch (encoding) {
    case TextEncoding::utf8: set = "utf-8"; break;
    case TextEncoding::latin1: set = "latin-1"; break;
    case TextEncoding::codePage: set = codePage ? codePage->name : ""; break;
    case TextEncoding::detect:
    case TextEncoding::cp437: break;
  }
  if (!set.empty()) line += (line.empty() ? "" : " ") + set;
  return line;
}

FormatSuggestions suggestFormats(const std::string& hostPath, TextEncoding encoding, size_t most,
                                 const SampleSize& size, std::shared_ptr<const CodePage> codePage) {
  const CaptureSample sample = sampleCapture(hostPath, encoding, size);
  FormatSuggestions result;
  result.sampled = !sample.wholeFile;
  result.fileBytes = sample.fileBytes;
  result.sampleBytes = sample.sampleBytes;
  std::vector<FormatProposal> tried;
  auto tryBlock = [&](const FirstLineCandidate& first, const std::string& last, bool noEcho) {
    FormatProposal p;
    // Line 3 carries what the block needs, so that pasted it reads as tried.
    p.block = {extensionOfPath(hostPath), first.marker, optionsLine(noEcho, encoding, codePage.get()), last};
    p.noEcho = noEcho;
    p.trial = tryFormat(sample.path, p.block, noEcho, encoding, false, codePage);
    p.leftOut = linesLeftOut(sample.lines, first.marker, noEcho ? std::string() : last);
    p.beginLate = int64_t(first.belowHeaderTop);
    // With NoEcho every line that begins with the marker begins a message.
    if (noEcho) p.beginInText = int64_t(first.irregular);
    // A split that gets a quarter of its messages wrong is no proposal.
    if (p.trial.messages >= 2 && flaws(p) * 4 <= p.trial.messages) tried.push_back(std::move(p));
  };
  for (const FirstLineCandidate& first : firstLineCandidates(sample.lines, kFirstLineTries)) {
    for (const std::string& last : lastLineCandidates(sample.lines, first, sample.wholeFile, kLastLineTries))
      tryBlock(first, last, false);
    // Without an end line of its own, a message ends where the next begins; the block
    // still needs a last-line marker, and the first-line marker says just that.
    tryBlock(first, first.marker, true);
  }
  std::stable_sort(tried.begin(), tried.end(), better);
  for (FormatProposal& p : tried) {
    if (result.proposals.size() == most) break;
    const bool alike = std::any_of(result.proposals.begin(), result.proposals.end(),
                                   [&](const FormatProposal& kept) { return splitOf(kept) == splitOf(p); });
    if (!alike) result.proposals.push_back(std::move(p));
  }
  if (result.sampled) {
    for (FormatProposal& p : result.proposals)
      p.trial = tryFormat(hostPath, p.block, p.noEcho, encoding, false, codePage);
    std::stable_sort(result.proposals.begin(), result.proposals.end(), better);
  }
  if (!result.proposals.empty()) result.whyFirst = whyFirst(result.proposals);
  return result;
}

}  // namespace ms
