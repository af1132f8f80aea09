#pragma once
// A walk over the lines that lie whole in a text file's reading block, copying
// nothing and moving nothing: the file stays where it stood until it is told to pass
// the walk (TextFile::passWalk), so a walk that meets a line it cannot take is simply
// dropped. Its lines are those the line read would give, at the same positions.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "text/reading_block.h"

namespace ms {

// Which lines a walk takes as they stand, without a look at each: lines no longer
// than maxLength that begin with no byte `looked` marks (an empty line begins with
// none). Where `width` is given, a longer line of at most maxBytes is taken too when
// it is no wider than maxLength (UTF-8, whose characters are up to four bytes).
struct PlainLineRule {
  size_t maxLength = SIZE_MAX;
  size_t maxBytes = 0;
  size_t (*width)(const char* s, size_t size) = nullptr;
  std::array<bool, 256> looked{};
};

// Valid until the file is next read or moved; views of its lines stay valid
// together as long, and lie one after another in the block, each line end between
// them.
class BlockWalk {
 public:
  // The next line, when it lies whole in the block, is no longer than maxKeep, holds
  // no NUL and ends in a line end that is not kept; anything else is false and
  // leaves the walk as it stood.
  bool line(std::string_view& out, size_t maxKeep = SIZE_MAX);
  // At most `most` lines that `rule` takes as they stand, up to the first that is not
  // one (not walked): how many. Each line's start and length go to start[] and
  // length[], as offsets from `base`; a null `base` becomes the first line's start.
  size_t plainLines(const PlainLineRule& rule, const char*& base, uint32_t* start, uint32_t* length, size_t most);
  // 1-based position of the first byte of the last line walked.
  int64_t lineStart() const { return lineStart_; }

 private:
  friend class TextFile;
  // From buf[cur]; a walk from inside a line (`open` false) walks nothing.
  BlockWalk(const ReadingBlock& block, size_t cur, int64_t lineStart, bool open)
      : block_(&block), cur_(cur), lineStart_(lineStart), open_(open) {}

  const ReadingBlock* block_;
  size_t cur_;
  int64_t lineStart_;
  bool open_;
};

}  // namespace ms
