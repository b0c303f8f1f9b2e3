// The delete operator: motion spans, visual selections, dd. Only line
// deletions write a register.
#pragma once

#include "core/model.h"
#include "operator/target.h"

namespace vell::operator_ {

core::MaybeError Delete(core::Model& m, const Target& t);


}  // namespace vell::operator_
