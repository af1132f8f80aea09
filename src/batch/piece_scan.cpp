#include "batch/piece_scan.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <exception>
#include <memory>
#include <mutex>
#include <optional>
#include <ostream>
#include <streambuf>
#include <system_error>
#include <thread>
#include <vector>

#include "platform/spill_file.h"
#include "platform/unbuffered_output.h"
#include "scan/text_decoding.h"

namespace ms {
namespace {

constexpr size_t kCheckpoints = 32;  // unit tops of a piece kept for the piece before it to meet

// What decides the rest of a pass at the top of a unit.
struct ReaderState {
  int64_t position = 0;
  bool truncated = false;
  OverflowState overflowState = OverflowState::normal;
  int64_t continuationStart = 0;
  bool continuationPreset = false;
  std::string carryLine;
  int64_t carryLineStart = 0;
  bool rescanForStart = false;
  NoEchoMode noEchoMode = NoEchoMode::off;
  int64_t continuedFirstLine = 0;  // a continuation's message's first line; 0 before others
  bool operator==(const ReaderState&) const = default;
};

struct Checkpoint {
  ReaderState state;
  PassCounters counters;  // the figures of the piece before this unit
  int64_t overflowCount = 0;
};

// How a piece's reader ended: at the end of the file, or meeting checkpoint `met` of
// piece `metPiece`; with its figures then.
struct PieceEnd {
  PassCounters counters;
  int64_t overflowCount = 0;
  size_t metPiece = 0;  // 0: the end of the file
  size_t met = 0;
  Settings settings;
};

// What the units of a later piece write: all they wrote from each of its first unit
// tops on is kept (there the reader of a piece before may enter it); the rest waits
// on disk past a limit, in memory where the disk will not take it.
class PieceOutput final : public UnbufferedOutput {
 public:
  void markUnitTop() {
    head_ += held_;
    held_.clear();
    marks_.push_back(head_.size());
  }
  void headDone() { headDone_ = true; }
  // Everything written from unit top `mark` on, to `out`.
  void copyFrom(size_t mark, std::ostream& out) {
    out.write(head_.data() + marks_[mark], std::streamsize(head_.size() - marks_[mark]));
    if (!spill_.empty() && !spill_.copyTo(out)) out.setstate(std::ios::badbit);
    out.write(held_.data(), std::streamsize(held_.size()));
  }

 protected:
  std::streamsize xsputn(const char* s, std::streamsize n) override {
    held_.append(s, size_t(n));
    if (headDone_ && held_.size() >= kHeld && spill_.append(held_.data(), held_.size())) held_.clear();
    return n;
  }

 private:
  static constexpr size_t kHeld = size_t(1) << 20;
  std::string head_;  // written before the last unit top marked
  std::vector<size_t> marks_;  // where in head_ each unit top marked falls
  bool headDone_ = false;
  SpillFile spill_;  // what was set aside after head_, before held_
  std::string held_;
};

struct Piece {
  int64_t begin = 0;  // 1-based position of its first line; 0: no such line in it
  PieceOutput output;  // of a piece after the first, when units are shown
  std::mutex mutex;
  std::condition_variable ready;
  bool checkpointsReady = false;
  std::vector<Checkpoint> checkpoints;
  PieceEnd end;

  void publish() {
    {
      std::lock_guard lock(mutex);
      checkpointsReady = true;
    }
    ready.notify_all();
  }
  const std::vector<Checkpoint>& waitForCheckpoints() {
    std::unique_lock lock(mutex);
    ready.wait(lock, [&] { return checkpointsReady; });
    return checkpoints;
  }
};

// The first line from `from` on (the line `from` falls in does not count) that holds
// the marker and begins before `to`; 0 when there is none. A line still running at
// `to` is left to the piece before, so that no long line is read by every piece it
// spans.
int64_t firstCandidate(TextFile& file, int64_t from, int64_t to, const std::string& marker) {
  file.seek(from);
  file.setLongLineHook([&file, to] { return file.position() < to; });
  struct Unhook {
    TextFile& file;
    ~Unhook() { file.setLongLineHook({}); }
  } unhook{file};
  std::string_view line;
  bool first = from > 1;
  for (;;) {
    const LineRead got = file.read(line, size_t(1) << 16);
    if (got == LineRead::givenUp) return 0;
    if (got == LineRead::none) {
      if (file.position() >= file.length()) return 0;
      file.seek(file.position() + 1);  // a Ctrl-Z
      continue;
    }
    const int64_t start = file.lineStart();
    if (start >= to) return 0;
    if (!first && line.find(marker) != std::string_view::npos) return start;
    if (file.truncated() && !file.skipRestOfLine()) return 0;
    first = false;
  }
}

class PieceHooks final : public ReadingHooks {
 public:
  PieceHooks(std::vector<std::unique_ptr<Piece>>& pieces, size_t index, ReadingContext*& ctx,
             const ShownUnitSink& shown, const std::atomic<bool>& failed)
      : pieces_(pieces), index_(index), ctx_(ctx), shown_(shown), failed_(failed) {}

