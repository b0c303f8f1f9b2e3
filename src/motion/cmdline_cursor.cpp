#include "motion/cmdline_cursor.h"

#include "core/budget.h"

namespace vell::motion {

// SetCommandCursor keeps the cursor within the command text.
core::MaybeError MoveCommandLeft(core::Model& m, const core::Params&) {
  m.SetCommandCursor(core::SatSub(m.CommandCursor(), 1));
  return std::nullopt;
}

core::MaybeError MoveCommandRight(core::Model& m, const core::Params&) {
  m.SetCommandCursor(core::SatAdd(m.CommandCursor(), 1));
  return std::nullopt;
}

core::MaybeError MoveCommandStart(core::Model& m, const core::Params&) {
  m.SetCommandCursor(0);
  return std::nullopt;
}

core::MaybeError MoveCommandEnd(core::Model& m, const core::Params&) {
  m.SetCommandCursor(static_cast<std::int64_t>(m.Command().size()));
  return std::nullopt;
}

}  // namespace vell::motion
