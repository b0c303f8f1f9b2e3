// Jumps to the buffer's ends (or, with a count, to the line it names) and
// the half-page scrolls.
#pragma once

#include "core/model.h"
#include "core/params.h"

namespace vell::motion {

core::MaybeError MoveToTop(core::Model& m, const core::Params& p);
core::MaybeError MoveToBottom(core::Model& m, const core::Params& p);
core::MaybeError ScrollDownHalfPage(core::Model& m, const core::Params& p);
core::MaybeError ScrollUpHalfPage(core::Model& m, const core::Params& p);

}  // namespace vell::motion