  void unitTop(bool) override {
    if (stop_) return;
    const ReaderState state = stateNow();
    Piece& own = *pieces_[index_];
    if (own.checkpoints.size() < kCheckpoints) {
      own.checkpoints.push_back({state, ctx_->counters, ctx_->reader.overflowCount});
      own.output.markUnitTop();
      if (own.checkpoints.size() == kCheckpoints) {
        own.output.headDone();
        own.publish();
      }
    }
    // Past the start of a later piece: does this state meet one of its unit tops?
    while (next_ < pieces_.size() && (pieces_[next_]->begin == 0 || state.position >= pieces_[next_]->begin)) {
      Piece& later = *pieces_[next_];
      if (later.begin == 0) {
        ++next_;
        continue;
      }
      const std::vector<Checkpoint>& points = later.waitForCheckpoints();
      for (size_t j = 0; j < points.size(); ++j)
        if (points[j].state == state) return stopAt(next_, j);
      // The later piece's reader went another way so far: this one goes on, through
      // it, and tries the piece after when it gets there.
      if (points.empty() || state.position > points.back().state.position) {
        ++next_;
        continue;
      }
      break;
    }
  }
  KeysAnswer keysMayBeLookedAt(KeyPlace) override {
    return {.asked = ending() ? PassRequest::leavePass : PassRequest::stay, .linesInOneStep = kAnyLines};
  }
  bool showsLines() override { return static_cast<bool>(shown_); }
  void continuationStarted() override {}
  void unitSearched() override {}
  // A unit that met no place for keys since the meeting is left here, unshown.
  PassRequest waitForNextRequest() override { return ending() ? PassRequest::leavePass : PassRequest::next; }
  void showMessage() override {
    MessageBuffer& b = ctx_->buffer;
    const Slot& slot = fill(b);
    if (shown_)
      // No number: a piece does not know the units before it (--list reads no pieces).
      shown_({ctx_->reader.messageStart, ctx_->reader.firstLineStart, slot,
              shownLineCount(slot, b.fillLineCount, noEchoOn(ctx_->settings)), *b.alphabet});
    b.fillSlot = displaySlot(b);
    fill(b).slotHasNames = false;
  }

 private:
  // Met a later piece, or another piece failed (its output could not be written):
  // nothing more of this one is wanted.
  bool ending() const { return stop_ || failed_.load(std::memory_order_relaxed); }
  ReaderState stateNow() const {
    const Reader& r = ctx_->reader;
    return {ctx_->file.position(), ctx_->file.truncated(), r.overflowState, r.continuationStart,
            r.continuationPreset,  r.carryLine,             r.carryLineStart, r.rescanForStart,
            ctx_->settings.noEchoMode, r.overflowState == OverflowState::normal ? 0 : r.firstLineStart};
  }
  void stopAt(size_t piece, size_t checkpoint) {
    stop_ = true;
    Piece& own = *pieces_[index_];
    own.end = {ctx_->counters, ctx_->reader.overflowCount, piece, checkpoint, ctx_->settings};
  }

