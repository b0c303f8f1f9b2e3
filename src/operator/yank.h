// The yank operator: copies a span into the registers, changing no text.
#pragma once

#include "core/model.h"
#include "operator/target.h"

namespace vell::operator_ {

core::MaybeError Yank(core::Model& m, const Target& t);


}  // namespace vell::operator_
