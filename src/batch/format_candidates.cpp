#include "batch/format_candidates.h"

#include <algorithm>
#include <map>
#include <unordered_map>
#include <unordered_set>

namespace ms {
namespace {

constexpr size_t kLongestMarker = 30;
constexpr size_t kTailLines = 4;  // the lines at the end of a message tried as its last line
constexpr size_t kHeaderLines = 8;  // the most a message's header is taken to have
constexpr size_t kHeaderReach = 3;  // the header lines looked at above a first line

bool printableAscii(char c) { return c >= 32 && c <= 126; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool isPunctuation(char c) { return printableAscii(c) && c != ' ' && !isDigit(c) && !isLetter(c); }

// How many of `n` lines may break a pattern and leave it standing: an area banner, a
// message that lacks one header line.
size_t fewOf(size_t n) { return (n + 5) / 10; }

std::string_view trimmedRight(std::string_view s) {
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return s;
}

bool blank(std::string_view line) { return line.find_first_not_of(' ') == std::string_view::npos; }

// What a line looks like at its start: its leading blanks and what follows up to the
// next blank or digit; empty for a blank line. Headers give the same shape each time.
std::string_view shapeOf(std::string_view line) {
  if (blank(line)) return {};
  size_t end = line.find_first_not_of(' ');
  while (end < line.size() && line[end] != ' ' && !isDigit(line[end])) ++end;
  return line.substr(0, end);
}

// How many of `shapes` the most common one has.
size_t mostCommonCount(const std::vector<std::string_view>& shapes) {
  std::unordered_map<std::string_view, size_t> counts;
  size_t best = 0;
  for (std::string_view s : shapes) best = std::max(best, ++counts[s]);
  return best;
}

// Index of the last non-empty line in [from, to), or `to`.
size_t lastNonEmpty(const SampleLines& lines, size_t from, size_t to) {
  for (size_t i = to; i > from; --i)
    if (!blank(lines[i - 1])) return i - 1;
  return to;
}

bool looksLikeHeader(std::string_view marker, const SampleLines& lines, const std::vector<size_t>& at) {
  for (char c : marker)
    if (c != ' ' && !isLetter(c) && !isDigit(c)) return true;
  size_t numbered = 0;
  for (size_t i : at) {
    const std::string& line = lines[i];
    const size_t next = line.find_first_not_of(' ', marker.size());
    if (next != std::string::npos && next > marker.size() && isDigit(line[next])) ++numbered;
  }
  return numbered * 5 >= at.size() * 4;
}

struct Regularity {
  double share = 0;      // of the lines, those alike, a few that break the pattern forgiven
  size_t irregular = 0;  // the lines that break it
};

// How alike the lines around the lines `at` are: the shapes of the lines after them,
// or of the last non-empty lines before them, whichever are more alike. A line that
// breaks the pattern is where the same start stands in the text of a message.
Regularity regularityOf(const SampleLines& lines, const std::vector<size_t>& at) {
  std::vector<std::string_view> after, before;
  for (size_t i : at) {
    if (i + 1 < lines.size()) after.push_back(shapeOf(lines[i + 1]));
    if (const size_t p = lastNonEmpty(lines, 0, i); p < i) before.push_back(shapeOf(lines[p]));
  }
  Regularity best;
  for (const auto* side : {&after, &before}) {
    if (side->empty()) continue;
    const size_t alike = mostCommonCount(*side), n = side->size();
    const double share = double(std::min(n, alike + fewOf(n))) / double(n);
    if (share > best.share) best = {share, n - alike};
  }
  return best;
}

// Lines far enough apart to be the starts of messages: almost never neighbours, a few
// lines between them as a rule.
bool spacedAsMessages(const std::vector<size_t>& at) {
  std::vector<size_t> gaps;
  size_t neighbours = 0;
  for (size_t k = 1; k < at.size(); ++k) {
    gaps.push_back(at[k] - at[k - 1]);
    if (gaps.back() == 1) ++neighbours;
  }
  if (gaps.empty()) return true;
  std::nth_element(gaps.begin(), gaps.begin() + long(gaps.size() / 2), gaps.end());
  return neighbours * 10 <= gaps.size() && gaps[gaps.size() / 2] >= 3;
}

// How many of the lines `at` sit below another header line that recurs with them: a
// line beginning with one of `headerForms` directly above, with no empty line between,
// at the first of them and at all but a few. Such a line is not where messages begin.
size_t linesBelowHeaderTop(const SampleLines& lines, const std::vector<size_t>& at,
                           const std::unordered_set<std::string>& headerForms) {
  std::unordered_map<std::string, std::vector<size_t>> above;  // form: the entries of `at` it sits above
  for (size_t k = 0; k < at.size(); ++k) {
    std::unordered_set<std::string> seen;
    for (size_t up = 1; up <= kHeaderReach && up <= at[k] && !blank(lines[at[k] - up]); ++up)
      for (std::string& form : markerForms(lines[at[k] - up]))
        if (headerForms.count(form) && seen.insert(form).second) above[std::move(form)].push_back(k);
  }
  size_t most = 0;
  for (const auto& [form, entries] : above)
    if (entries.front() == 0 && entries.size() + fewOf(at.size()) >= at.size()) most = std::max(most, entries.size());
  return most;
}

}  // namespace

std::vector<std::string> markerForms(std::string_view line) {
  size_t printable = 0;
  while (printable < line.size() && printable < kLongestMarker && printableAscii(line[printable])) ++printable;
  const std::string_view head = line.substr(0, printable);
  std::vector<std::string> forms;
  auto add = [&](std::string_view form) {
    form = trimmedRight(form);
    // One character is a marker only as a sign: "[" of "[0] General", "[A] Data".
    if (form.empty() || blank(form) || (form.size() == 1 && !isPunctuation(form[0]))) return;
    if (std::find(forms.begin(), forms.end(), form) == forms.end()) forms.emplace_back(form);
  };
  // A sign that opens the line: "[" of "[0] General" and of "[A] Data" alike.
  if (!head.empty() && isPunctuation(head[0])) add(head.substr(0, 1));
  const auto digit = std::find_if(head.begin(), head.end(), isDigit);
  // "Msg #12" and "Message 12" are numbered; "UTIL3.ARC" is a word with a digit in it.
  if (digit != head.begin() && digit != head.end() && !isLetter(digit[-1]))
    add(head.substr(0, size_t(digit - head.begin())));
  if (const size_t colon = head.find(':'); colon != std::string_view::npos) add(head.substr(0, colon + 1));
  size_t end = head.find_first_not_of(' ');
  for (int word = 0; word < 3 && end != std::string_view::npos; ++word) {
    end = head.find(' ', end);
    // A word cut by the end of the printable head is no whole word, unless it is a
    // rule of one sign ("-----...", as long as the line).
    if (end == std::string_view::npos && printable < line.size()) {
      const std::string_view cut = head.substr(head.find_first_not_of(' '));
      if (isPunctuation(cut[0]) && cut.find_first_not_of(cut[0]) == std::string_view::npos) add(head);
      break;
    }
    add(head.substr(0, end));
    if (end != std::string_view::npos) end = head.find_first_not_of(' ', end);
  }
  return forms;
}

std::vector<FirstLineCandidate> firstLineCandidates(const SampleLines& lines, size_t most) {
  std::unordered_map<std::string, std::vector<size_t>> linesOf;
  for (size_t i = 0; i < lines.size(); ++i)
    for (std::string& form : markerForms(lines[i])) linesOf[std::move(form)].push_back(i);
  // Of the forms on the very same lines, the longest: "Msg #" rather than "Msg".
  std::map<std::vector<size_t>, std::string> longestOn;
  std::unordered_set<std::string> headerForms;
  for (auto& [marker, at] : linesOf) {
    if (at.size() < 2 || !spacedAsMessages(at) || !looksLikeHeader(marker, lines, at)) continue;
    headerForms.insert(marker);
    std::string& kept = longestOn[at];
    if (marker.size() > kept.size() || (marker.size() == kept.size() && marker < kept)) kept = marker;
  }
  std::vector<FirstLineCandidate> found;
  for (auto& [at, marker] : longestOn) {
    const Regularity regularity = regularityOf(lines, at);
    if (regularity.share >= 0.6)
      found.push_back(
          {marker, at, regularity.share, linesBelowHeaderTop(lines, at, headerForms), regularity.irregular});
  }
  // The top line of a header first: a marker below it begins every message late.
  std::sort(found.begin(), found.end(), [](const FirstLineCandidate& a, const FirstLineCandidate& b) {
    if ((a.belowHeaderTop == 0) != (b.belowHeaderTop == 0)) return a.belowHeaderTop == 0;
    if (a.regularity != b.regularity) return a.regularity > b.regularity;
    if (a.lines.size() != b.lines.size()) return a.lines.size() > b.lines.size();
    return a.marker.size() != b.marker.size() ? a.marker.size() > b.marker.size() : a.marker < b.marker;
  });
  if (found.size() > most) found.resize(most);
  return found;
}

std::vector<std::string> lastLineCandidates(const SampleLines& lines, const FirstLineCandidate& first, bool wholeFile,
                                            size_t most) {
  std::unordered_map<std::string, std::vector<size_t>> support;  // form: the tail lines it begins
  size_t messages = 0;
  for (size_t k = 0; k < first.lines.size(); ++k) {
    const bool lastMessage = k + 1 == first.lines.size();
    if (lastMessage && !wholeFile) break;
    size_t from = first.lines[k] + 1;
    const size_t to = lastMessage ? lines.size() : first.lines[k + 1];
    ++messages;
    // The end of a message is looked for below its header, which ends at an empty
    // line among its first lines when text follows it.
    for (size_t i = from; i < to && i < from + kHeaderLines; ++i)
      if (blank(lines[i])) {
        if (lastNonEmpty(lines, i + 1, to) < to) from = i + 1;
        break;
      }
    // Its last few lines, each start counted once: a read prompt may come a line or two
    // before the next message ("Select {E}nter ..." and what it echoes).
    std::unordered_set<std::string> seen;
    size_t end = to;
    for (size_t tried = 0; tried < kTailLines; ++tried) {
      const size_t last = lastNonEmpty(lines, from, end);
      if (last == end) break;
      for (std::string& form : markerForms(lines[last]))
        if (seen.insert(form).second) support[std::move(form)].push_back(last);
      end = last;
    }
  }
  // Of starts the same messages share, one up to a colon (" * Origin:") holds across
  // boards and versions better than the whole line the sample happened to show.
  auto preferred = [](const std::string& a, const std::string& b) {
    const bool colonA = a.back() == ':', colonB = b.back() == ':';
    if (colonA != colonB) return colonA;
    return a.size() != b.size() ? a.size() > b.size() : a < b;
  };
  // Forms that begin the very same lines end the same messages: one of them is tried.
  std::map<std::vector<size_t>, std::string> bestOn;
  for (auto& [marker, at] : support) {
    if (at.size() * 2 < messages || marker == first.marker) continue;
    std::string& kept = bestOn[at];
    if (kept.empty() || preferred(marker, kept)) kept = marker;
  }
  std::vector<std::pair<std::string, size_t>> shared;
  for (auto& [at, marker] : bestOn) shared.emplace_back(marker, at.size());
  std::sort(shared.begin(), shared.end(), [&](const auto& a, const auto& b) {
    return a.second != b.second ? a.second > b.second : preferred(a.first, b.first);
  });
  std::vector<std::string> markers;
  for (size_t i = 0; i < shared.size() && i < most; ++i) markers.push_back(shared[i].first);
  return markers;
}

LeftOut linesLeftOut(const SampleLines& lines, std::string_view first, std::string_view lastLine) {
  LeftOut left;
  bool inside = false, stretch = false, seenMessage = false;
  int64_t pending = 0, pendingLines = 0;  // stretches and lines since the last message ended
  for (const std::string& line : lines) {
    if (!blank(line)) ++left.textLines;
    if (inside) {
      // A first line is never an end.
      if (!lastLine.empty() && line.compare(0, lastLine.size(), lastLine) == 0) inside = false;
      stretch = false;
    } else if (line.find(first) != std::string::npos) {
      if (seenMessage) {
        left.between += pending;
        left.betweenLines += pendingLines;
      }
      inside = seenMessage = true;
      pending = pendingLines = 0;
    } else if (!blank(line)) {
      ++left.lines;
      ++pendingLines;
      if (!stretch) {
        ++left.stretches;
        ++pending;
      }
      stretch = true;
    }
  }
  return left;
}

}  // namespace ms
