// A few lines of a text joined by line breaks, for patterns whose matches
// may hold one: the joined text, and the way between its offsets and the
// text's positions.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/line_source.h"
#include "core/position.h"
#include "search/pattern.h"

namespace vell::search {

class JoinedLines {
 public:
  // Lines first .. last of `text` (clamped to it).
  JoinedLines(const core::LineSource& text, std::int64_t first, std::int64_t last);
  JoinedLines(const JoinedLines&) = delete;
  JoinedLines& operator=(const JoinedLines&) = delete;

  std::string_view Text() const { return text_; }
  const TextPlace& Place() const { return place_; }
  std::int64_t First() const { return first_; }
  std::int64_t Last() const { return first_ + static_cast<std::int64_t>(starts_.size()) - 1; }

  // The offset of a line's start, and of a column in it (clamped to just
  // past the line's end, where its break is).
  std::int64_t StartOf(std::int64_t line) const;
  std::int64_t OffsetOf(core::Position at) const;
  // The line's length in the joined text.
  std::int64_t LengthOf(std::int64_t line) const;
  core::Position PositionOf(std::int64_t offset) const;

 private:
  std::int64_t first_ = 0;
  std::string text_;
  std::vector<std::int64_t> starts_;
  TextPlace place_;
};

}  // namespace vell::search
