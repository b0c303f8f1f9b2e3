// J and gJ: joining lines.
#pragma once

#include <cstdint>
#include <string>

#include "core/line_source.h"
#include "transform/outcome.h"

namespace vell::transform {

enum class JoinStyle {
  Spaced,  // J: the joined line's leading blanks give way to one space
  Plain,   // gJ: the lines are put together as they are
};

struct Joined {
  std::string Line;           // replaces the lines joined
  std::int64_t LineCount = 0; // how many lines, from the first, it replaces
  std::int64_t CursorCol = 0; // where the last join happened

  bool operator==(const Joined&) const = default;
};

// Joins count lines from line first (a count below 2 joins two, as a
// count of 1 or none does; a count past the buffer's end joins what there
// is). J drops each joined line's leading blanks and puts one space
// between, but none when the line so far is empty or ends in a blank,
// when the joined line starts with ')', or when nothing is left of it.
// The cursor goes to the space of the last join, or with none to the
// first byte joined then (to the line's last character when nothing was).
// Fails on the last line, where there is nothing to join.
Outcome<Joined> JoinLines(const core::LineSource& text, std::int64_t first, std::int64_t count, JoinStyle style);

}  // namespace vell::transform
