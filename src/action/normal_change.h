// Normal-mode changes without an operator: x, X and D delete (writing no
// register); C, s and S save what they remove and enter insert mode
// without an insert recording.
#pragma once

#include "core/model.h"
#include "core/params.h"

namespace vell::action {

core::MaybeError DeleteChar(core::Model& m, const core::Params& p);
// X: p.Count characters before the cursor (as many as there are), the
// cursor moving back with them; like x, it writes no register.
core::MaybeError DeleteCharBefore(core::Model& m, const core::Params& p);
core::MaybeError DeleteToEndOfLine(core::Model& m, const core::Params& p);
core::MaybeError ChangeToEndOfLine(core::Model& m, const core::Params& p);
core::MaybeError SubstituteChar(core::Model& m, const core::Params& p);
core::MaybeError SubstituteLine(core::Model& m, const core::Params& p);

}  // namespace vell::action
