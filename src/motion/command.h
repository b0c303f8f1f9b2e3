// Moving the command-line cursor.
#pragma once

#include "action/interface.h"

namespace vell::motion {

// Two stateless motions for the command-line cursor: Execute moves it through the model it is
// given, and Type reports the move as charwise exclusive.
struct MoveCommandLeft : action::Motion {
  action::Cmd Execute(action::Model& m) const override;
  action::MotionType Type() const override { return action::CharwiseExclusive; }
};
struct MoveCommandRight : action::Motion {
  action::Cmd Execute(action::Model& m) const override;
  action::MotionType Type() const override { return action::CharwiseExclusive; }
};

}  // namespace vell::motion
