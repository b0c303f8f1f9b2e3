#pragma once
// The change operator: deletes like delete, saves the text, enters insert mode.

#include "core/model.h"

namespace vell::operator_ {

struct ChangeOperator : core::Operator, core::DoublePresser {
  core::Cmd Operate(core::Model& m, core::Position start, core::Position end,
                      core::MotionType mtype) const override;
  core::Cmd DoublePress(core::Model& m, std::int64_t count) const override;
};

}  // namespace vell::operator_
