// Where each line of a buffer starts in the text the parser reads (the
// lines, each followed by "\n"): the byte offsets an edit of the parse
// tree needs. Kept as the bytes of each block of lines, summed lazily and
// from the block an edit touched on, so an edit costs a block's lines and
// a look-up the blocks before it, not the buffer.
#pragma once

#include <cstdint>
#include <vector>

#include "core/buffer.h"

namespace vell::syntax {

class LineOffsets {
 public:
  static constexpr std::int64_t kBlockLines = 1024;

  explicit LineOffsets(const core::Buffer& b) : buffer_(&b) {}

  // The offset of line (0 ..= LineCount(): the last is the text's size).
  std::int64_t Offset(std::int64_t line);
  // The bytes of lines [first, first + count), "\n"s included.
  std::int64_t Span(std::int64_t first, std::int64_t count) const;
  // The lines from first on may have moved: their blocks are summed again
  // when next asked for.
  void Invalidate(std::int64_t first);
  // Line changed length by delta, and no line came or went.
  void Adjust(std::int64_t line, std::int64_t delta);
  void Reset() {
    blocks_.clear();
    lastLine_ = -1;
  }

 private:
  const core::Buffer* buffer_;
  std::vector<std::int64_t> blocks_;  // the bytes of each block summed so far
  // The last offset found: typing asks for the same line again and again.
  std::int64_t lastLine_ = -1;
  std::int64_t lastOffset_ = 0;
};

}  // namespace vell::syntax
