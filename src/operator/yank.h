// The yank operator: copies a span into the registers, changing no text.
#pragma once

#include "core/model.h"
#include "operator/target.h"

namespace vell::operator_ {

core::MaybeError Yank(core::Model& m, const Target& t);

struct YankOperator : core::Operator, core::DoublePresser {
  core::Cmd Operate(core::Model& m, core::Position start, core::Position end,
                    core::MotionType mtype) const override;
  core::Cmd DoublePress(core::Model& m, std::int64_t count) const override;
};

}  // namespace vell::operator_
