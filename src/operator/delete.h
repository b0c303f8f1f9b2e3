// The delete operator: motion spans, visual selections, dd. Only line
// deletions write a register.
#pragma once

#include "core/model.h"
#include "operator/target.h"

namespace vell::operator_ {

core::MaybeError Delete(core::Model& m, const Target& t);

struct DeleteOperator : core::Operator, core::DoublePresser {
  core::Cmd Operate(core::Model& m, core::Position start, core::Position end,
                    core::MotionType mtype) const override;
  core::Cmd DoublePress(core::Model& m, std::int64_t count) const override;
};

}  // namespace vell::operator_
