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
// The smallest piece, in blocks of the file; a piece's share of what is left, one in
// this many a job.
constexpr int64_t kBlocksAPiece = 4, kSharesOfWhatIsLeft = 2;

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
  // Small enough that the pieces of all the jobs together hold little: a few a job.
  static constexpr size_t kHeld = size_t(1) << 17;
  std::string head_;  // written before the last unit top marked
  std::vector<size_t> marks_;  // where in head_ each unit top marked falls
  bool headDone_ = false;
  SpillFile spill_;  // what was set aside after head_, before held_
  std::string held_;
};

// Who reads a piece: nobody yet, its own reader, or the reader of the piece before it,
// which came to it before any job was free to take it and reads on through it.
enum class Claim : uint8_t { open, own, readOn };

struct Piece {
  int64_t from = 0, to = 0;  // the bytes it was cut to, 1-based, `to` not in it
  std::atomic<Claim> claim{Claim::open};
  int64_t begin = 0;  // 1-based position of its first line; 0: no such line in it
  PieceOutput output;  // of a piece after the first, when units are shown
  std::mutex mutex;
  std::condition_variable ready;
  bool checkpointsReady = false;  // no more are added then
  std::vector<Checkpoint> checkpoints;
  PieceEnd end;

  bool claimAs(Claim who) {
    Claim expected = Claim::open;
    return claim.compare_exchange_strong(expected, who);
  }
  void publish() {
    {
      std::lock_guard lock(mutex);
      if (checkpointsReady) return;
      checkpointsReady = true;
    }
    output.headDone();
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
    if (!published_) {
      own.checkpoints.push_back({state, ctx_->counters, ctx_->reader.overflowCount});
      own.output.markUnitTop();
      if (own.checkpoints.size() == kCheckpoints) publishOwn();
    }
    // Past the start of a later piece: does this state meet one of its unit tops?
    while (next_ < pieces_.size() && state.position >= pieces_[next_]->from) {
      // Nobody waits on this piece's own unit tops while it waits on a later one.
      publishOwn();
      Piece& later = *pieces_[next_];
      // Not taken by any job yet: this reader reads on through it, as through one
      // with no first line.
      if (later.claimAs(Claim::readOn) || later.claim.load() == Claim::readOn) {
        ++next_;
        continue;
      }
      const std::vector<Checkpoint>& points = later.waitForCheckpoints();
      for (size_t j = 0; j < points.size(); ++j)
        if (points[j].state == state) return stopAt(next_, j);
      // The later piece's reader went another way so far (or found no first line): this
      // one goes on, through it, and tries the piece after when it gets there.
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
  void publishOwn() {
    if (published_) return;
    published_ = true;
    pieces_[index_]->publish();
  }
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
  bool published_ = false;
};

// `file`: the job's own, opened for the first piece it reads and kept for the others (a
// seek leaves nothing of the piece before).
void readPiece(TextFile& file, const std::string& path, std::vector<std::unique_ptr<Piece>>& pieces, size_t index,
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
  if (!file.isOpen()) file.openHost(path);
  piece.begin = index == 0 ? 1 : firstCandidate(file, piece.from, piece.to, profile.firstLineMarker);
  if (piece.begin == 0) return;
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

// Where the pieces of a file of `length` bytes begin (0-based); one: it is read whole.
// Where each can still hold a few blocks (a piece's search for its first line reads a
// block of its own), each piece takes a share of what is left after the pieces before
// it, so that the last are small and the jobs end close together, whatever the
// machine's other work has slowed. A smaller file: a piece a job, of leastPiece at least.
std::vector<int64_t> pieceStarts(int64_t length, unsigned jobs, int64_t leastPiece) {
  std::vector<int64_t> starts;
  const int64_t least = std::max<int64_t>(kBlocksAPiece * int64_t(TextFile::kBlockBytes), leastPiece / 4);
  if (length / least >= 2) {
    for (int64_t at = 0; at < length;) {
      starts.push_back(at);
      const int64_t left = length - at;
      const int64_t size = std::max(least, left / (kSharesOfWhatIsLeft * int64_t(jobs)));
      at = left - size < least ? length : at + size;
    }
    return starts;
  }
  const int64_t count = std::max<int64_t>(1, std::min<int64_t>(jobs, length / std::max<int64_t>(1, leastPiece)));
  for (int64_t k = 0; k < count; ++k) starts.push_back(length * k / count);
  return starts;
}

}  // namespace

BatchPass countInPieces(const std::string& hostPath, const Profile& profile, Settings& settings,
                        const SearchWords& words, unsigned jobs, int64_t leastPiece) {
  return scanInPieces(hostPath, profile, settings, words, jobs, nullptr, {}, leastPiece);
}

BatchPass scanInPieces(const std::string& hostPath, const Profile& profile, Settings& settings,
                       const SearchWords& words, unsigned jobs, std::ostream* out,
                       const ShownUnitSinkFor& shownOn, int64_t leastPiece, UnitReading unitReading) {
  TextFile file;
  file.openHost(hostPath);
  const int64_t length = file.length();
  const std::vector<int64_t> starts = pieceStarts(length, jobs, leastPiece);
  if (starts.size() <= 1)
    return scanDownloadFile(file, profile, settings, words, shownOn ? shownOn(*out) : ShownUnitSink{}, {}, unitReading);
  std::vector<std::unique_ptr<Piece>> pieces;
  for (size_t k = 0; k < starts.size(); ++k) {
    pieces.push_back(std::make_unique<Piece>());
    pieces.back()->from = 1 + starts[k];
    pieces.back()->to = 1 + (k + 1 < starts.size() ? starts[k + 1] : length);
  }
  file.close();
  std::exception_ptr failure;
  std::mutex failureMutex;
  std::atomic<bool> failed{false};
  // Each job takes the first piece nobody has taken yet, so that a job slowed by the
  // machine's other work holds back no more than the piece it reads.
  std::atomic<size_t> nextPiece{0};
  auto work = [&] {
    TextFile file;
    for (size_t k; !failed.load(std::memory_order_relaxed) && (k = nextPiece++) < pieces.size();) {
      if (!pieces[k]->claimAs(Claim::own)) continue;
      try {
        readPiece(file, hostPath, pieces, k, profile, settings, words, out, shownOn, failed, unitReading);
      } catch (...) {
        std::lock_guard lock(failureMutex);
        if (!failure) failure = std::current_exception();
        failed = true;
      }
    }
  };
  {
    // Joined on every way out of this scope. A thread that cannot be started leaves
    // its pieces to the others and to this thread, which works beside them.
    std::vector<std::jthread> threads;
    const unsigned helpers = std::min<unsigned>(jobs, unsigned(pieces.size())) - 1;
    threads.reserve(helpers);
    try {
      for (unsigned t = 0; t < helpers; ++t) threads.emplace_back(work);
    } catch (const std::system_error&) {
    }
    work();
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
