#include "motion/cmdline_cursor.h"

#include "core/budget.h"

namespace vell::motion {

// SetCommandCursor keeps the cursor within the command text.
core::Cmd MoveCommandLeft::Execute(core::Model& m) const {
  m.SetCommandCursor(core::SatSub(m.CommandCursor(), 1));
  return core::Cmd::None;
}

core::Cmd MoveCommandRight::Execute(core::Model& m) const {
  m.SetCommandCursor(core::SatAdd(m.CommandCursor(), 1));
  return core::Cmd::None;
}

}  // namespace vell::motion
