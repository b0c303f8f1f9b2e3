// m and a name: sets a mark at the cursor (a to z; '\'' or '`' the place
// '' goes back to). The name is in Params::Char.
#pragma once

#include "core/model.h"
#include "core/params.h"

namespace vell::action {

core::MaybeError SetMark(core::Model& m, const core::Params& p);

}  // namespace vell::action
