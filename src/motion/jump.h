// Jumps to the buffer's ends and the half-page scrolls.
#pragma once

#include "core/model.h"

namespace vell::motion {

struct MoveToTop : core::Motion {
  core::Cmd Execute(core::Model& m) const override;
  core::MotionType Type() const override { return core::Linewise; }
};
struct MoveToBottom : core::Motion {
  core::Cmd Execute(core::Model& m) const override;
  core::MotionType Type() const override { return core::Linewise; }
};
struct ScrollDownHalfPage : core::Motion {
  core::Cmd Execute(core::Model& m) const override;
  core::MotionType Type() const override { return core::Linewise; }
};
struct ScrollUpHalfPage : core::Motion {
  core::Cmd Execute(core::Model& m) const override;
  core::MotionType Type() const override { return core::Linewise; }
};

}  // namespace vell::motion
