#pragma once
// Format blocks proposed for a capture whose format is not known: first-line markers
// from the line starts that recur as headers do, last-line markers from what most
// often ends the text before them (or NoEcho, when nothing does), each proposal tried
// with the real reader and ranked by how cleanly it splits the capture.
//
// A capture up to SampleSize::whole() is read whole. A larger one is sampled (its
// head and a few windows) to find and rank the candidates, and the proposals kept are
// then read over the whole file, one reading pass each, so the figures they claim are
// those of the whole file.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "batch/format_sample.h"
#include "batch/format_trial.h"
#include "config/configuration.h"
#include "platform/code_page.h"

namespace ms {

struct FormatProposal {
  Profile block;
  bool noEcho = false;  // the block reads the capture only with NoEcho on
  FormatTrial trial;
  LeftOut leftOut;  // of the sample: non-empty lines no message holds
  // Messages that begin below the first line of their header (it ends the message
  // before, or is left out).
  int64_t beginLate = 0;
  // Messages that begin where the marker stands in the text of a message (NoEcho).
  int64_t beginInText = 0;
};

// How far a proposal is from a clean split; 0 is clean.
int64_t flaws(const FormatProposal& p);

// Line 3 of a block: "NoEcho" when it needs it, and the character set of a capture
// that is not read as code page 437 ("utf-8", "latin-1", a code page's name).
std::string optionsLine(bool noEcho, TextEncoding encoding, const CodePage* codePage);

struct FormatSuggestions {
  std::vector<FormatProposal> proposals;  // the best first
  std::string whyFirst;                   // why the first is first; empty without proposals
  bool sampled = false;
  int64_t fileBytes = 0;
  int64_t sampleBytes = 0;
};

// Up to `most` proposals for the capture at `hostPath`, read in `encoding` (not
// detect; `codePage` for TextEncoding::codePage). Throws DosError when the capture
// cannot be read.
FormatSuggestions suggestFormats(const std::string& hostPath, TextEncoding encoding, size_t most = 3,
                                 const SampleSize& size = {}, std::shared_ptr<const CodePage> codePage = {});

}  // namespace ms
