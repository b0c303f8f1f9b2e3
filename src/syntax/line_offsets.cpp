/*
 * Finds the byte offset of a line by adding up whole blocks before it and then the lines of its
 * own block up to it. Block sums are filled in order from the start as offsets are asked for, and
 * the last answer is remembered. Both hold only if each text change is reported through
 * Invalidate, Adjust or Reset.
 */
#include "syntax/line_offsets.h"

#include <algorithm>
#include <array>
#include <span>
#include <string_view>

namespace vell::syntax {

std::int64_t LineOffsets::Span(std::int64_t first, std::int64_t count) const {
  std::array<std::string_view, 256> views;
  std::int64_t sum = 0;
  const std::int64_t end = std::min(first + count, buffer_->LineCount());
  for (std::int64_t at = first; at < end;) {
    const std::int64_t want = std::min<std::int64_t>(end - at, static_cast<std::int64_t>(views.size()));
    const std::int64_t got = buffer_->LineViews(at, std::span(views.data(), static_cast<std::size_t>(want)));
    if (got <= 0) break;
    // The 1 is the "\n" that the view leaves out.
    for (std::int64_t k = 0; k < got; ++k) sum += static_cast<std::int64_t>(views[static_cast<std::size_t>(k)].size()) + 1;
    at += got;
  }
  return sum;
}

std::int64_t LineOffsets::Offset(std::int64_t line) {
  line = std::clamp<std::int64_t>(line, 0, buffer_->LineCount());
  if (line == lastLine_) return lastOffset_;
  const std::int64_t block = line / kBlockLines;
  while (static_cast<std::int64_t>(blocks_.size()) < block) {
    blocks_.push_back(Span(static_cast<std::int64_t>(blocks_.size()) * kBlockLines, kBlockLines));
  }
  std::int64_t sum = 0;
  for (std::int64_t k = 0; k < block; ++k) sum += blocks_[static_cast<std::size_t>(k)];
  lastLine_ = line;
  lastOffset_ = sum + Span(block * kBlockLines, line - block * kBlockLines);
  return lastOffset_;
}

void LineOffsets::Invalidate(std::int64_t first) {
  // The lines before first are as they were; so is where first starts.
  if (lastLine_ > first) lastLine_ = -1;
  const std::int64_t block = std::max<std::int64_t>(0, first) / kBlockLines;
  if (static_cast<std::int64_t>(blocks_.size()) > block) blocks_.resize(static_cast<std::size_t>(block));
}

void LineOffsets::Adjust(std::int64_t line, std::int64_t delta) {
  // A line's own start does not move when its length changes, only the starts after it.
  if (lastLine_ > line) lastOffset_ += delta;
  const std::int64_t block = line / kBlockLines;
  if (block >= 0 && block < static_cast<std::int64_t>(blocks_.size())) blocks_[static_cast<std::size_t>(block)] += delta;
}

}  // namespace vell::syntax
