// B, ge and gE: back to the start of a WORD, back to the end of a word or
// WORD. (w, W, e, E and b are in motion/word.h.)
#pragma once

#include <cstdint>

#include "core/line_source.h"
#include "core/position.h"
#include "core/model.h"
#include "core/params.h"

namespace vell::motion {

// Each goes count times (at least once) to the nearest such place strictly
// before the cursor, crossing line ends; an empty line counts as a word of
// its own, a line of blanks does not. With none left they stop at the
// start of the buffer. B is exclusive, ge and gE inclusive.
core::Position BackWORDStart(const core::LineSource& text, core::Position cursor, std::int64_t count);
core::Position BackWordEnd(const core::LineSource& text, core::Position cursor, std::int64_t count);
core::Position BackWORDEnd(const core::LineSource& text, core::Position cursor, std::int64_t count);

// B, ge and gE, p.Count times.
core::MaybeError MoveBackwardWORD(core::Model& m, const core::Params& p);
core::MaybeError MoveBackwardWordEnd(core::Model& m, const core::Params& p);
core::MaybeError MoveBackwardWORDEnd(core::Model& m, const core::Params& p);

}  // namespace vell::motion
