// %: the bracket matching the one under or after the cursor, and N%: the
// line at N percent of the buffer.
#pragma once

#include <cstdint>
#include <optional>

#include "core/line_source.h"
#include "core/position.h"
#include "core/model.h"
#include "core/params.h"

namespace vell::motion {

// The bracket of (), [] or {} that pairs with the first of those six at
// or after the cursor on its line, counting nesting of the same kind
// across lines. Brackets inside quotes count like any other. Nothing when
// the line has no bracket from the cursor on or its partner is missing.
// The motion is inclusive.
std::optional<core::Position> MatchBracket(const core::LineSource& text, core::Position cursor);

// The line (0-based) that N% goes to, in a buffer of lineCount lines: the
// one at percent of it, rounded up, as users of modal editors expect.
// Nothing for a percent outside 1..100. The cursor then goes to the
// line's first non-blank (FirstNonBlank in motion/line_pos.h); the motion
// is linewise.
std::optional<std::int64_t> LineAtPercent(std::int64_t lineCount, std::int64_t percent);

// %: to the matching bracket; with a count, to the first non-blank of
// the line at that percent of the buffer. Fails quietly where there is
// no bracket or no such line.
core::MaybeError MoveToMatch(core::Model& m, const core::Params& p);

}  // namespace vell::motion
