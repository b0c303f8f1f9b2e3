/*
 * Copies a run of lines into one string with '\n' between them and converts between offsets in it
 * and positions in the text. The constructor records where each line starts, and the other methods
 * work from those starts. For the lines "ab", "" and "c" the string is "ab\n\nc" and the starts
 * are 0, 3 and 4.
 */
#include "search/joined_lines.h"

#include <algorithm>

namespace vell::search {

JoinedLines::JoinedLines(const core::LineSource& text, std::int64_t first, std::int64_t last) {
  first_ = std::max<std::int64_t>(first, 0);
  last = std::min(last, text.LineCount() - 1);
  std::size_t size = 0;
  for (std::int64_t i = first_; i <= last; ++i) size += text.Line(i).size() + 1;
  text_.reserve(size);
  for (std::int64_t i = first_; i <= last; ++i) {
    if (i > first_) text_ += '\n';
    starts_.push_back(static_cast<std::int64_t>(text_.size()));
    text_ += text.Line(i);
  }
  // Points at this object's own starts_, so the place is good only as long as the object is.
  place_ = TextPlace{first_, &starts_};
}

std::int64_t JoinedLines::StartOf(std::int64_t line) const {
  const std::int64_t k = line - first_;
  if (k < 0) return 0;
  // Where a further line would start, had a break followed the last one.
  if (k >= static_cast<std::int64_t>(starts_.size())) return static_cast<std::int64_t>(text_.size()) + 1;
  return starts_[static_cast<std::size_t>(k)];
}

std::int64_t JoinedLines::LengthOf(std::int64_t line) const {
  const std::int64_t k = line - first_;
  if (k < 0 || k >= static_cast<std::int64_t>(starts_.size())) return 0;
  const std::int64_t end = k + 1 < static_cast<std::int64_t>(starts_.size())
                               ? starts_[static_cast<std::size_t>(k + 1)] - 1
                               : static_cast<std::int64_t>(text_.size());
  return end - starts_[static_cast<std::size_t>(k)];
}

std::int64_t JoinedLines::OffsetOf(core::Position at) const {
  // One past the length is the start of the next line, so a huge column cannot overflow or reach
  // further.
  const std::int64_t col = std::clamp<std::int64_t>(at.Col, 0, LengthOf(at.Line) + 1);
  return StartOf(at.Line) + col;
}

core::Position JoinedLines::PositionOf(std::int64_t offset) const {
  if (starts_.empty()) return {first_, 0};
  // Finds the first start beyond the offset; the line before it holds the offset. In the example,
  // offset 2, a break, gives column 2 of the first line, and offset 3 gives column 0 of the
  // second.
  const auto it = std::upper_bound(starts_.begin(), starts_.end(), offset);
  const auto k = std::max<std::int64_t>(static_cast<std::int64_t>(it - starts_.begin()) - 1, 0);
  return {first_ + k, offset - starts_[static_cast<std::size_t>(k)]};
}

}  // namespace vell::search
