#pragma once
// The delete operator: motion spans, visual selections, dd. Only line
// deletions write a register.

#include "core/model.h"

namespace vell::operator_ {

struct DeleteOperator : core::Operator, core::DoublePresser {
  core::Cmd Operate(core::Model& m, core::Position start, core::Position end,
                      core::MotionType mtype) const override;
  core::Cmd DoublePress(core::Model& m, std::int64_t count) const override;
};

}  // namespace vell::operator_
