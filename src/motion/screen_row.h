// The motions by screen rows, for soft wrap: gj and gk a row down and up
// (into the next or previous line at its ends), keeping the cursor's cell
// within the row; g0, gm and g$ the row's first character, the one at
// half the window's width, its last. Without wrap a line is one row: gj
// and gk are j and k, and g0, gm, g$ act on the part of the line shown.
#pragma once

#include "core/model.h"
#include "core/params.h"

namespace vell::motion {

core::MaybeError MoveScreenRowDown(core::Model& m, const core::Params& p);
core::MaybeError MoveScreenRowUp(core::Model& m, const core::Params& p);
core::MaybeError MoveScreenRowStart(core::Model& m, const core::Params& p);
core::MaybeError MoveScreenRowMiddle(core::Model& m, const core::Params& p);
core::MaybeError MoveScreenRowEnd(core::Model& m, const core::Params& p);

}  // namespace vell::motion
