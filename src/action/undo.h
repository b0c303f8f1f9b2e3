// The undo keys of normal mode: u and ctrl+r along the current branch,
// g- and g+ through every text state in the order made. Each takes a
// count; the history itself lives in the model (Model::MoveInHistory).
#pragma once

#include "core/model.h"
#include "core/params.h"

namespace vell::action {

core::MaybeError Undo(core::Model& m, const core::Params& p);
core::MaybeError Redo(core::Model& m, const core::Params& p);
core::MaybeError EarlierState(core::Model& m, const core::Params& p);
core::MaybeError LaterState(core::Model& m, const core::Params& p);

}  // namespace vell::action
