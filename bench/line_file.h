#pragma once
// A deterministic file of CR LF text lines for measuring the line reader: word-like
// lines of about 60 bytes on average, some empty, a few long ones, now and then a
// leading TAB or a bare LF inside a line. The same seed gives the same bytes.

#include <cstdint>
#include <cstdio>
#include <string>

namespace ms::bench {

class LineGenerator {
 public:
  explicit LineGenerator(uint64_t seed) : state_(seed | 1) {}

  // The next line with its CR LF (or LF alone when `unix`).
  void appendLine(std::string& out, bool unix = false) {
    static const char* const kWords[] = {
        "the",  "message", "sysop", "board", "reply", "file",  "and",   "to",     "from",
        "mail", "echo",    "net",   "area",  "of",    "a",     "node",  "upload", "download",
        "BBS",  "Thanks",  "modem", "baud",  "is",    "it",    "that",  "zmodem", "call",
        "Ann",  "Bob",     "FIDO",  "line",  "in",    "for",   "with",  "list",   "IMHO",
    };
    constexpr size_t kWordCount = sizeof kWords / sizeof kWords[0];
    uint64_t pick = next();
    size_t target;
    if (pick % 16 == 0) target = 0;                       // empty line
    else if (pick % 128 == 1) target = 200 + next() % 1000;  // long line
    else target = 15 + next() % 75;
    size_t start = out.size();
    if (target && next() % 20 == 0) out += '\t';
    while (out.size() - start < target) {
      if (out.size() > start) out += !unix && next() % 97 == 0 ? '\n' : ' ';
      out += kWords[next() % kWordCount];
    }
    if (!unix) out += '\r';
    out += '\n';
  }

  // Writes lines to `path` until it holds at least `bytes` bytes; false on failure.
  bool writeFile(const std::string& path, uint64_t bytes, bool unix = false) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    std::string chunk;
    uint64_t written = 0;
    while (written < bytes) {
      chunk.clear();
      while (chunk.size() < (1u << 20)) appendLine(chunk, unix);
      if (std::fwrite(chunk.data(), 1, chunk.size(), f) != chunk.size()) break;
      written += chunk.size();
    }
    return std::fclose(f) == 0 && written >= bytes;
  }

 private:
  uint64_t next() {  // xorshift64*
    state_ ^= state_ >> 12;
    state_ ^= state_ << 25;
    state_ ^= state_ >> 27;
    return state_ * 2685821657736338717ull;
  }
  uint64_t state_;
};

}  // namespace ms::bench
