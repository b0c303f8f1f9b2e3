// Jumps to the buffer's ends and the half-page scrolls.
#pragma once

#include "action/interface.h"

namespace vell::motion {

struct MoveToTop : action::Motion {
  action::Cmd Execute(action::Model& m) const override;
  action::MotionType Type() const override { return action::Linewise; }
};
struct MoveToBottom : action::Motion {
  action::Cmd Execute(action::Model& m) const override;
  action::MotionType Type() const override { return action::Linewise; }
};
struct ScrollDownHalfPage : action::Motion {
  action::Cmd Execute(action::Model& m) const override;
  action::MotionType Type() const override { return action::Linewise; }
};
struct ScrollUpHalfPage : action::Motion {
  action::Cmd Execute(action::Model& m) const override;
  action::MotionType Type() const override { return action::Linewise; }
};

}  // namespace vell::motion
