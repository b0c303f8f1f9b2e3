// The visual selection's ends and its return: gv, o, and I and A in block
// visual mode.
#pragma once

#include "core/model.h"
#include "core/params.h"

namespace vell::action {

// gv: the last visual area again, in its mode, its ends brought inside
// the text as it is now. In a visual mode the selection left becomes the
// last area in turn. Fails quietly before any visual mode has ended.
core::MaybeError ReselectVisual(core::Model& m, const core::Params& p);

// o in a visual mode: the cursor and the anchor change places.
core::MaybeError SwapVisualEnds(core::Model& m, const core::Params& p);

// I and A in block visual mode: insert mode at the block's left edge, or
// just after its right edge, on its top line; at esc the typed text goes
// in on each of the block's lines (see core::BlockInsert). In the other
// visual modes they fail quietly.
core::MaybeError BlockInsertBefore(core::Model& m, const core::Params& p);
core::MaybeError BlockInsertAfter(core::Model& m, const core::Params& p);

}  // namespace vell::action
