// The text-line reader's speed. Without arguments: Google Benchmark cases over
// generated files of a few shapes. With --file=PATH: one timed pass over PATH,
// printed as "bytes lines seconds kept-bytes", for the script that compares it with
// wc -l; --block=BYTES tries another reading block.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "line_file.h"
#include "text/text_file.h"

namespace {

constexpr uint64_t kCaseBytes = 64ull << 20;

struct Totals {
  int64_t bytes = 0;
  int64_t lines = 0;
  int64_t kept = 0;  // the bytes of the lines, so that no read can be left out
};

// Reads the whole file as the reading loop does: the view form, skipping the Ctrl-Z
// bytes inside the file.
Totals readAll(const std::string& path, size_t maxKeep = SIZE_MAX,
              size_t block = ms::TextFile::kBlockBytes) {
  ms::TextFile file(block);
  file.openHost(path);
  std::string_view line;
  Totals t;
  for (;;) {
    if (file.read(line, maxKeep) != ms::LineRead::none) {
      if (maxKeep != SIZE_MAX && file.truncated()) file.skipRestOfLine();
      ++t.lines;
      t.kept += int64_t(line.size());
    } else if (file.position() < file.length()) {
      file.seek(file.position() + 1);
    } else {
      break;
    }
  }
  t.bytes = file.length();
  return t;
}

// A generated file in $TMPDIR (default /tmp), made on first use and removed at exit.
std::string scratchDirectory() {
  const char* dir = std::getenv("TMPDIR");
  return dir && *dir ? dir : "/tmp";
}

class CaseFile {
 public:
  CaseFile(const char* name, bool unix) : path_(scratchDirectory() + "/mailsift-bench-" + name) {
    if (!ms::bench::LineGenerator(7).writeFile(path_, kCaseBytes, unix)) std::perror(path_.c_str());
  }
  ~CaseFile() { ::unlink(path_.c_str()); }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

void run(benchmark::State& state, const std::string& path, size_t maxKeep) {
  Totals t;
  for (auto _ : state) {
    t = readAll(path, maxKeep);
    benchmark::DoNotOptimize(t);
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * t.bytes);
  state.SetItemsProcessed(int64_t(state.iterations()) * t.lines);
}

const std::string& crLfFile() {
  static CaseFile file("crlf", false);
  return file.path();
}

void BM_CrLfLines(benchmark::State& state) { run(state, crLfFile(), SIZE_MAX); }
BENCHMARK(BM_CrLfLines)->Unit(benchmark::kMillisecond);

void BM_CrLfLinesKeeping250(benchmark::State& state) { run(state, crLfFile(), 250); }
BENCHMARK(BM_CrLfLinesKeeping250)->Unit(benchmark::kMillisecond);

void BM_UnixLines(benchmark::State& state) {
  static CaseFile file("lf", true);
  run(state, file.path(), SIZE_MAX);
}
BENCHMARK(BM_UnixLines)->Unit(benchmark::kMillisecond);

int timedPass(const char* path, size_t block) {
  auto start = std::chrono::steady_clock::now();
  Totals t = readAll(path, SIZE_MAX, block);
  std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
  std::printf("%lld %lld %.6f %lld\n", (long long)t.bytes, (long long)t.lines, took.count(),
              (long long)t.kept);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  size_t block = ms::TextFile::kBlockBytes;
  for (int i = 1; i < argc; ++i)
    if (std::strncmp(argv[i], "--block=", 8) == 0) block = std::strtoull(argv[i] + 8, nullptr, 10);
  for (int i = 1; i < argc; ++i)
    if (std::strncmp(argv[i], "--file=", 7) == 0) return timedPass(argv[i] + 7, block);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
