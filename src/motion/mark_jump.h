// Going to a mark: ' and a name to its line (the first non-blank), a
// backtick and a name to its place. The name is in Params::Char; '\'' and
// '`' name the place the last jump started from.
#pragma once

#include "core/model.h"
#include "core/params.h"

namespace vell::motion {

core::MaybeError GoToMarkLine(core::Model& m, const core::Params& p);
core::MaybeError GoToMark(core::Model& m, const core::Params& p);

}  // namespace vell::motion
