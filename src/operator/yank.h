// The yank operator: copies a span into the registers, changing no text.
#pragma once

#include "core/model.h"
#include "core/params.h"
#include "operator/target.h"

namespace vell::operator_ {

core::MaybeError Yank(core::Model& m, const Target& t);

// Y: p.Count lines from the cursor's, as yy yanks them.
core::MaybeError YankLines(core::Model& m, const core::Params& p);


}  // namespace vell::operator_
