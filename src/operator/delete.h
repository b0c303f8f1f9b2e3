#pragma once
// The delete operator: motion spans, visual selections, dd. Only line
// deletions write a register.

#include "action/interface.h"

namespace vell::operator_ {

struct DeleteOperator : action::Operator, action::DoublePresser {
  action::Cmd Operate(action::Model& m, action::Position start, action::Position end,
                      action::MotionType mtype) const override;
  action::Cmd DoublePress(action::Model& m, std::int64_t count) const override;
};

}  // namespace vell::operator_
