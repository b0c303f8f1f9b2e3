#include "motion/command.h"

#include "action/budget.h"

namespace vell::motion {

// SetCommandCursor keeps the cursor within the command text.
action::Cmd MoveCommandLeft::Execute(action::Model& m) const {
  m.SetCommandCursor(action::SatSub(m.CommandCursor(), 1));
  return action::Cmd::None;
}

action::Cmd MoveCommandRight::Execute(action::Model& m) const {
  m.SetCommandCursor(action::SatAdd(m.CommandCursor(), 1));
  return action::Cmd::None;
}

}  // namespace vell::motion
