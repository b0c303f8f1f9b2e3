// Moving the command-line cursor.
#pragma once

#include "core/model.h"
#include "core/params.h"

namespace vell::motion {

// Each call here makes one move: the Params, and with them any count, are ignored, and no error is
// returned.
core::MaybeError MoveCommandLeft(core::Model& m, const core::Params& p);
core::MaybeError MoveCommandRight(core::Model& m, const core::Params& p);
core::MaybeError MoveCommandStart(core::Model& m, const core::Params& p);
core::MaybeError MoveCommandEnd(core::Model& m, const core::Params& p);

}  // namespace vell::motion
