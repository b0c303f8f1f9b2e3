// { and }: back and forward by paragraphs, which empty lines separate.
#pragma once

#include <cstdint>

#include "core/line_source.h"
#include "core/position.h"
#include "core/model.h"
#include "core/params.h"

namespace vell::motion {

// } moves count times (at least once) to the next empty line after a
// paragraph; past the last paragraph it stops at the end of the last line,
// one past its last byte (the cursor's clamp brings it onto the last
// character). { is the same backward, stopping at the start of the first
// line. Only lines with no bytes at all separate paragraphs here (a line
// of blanks belongs to its paragraph), as users of modal editors expect;
// the paragraph text objects are looser. The motions are exclusive.
core::Position ParagraphForward(const core::LineSource& text, core::Position cursor, std::int64_t count);
core::Position ParagraphBackward(const core::LineSource& text, core::Position cursor, std::int64_t count);

// } and {, p.Count times.
core::MaybeError MoveParagraphForward(core::Model& m, const core::Params& p);
core::MaybeError MoveParagraphBackward(core::Model& m, const core::Params& p);

}  // namespace vell::motion
