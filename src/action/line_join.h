// J and gJ: joining lines, from the cursor's line or over a visual
// selection's lines.
#pragma once

#include "core/model.h"
#include "core/params.h"

namespace vell::action {

// p.Count lines from the cursor's (two at the least) into one; J puts one
// space at each join, gJ nothing. Fails on the last line, saying so.
core::MaybeError JoinLinesSpaced(core::Model& m, const core::Params& p);
core::MaybeError JoinLinesPlain(core::Model& m, const core::Params& p);

// The same over the lines of the visual selection (two at the least),
// back in normal mode.
core::MaybeError JoinSelectionSpaced(core::Model& m, const core::Params& p);
core::MaybeError JoinSelectionPlain(core::Model& m, const core::Params& p);

}  // namespace vell::action
