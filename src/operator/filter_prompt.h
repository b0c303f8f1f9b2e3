// ! as an operator (!{motion}, !!): the command line opened with the
// range of the lines the motion covers and a !, for the filter command to
// be typed after it.
#pragma once

#include "core/model.h"
#include "operator/target.h"

namespace vell::operator_ {

core::MaybeError FilterPrompt(core::Model& m, const Target& t);

}  // namespace vell::operator_
