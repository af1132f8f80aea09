#pragma once
// Small download files for the reader's tests, and hooks that stand in for the
// message screen: every next message is asked for at once, and the shown units are
// kept as text.

#include <memory>
#include <string>
#include <vector>

#include "scan/reader.h"
#include "support/listing_dir.h"
#include "text/text_file.h"

namespace ms::testing {

// Hooks with no keyboard; a re-read can be asked at a given poll.
class QuietHooks : public ReadingHooks {
 public:
  int polls = 0;
  int rereadAfterPolls = -1;  // poll number at which a re-read is asked

  void unitTop(bool) override {}
  // Every place taken one by one: none is gone through ahead of the keys.
  KeysAnswer keysMayBeLookedAt(KeyPlace place) override {
    if (place.ahead) return {.goBack = true};
    if (place.lines == 0) return {};
    return {.asked = poll()};
  }
  virtual PassRequest poll() { return ++polls == rereadAfterPolls ? PassRequest::reread : PassRequest::stay; }
  void continuationStarted() override {}
  void unitSearched() override {}
  PassRequest waitForNextRequest() override { return PassRequest::next; }
  void showMessage() override {}
};

struct Unit {
  int64_t start = 0;
  std::vector<std::string> lines;  // 1 to fillLineCount
  int searchLineCount = 0;
  std::vector<Hit> hits;
  bool operator==(const Unit&) const = default;
};

// The reading loop with the screen's part played by recording every shown unit.
class RecordingHooks : public QuietHooks {
 public:
  RecordingHooks(MessageBuffer& b, const Reader& r) : buffer_(b), reader_(r) {}
  std::vector<Unit> shown;

  void showMessage() override {
    const Slot& slot = fill(buffer_);
    Unit u{reader_.messageStart, {}, buffer_.searchLineCount, slot.hits};
    for (int i = 1; i <= buffer_.fillLineCount; ++i) u.lines.push_back(slot.lines[i]);
    shown.push_back(u);
    buffer_.fillSlot = displaySlot(buffer_);
  }

 private:
  MessageBuffer& buffer_;
  const Reader& reader_;
};

struct PassResult {
  std::vector<Unit> shown;
  PassCounters counters;
  Reader reader;
  Settings settings;
};

struct PassSetup {
  Profile profile{"MSG", "Msg #", "", " * Origin:"};
  Settings settings = [] {
    Settings s;
    s.noEchoMode = NoEchoMode::off;
    return s;
  }();
  NameList names = {"Marla Quince", "Tobias"};
};

// What a reading loop needs beside the file and the hooks, set as at the start of a
// pass, for tests that drive the loop with hooks of their own.
struct LoopParts {
  explicit LoopParts(PassSetup& s) : setup(s) {
    settleSearchWords(setup.names, setup.settings, words);
    setEndMarker(reader, setup.settings, setup.profile);
  }
  ReadingContext context(TextFile& file, ReadingHooks& hooks) {
    return {file, *buffer, reader, counters, setup.settings, setup.profile, words, hooks};
  }

  PassSetup& setup;
  SearchWords words;
  std::unique_ptr<MessageBuffer> buffer = std::make_unique<MessageBuffer>();
  Reader reader;
  PassCounters counters;
};

// One pass over `bytes` as a download file, from the start of a pass.
inline PassResult runPass(const std::string& bytes, PassSetup setup = {}) {
  ListingDir dir;
  dir.write("PASS.MSG", bytes);
  TextFile file;
  file.openHost(dir.host("PASS.MSG"));
  SearchWords words;
  settleSearchWords(setup.names, setup.settings, words);
  auto buffer = std::make_unique<MessageBuffer>();
  PassResult result;
  setEndMarker(result.reader, setup.settings, setup.profile);
  result.reader.rescanForStart = noEchoOn(setup.settings);
  // As mailsift-scan reads: the encoding named, never detect.
  if (setup.settings.textEncoding != TextEncoding::detect) result.reader.encoding = setup.settings.textEncoding;
  buffer->alphabet = alphabetFor(result.reader.encoding, setup.settings.codePage.get());
  RecordingHooks hooks(*buffer, result.reader);
  ReadingContext ctx{file, *buffer, result.reader, result.counters, setup.settings, setup.profile, words, hooks};
  readingLoop(ctx);
  result.shown = hooks.shown;
  result.settings = setup.settings;
  return result;
}

// 1-based position of the first occurrence of `text` in `bytes`.
inline int64_t at(const std::string& bytes, const std::string& text) { return int64_t(bytes.find(text)) + 1; }

// Lines joined with CR LF, each ended by it.
inline std::string crlf(const std::vector<std::string>& lines) {
  std::string s;
  for (const auto& l : lines) s += l + "\r\n";
  return s;
}

}  // namespace ms::testing
