#pragma once
// The counts, and the units shown, of one large download file read in pieces at once. Each piece is read
// from its first line that holds the first-line marker; the reader of the piece
// before it reads on past that point until its state (position, overflow,
// continuation, NoEcho carry) is the state the later piece's reader had at the top
// of one of its units. From there the later piece's figures stand for the rest. Where
// the two never agree, the earlier reader goes on: its state is the one a single pass
// would have. So the figures are always exactly those of scanDownloadFile. There are
// more pieces than jobs: each job takes the next piece no job has taken, and a reader
// that comes to a piece nobody has taken yet reads on through it.

#include <cstdint>
#include <functional>
#include <ostream>
#include <string>

#include "batch/batch_scan.h"

namespace ms {

// A file is read in pieces where it holds two of these: a smaller one is read whole in
// about the time the jobs take to start.
inline constexpr int64_t kLeastPiece = int64_t(16) << 20;

// The figures of a pass over the file at `hostPath` on up to `jobs` threads. A file of
// a few blocks of reading or more is cut into pieces that shrink toward its end, down
// to a quarter of `leastPiece` or four blocks; a smaller one into a piece a job, of
// `leastPiece` at least. `settings` ends as a single pass would leave it. Throws
// DosError as TextFile does.
BatchPass countInPieces(const std::string& hostPath, const Profile& profile, Settings& settings,
                        const SearchWords& words, unsigned jobs, int64_t leastPiece = kLeastPiece);

// The units a pass shows, written to `out`.
using ShownUnitSinkFor = std::function<ShownUnitSink(std::ostream& out)>;

// The same, with the units shown written by `shownOn` to `out` in the order and the
// bytes of a single pass: those of the first piece as they come, those of a later one
// held (in memory, then past a limit on disk) until the pieces before it are read.
BatchPass scanInPieces(const std::string& hostPath, const Profile& profile, Settings& settings,
                       const SearchWords& words, unsigned jobs, std::ostream* out, const ShownUnitSinkFor& shownOn,
                       int64_t leastPiece = kLeastPiece, UnitReading unitReading = UnitReading::inBlock);

}  // namespace ms