  std::vector<std::unique_ptr<Piece>>& pieces_;
  size_t index_;
  ReadingContext*& ctx_;
  const ShownUnitSink& shown_;
  const std::atomic<bool>& failed_;
  size_t next_ = index_ + 1;
  bool stop_ = false;
};

void readPiece(const std::string& path, std::vector<std::unique_ptr<Piece>>& pieces, size_t index,
               const Profile& profile, const Settings& start, const SearchWords& words, std::ostream* out,
               const ShownUnitSinkFor& shownOn, const std::atomic<bool>& failed, UnitReading unitReading) {
  Piece& piece = *pieces[index];
  // The first piece's units go out as they come; a later piece's wait for the pass.
  std::ostream pieceOut(&piece.output);
  const ShownUnitSink shown = shownOn ? shownOn(index == 0 ? *out : pieceOut) : ShownUnitSink{};
  struct Published {  // the checkpoints go out whatever happens
    Piece& p;
    ~Published() { p.publish(); }
  } published{piece};
  if (piece.begin == 0) return;
  TextFile file;
  file.openHost(path);
  file.seek(piece.begin);
  Settings settings = start;
  FreshPass pass(profile, settings);
  ReadingContext* ctxRef = nullptr;
  PieceHooks hooks(pieces, index, ctxRef, shown, failed);
  ReadingContext ctx{file, *pass.buffer, pass.reader, pass.counters, settings, profile, words, hooks, unitReading};
  ctxRef = &ctx;
  if (readingLoop(ctx) == ReadingEnd::endOfFile)
    piece.end = {pass.counters, pass.reader.overflowCount, 0, 0, settings};
}

}  // namespace

BatchPass countInPieces(const std::string& hostPath, const Profile& profile, Settings& settings,
                        const SearchWords& words, unsigned pieceCount, int64_t leastPiece) {
  return scanInPieces(hostPath, profile, settings, words, pieceCount, nullptr, {}, leastPiece);
}

BatchPass scanInPieces(const std::string& hostPath, const Profile& profile, Settings& settings,
                       const SearchWords& words, unsigned pieceCount, std::ostream* out,
                       const ShownUnitSinkFor& shownOn, int64_t leastPiece, UnitReading unitReading) {
  TextFile file;
  file.openHost(hostPath);
  const int64_t length = file.length();
  int64_t count = std::min<int64_t>(pieceCount, length / std::max<int64_t>(1, leastPiece));
  if (count <= 1)
    return scanDownloadFile(file, profile, settings, words, shownOn ? shownOn(*out) : ShownUnitSink{}, {}, unitReading);
  std::vector<std::unique_ptr<Piece>> pieces;
  for (int64_t k = 0; k < count; ++k) {
    pieces.push_back(std::make_unique<Piece>());
    const int64_t from = 1 + length * k / count, to = 1 + length * (k + 1) / count;
    pieces.back()->begin = k == 0 ? 1 : firstCandidate(file, from, to, profile.firstLineMarker);
  }
  file.close();
  std::exception_ptr failure;
  std::mutex failureMutex;
  std::atomic<bool> failed{false};
  auto read = [&](size_t k) {
    try {
      readPiece(hostPath, pieces, k, profile, settings, words, out, shownOn, failed, unitReading);
    } catch (...) {
      std::lock_guard lock(failureMutex);
      if (!failure) failure = std::current_exception();
      failed = true;
    }
  };
  {
    // Joined on every way out of this scope. From a piece whose thread cannot be
    // started on, no piece is read: each is published with no unit tops, which no
    // reader waits for or meets, so the reader before reads on through them to the
    // end. Without even the first piece's thread, this thread reads it.
    std::vector<std::jthread> threads;
    threads.reserve(pieces.size());
    for (size_t k = 0; k < pieces.size(); ++k) {
      try {
        threads.emplace_back(read, k);
      } catch (const std::system_error&) {
        for (size_t left = k; left < pieces.size(); ++left) pieces[left]->publish();
        if (k == 0) read(0);
        break;
      }
    }
  }
  if (failure) std::rethrow_exception(failure);
  // The figures and the output of the pieces along the way a single pass goes.
  BatchPass pass;
  size_t at = 0;
  const Checkpoint* entered = nullptr;
  for (size_t met = 0;;) {
    if (at > 0 && shownOn) pieces[at]->output.copyFrom(met, *out);
    const PieceEnd& end = pieces[at]->end;
    pass.counters.messagesProcessed += end.counters.messagesProcessed - (entered ? entered->counters.messagesProcessed : 0);
    pass.counters.namesFound += end.counters.namesFound - (entered ? entered->counters.namesFound : 0);
    pass.counters.lastLineEnds += end.counters.lastLineEnds - (entered ? entered->counters.lastLineEnds : 0);
    pass.counters.lastLinesThatBegin +=
        end.counters.lastLinesThatBegin - (entered ? entered->counters.lastLinesThatBegin : 0);
    pass.overflowCount += end.overflowCount - (entered ? entered->overflowCount : 0);
    if (end.metPiece == 0) {
      settings = end.settings;
      return pass;
    }
    entered = &pieces[end.metPiece]->checkpoints[end.met];
    met = end.met;
    at = end.metPiece;
  }
}

}  // namespace ms
