// The change operator: deletes like delete (characterwise text and lines
// go to the registers), then enters insert mode.
#pragma once

#include "core/model.h"
#include "operator/target.h"

namespace vell::operator_ {

core::MaybeError Change(core::Model& m, const Target& t);


}  // namespace vell::operator_
