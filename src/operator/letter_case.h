// g~, gu and gU (and ~, u and U on a visual selection): changing the case
// of the letters a span covers, Unicode-wide.
#pragma once

#include "core/model.h"
#include "core/params.h"
#include "operator/target.h"

namespace vell::operator_ {

// The cursor goes to the span's start; after a doubled key (g~~, guu,
// gUU: Count whole lines) it stays where it was.
core::MaybeError SwapCase(core::Model& m, const Target& t);
core::MaybeError Lowercase(core::Model& m, const Target& t);
core::MaybeError Uppercase(core::Model& m, const Target& t);

}  // namespace vell::operator_
