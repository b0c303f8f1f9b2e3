#pragma once
// The change operator: deletes like delete, saves the text, enters insert mode.

#include "action/interface.h"

namespace vell::operator_ {

struct ChangeOperator : action::Operator, action::DoublePresser {
  action::Cmd Operate(action::Model& m, action::Position start, action::Position end,
                      action::MotionType mtype) const override;
  action::Cmd DoublePress(action::Model& m, std::int64_t count) const override;
};

}  // namespace vell::operator_
