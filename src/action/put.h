// Put: p and P in normal mode, p over a visual selection.
#pragma once

#include "core/model.h"
#include "core/params.h"

namespace vell::action {

core::MaybeError Put(core::Model& m, const core::Params& p);
core::MaybeError PutBefore(core::Model& m, const core::Params& p);
core::MaybeError PutOverSelection(core::Model& m, const core::Params& p);

}  // namespace vell::action
