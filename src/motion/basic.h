// Motions by character and line, and to places within the line.
#pragma once

#include "core/model.h"
#include "core/params.h"

namespace vell::motion {

// Each takes the count from Params (the column for MoveToColumn, from 1).
core::MaybeError MoveDown(core::Model& m, const core::Params& p);
core::MaybeError MoveUp(core::Model& m, const core::Params& p);
core::MaybeError MoveLeft(core::Model& m, const core::Params& p);
core::MaybeError MoveRight(core::Model& m, const core::Params& p);
core::MaybeError MoveToLineStart(core::Model& m, const core::Params& p);
core::MaybeError MoveToLineEnd(core::Model& m, const core::Params& p);
core::MaybeError MoveToLineContentStart(core::Model& m, const core::Params& p);
core::MaybeError MoveToColumn(core::Model& m, const core::Params& p);

}  // namespace vell::motion
