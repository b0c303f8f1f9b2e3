#pragma once
// The yank operator: copies spans and selections into the registers.

#include "action/interface.h"

namespace vell::operator_ {

struct YankOperator : action::Operator, action::DoublePresser {
  action::Cmd Operate(action::Model& m, action::Position start, action::Position end,
                      action::MotionType mtype) const override;
  action::Cmd DoublePress(action::Model& m, std::int64_t count) const override;
};

}  // namespace vell::operator_
