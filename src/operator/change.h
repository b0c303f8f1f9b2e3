// The change operator: deletes like delete (characterwise text and lines
// go to the registers), then enters insert mode.
#pragma once

#include "core/model.h"
#include "operator/target.h"

namespace vell::operator_ {

core::MaybeError Change(core::Model& m, const Target& t);

struct ChangeOperator : core::Operator, core::DoublePresser {
  core::Cmd Operate(core::Model& m, core::Position start, core::Position end,
                    core::MotionType mtype) const override;
  core::Cmd DoublePress(core::Model& m, std::int64_t count) const override;
};

}  // namespace vell::operator_
