// > and <: shifting lines right or left by shiftwidth (>>, <<, >j, a
// visual selection).
#pragma once

#include "core/model.h"
#include "operator/target.h"

namespace vell::operator_ {

// The span's lines (a doubled key: Count lines from the cursor's) shift
// once; a visual selection's lines shift Count times. Empty lines stay
// empty. The indentation is written anew as expandtab, tabstop and
// shiftwidth give; the cursor goes to the first line's first non-blank.
// Refused, changing nothing, when the result would pass the growth budget.
core::MaybeError ShiftRight(core::Model& m, const Target& t);
core::MaybeError ShiftLeft(core::Model& m, const Target& t);

}  // namespace vell::operator_
