// ~ in normal mode: toggling the case of the characters under the cursor.
#pragma once

#include "core/model.h"
#include "core/params.h"

namespace vell::action {

// p.Count characters from the cursor's (as many as the line has) change
// case, and the cursor moves on past them.
core::MaybeError ToggleCaseForward(core::Model& m, const core::Params& p);

}  // namespace vell::action
