#pragma once
// The yank operator: copies spans and selections into the registers.

#include "core/model.h"

namespace vell::operator_ {

struct YankOperator : core::Operator, core::DoublePresser {
  core::Cmd Operate(core::Model& m, core::Position start, core::Position end,
                      core::MotionType mtype) const override;
  core::Cmd DoublePress(core::Model& m, std::int64_t count) const override;
};

}  // namespace vell::operator_
