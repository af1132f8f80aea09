// The name search alone, over the lines of a capture held in memory:
//   search_bench --file=CAPTURE --names=NAMES [benchmark options]
// NAMES holds one name a line. Reports the time a line (copyOnly: the part of it
// that only copies the lines) and the bytes a second.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "scan/word_matcher.h"

namespace {

std::string gFile, gNames;
std::vector<std::string> gLines;
size_t gBytes = 0;

void load() {
  std::ifstream in(gFile, std::ios::binary);
  std::string all(64 << 20, '\0');
  in.read(all.data(), std::streamsize(all.size()));
  all.resize(size_t(in.gcount()));
  size_t from = 0;
  for (size_t cr; (cr = all.find('\r', from)) != std::string::npos; from = cr + 2) {
    gLines.push_back(all.substr(from, cr - from));
    gBytes += cr - from;
  }
}

std::vector<std::string> names() {
  std::vector<std::string> words;
  std::ifstream in(gNames);
  for (std::string line; std::getline(in, line);) {
    for (char& c : line) c = char(ms::foldUpper(uint8_t(c)));
    words.push_back(line);
  }
  return words;
}

// The lines pass through a few strings used again and again, as the slots of the
// message buffer are: what is searched was just written, as in a reading pass.
constexpr size_t kSlot = 32;

void copyOnly(benchmark::State& state) {
  std::vector<std::string> slot(kSlot);
  size_t bytes = 0;
  for (auto _ : state)
    for (size_t i = 0; i < gLines.size(); ++i) {
      slot[i % kSlot].assign(gLines[i]);
      bytes += slot[i % kSlot].size();
    }
  benchmark::DoNotOptimize(bytes);
  state.counters["ns_a_line"] = benchmark::Counter(double(state.iterations() * gLines.size()),
                                                   benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(copyOnly)->Unit(benchmark::kMillisecond);

void search(benchmark::State& state) {
  const ms::CompiledWords compiled = ms::compileWords(names());
  const bool upperCaseCheck = state.range(0) != 0;
  std::vector<std::string> slot(kSlot);
  std::vector<ms::LineHit> hits;
  size_t found = 0;
  for (auto _ : state) {
    for (size_t i = 0; i < gLines.size(); i += kSlot) {
      const size_t end = std::min(gLines.size(), i + kSlot);
      for (size_t k = i; k < end; ++k) slot[k - i].assign(gLines[k]);
      for (size_t k = i; k < end; ++k) {
        hits.clear();
        ms::findWordsInLine(compiled, slot[k - i], upperCaseCheck, hits);
        found += hits.size();
      }
    }
  }
  benchmark::DoNotOptimize(found);
  state.SetBytesProcessed(int64_t(state.iterations() * gBytes));
  state.counters["ns_a_line"] = benchmark::Counter(double(state.iterations() * gLines.size()),
                                                   benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(search)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  std::vector<char*> rest;
  for (int i = 0; i < argc; ++i) {
    std::string a = argv[i];
    if (a.rfind("--file=", 0) == 0) gFile = a.substr(7);
    else if (a.rfind("--names=", 0) == 0) gNames = a.substr(8);
    else rest.push_back(argv[i]);
  }
  if (gFile.empty() || gNames.empty()) {
    std::fprintf(stderr, "usage: search_bench --file=CAPTURE --names=NAMES\n");
    return 2;
  }
  load();
  int n = int(rest.size());
  benchmark::Initialize(&n, rest.data());
  benchmark::RunSpecifiedBenchmarks();
  return 0;
}
