// Moving the command-line cursor.
#pragma once

#include "core/model.h"

namespace vell::motion {

struct MoveCommandLeft : core::Motion {
  core::Cmd Execute(core::Model& m) const override;
  core::MotionType Type() const override { return core::CharwiseExclusive; }
};
struct MoveCommandRight : core::Motion {
  core::Cmd Execute(core::Model& m) const override;
  core::MotionType Type() const override { return core::CharwiseExclusive; }
};

}  // namespace vell::motion
