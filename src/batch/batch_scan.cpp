/*
 * Runs the reading loop over an open file with nobody at the keys. FreshPass builds the buffer,
 * reader and counters, BatchHooks answers the loop's questions and passes finished units to the
 * caller's sink, and the counters come back once the loop ends. The hooks and the loop's context
 * hold references to the same pass, so what the loop changes is what the hooks report.
 */
#include "batch/batch_scan.h"

#include <memory>

#include "scan/text_decoding.h"

namespace ms {
namespace {

// The message screen's side of the loop, for a reader that asks for every message.
class BatchHooks final : public ReadingHooks {
 public:
  BatchHooks(MessageBuffer& buffer, const Reader& reader, const PassCounters& counters, const Settings& settings,
             TextFile& file, const ShownUnitSink& shown, const ProgressSink& progress, ShownLines shownLines)
      : buffer_(buffer), reader_(reader), counters_(counters), settings_(settings), file_(file), shown_(shown),
        progress_(progress), shownLines_(shownLines) {}

  void unitTop(bool) override {
    // `progress_` is tested first, so units are counted just when there is a sink. It is called at
    // unit 4096, 8192 and so on, which keeps its cost small.
    if (progress_ && ++units_ % 4096 == 0) progress_(file_.position(), file_.length());
  }
  KeysAnswer keysMayBeLookedAt(KeyPlace) override { return {.linesInOneStep = kAnyLines}; }
  bool showsLines() override { return static_cast<bool>(shown_); }
  bool readsLinesInPlace() override { return shownLines_ == ShownLines::inPlace; }
  void continuationStarted() override {}
  void unitSearched() override {}
  PassRequest waitForNextRequest() override { return PassRequest::next; }
  void showMessage() override {
    const Slot& slot = fill(buffer_);
    // The unit refers to the slot and does not copy it. A sink that wants to keep lines after it
    // returns must copy them.
    if (shown_)
      shown_({reader_.messageStart, reader_.firstLineStart, slot,
              shownLineCount(slot, buffer_.fillLineCount, noEchoOn(settings_)), *buffer_.alphabet,
              counters_.messagesProcessed});
    buffer_.fillSlot = displaySlot(buffer_);
    // Cleared after `fillSlot` has been set, so the mark goes from the slot to be filled next.
    fill(buffer_).slotHasNames = false;
  }

 private:
  MessageBuffer& buffer_;
  const Reader& reader_;
  const PassCounters& counters_;
  const Settings& settings_;
  TextFile& file_;
  const ShownUnitSink& shown_;
  const ProgressSink& progress_;
  ShownLines shownLines_;
  uint64_t units_ = 0;
};

}  // namespace

TextEncoding passEncoding(const Settings& settings) {
  return settings.textEncoding == TextEncoding::detect ? TextEncoding::cp437 : settings.textEncoding;
}

Profile profileForPass(const Profile& profile, const Settings& settings) {
  // The alphabet is chosen by the same call as in FreshPass. The two must stay alike, or markers
  // and lines would be compared in different cells.
  return profileInCells(profile, *alphabetFor(passEncoding(settings), settings.codePage.get()));
}

FreshPass::FreshPass(const Profile& profile, const Settings& settings) {
  setEndMarker(reader, settings, profile);
  reader.encoding = passEncoding(settings);
  // Uses the encoding stored in the reader one line earlier, so that assignment has to come first.
  buffer->alphabet = alphabetFor(reader.encoding, settings.codePage.get());
  reader.rescanForStart = noEchoOn(settings);
}

BatchPass scanDownloadFile(TextFile& file, const Profile& profile, Settings& settings,
                           const SearchWords& words, const ShownUnitSink& shown,
                           const ProgressSink& progress, UnitReading unitReading, ShownLines shownLines) {
  // Declared before the hooks and the context, which refer to its members and so must not outlive
  // it.
  FreshPass pass(profile, settings);
  BatchHooks hooks(*pass.buffer, pass.reader, pass.counters, settings, file, shown, progress, shownLines);
  ReadingContext ctx{file, *pass.buffer, pass.reader, pass.counters, settings, profile, words, hooks, unitReading};
  readingLoop(ctx);
  // Reports the full length at the end, since the last unit rarely falls on a multiple of 4096.
  if (progress) progress(file.length(), file.length());
  return {pass.counters, pass.reader.overflowCount};
}

}  // namespace ms
