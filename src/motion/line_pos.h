// g_, +, - and enter: places on a line given by a count of lines.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "core/line_source.h"
#include "core/position.h"
#include "core/model.h"
#include "core/params.h"

namespace vell::motion {

// The first non-blank byte of line; on a line of nothing but blanks its
// last blank (as ^ does), on an empty line 0.
std::int64_t FirstNonBlank(std::string_view line);

// g_: the last non-blank character count-1 lines down (the count clamped
// to the buffer), 0 on a line of blanks or an empty one. Inclusive.
core::Position LastNonBlank(const core::LineSource& text, core::Position cursor, std::int64_t count);

// + and enter (down) or - (up): the first non-blank of the line count
// lines away (at least 1), the count clamped to the buffer as j and k do.
// Nothing when there is no line at all in that direction, so that an
// operator does not act on the cursor's line alone. Linewise.
std::optional<core::Position> LineDownFirstNonBlank(const core::LineSource& text, core::Position cursor,
                                                    std::int64_t count);
std::optional<core::Position> LineUpFirstNonBlank(const core::LineSource& text, core::Position cursor,
                                                  std::int64_t count);

// g_, + (and enter) and -, with p.Count; + and - fail quietly where
// there is no line to go to.
core::MaybeError MoveToLastNonBlank(core::Model& m, const core::Params& p);
core::MaybeError MoveDownFirstNonBlank(core::Model& m, const core::Params& p);
core::MaybeError MoveUpFirstNonBlank(core::Model& m, const core::Params& p);

}  // namespace vell::motion
