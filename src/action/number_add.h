// ctrl+a and ctrl+x: adding to and subtracting from the number at or
// after the cursor.
#pragma once

#include "core/model.h"
#include "core/params.h"

namespace vell::action {

// p.Count is added (ctrl+a) or taken away (ctrl+x); the cursor goes to
// the number's last digit. Fails, saying so, when the line has no number
// from the cursor on.
core::MaybeError IncrementNumber(core::Model& m, const core::Params& p);
core::MaybeError DecrementNumber(core::Model& m, const core::Params& p);

}  // namespace vell::action
