/*
 * Moves the cursor through the command text. Each motion works out a byte offset from the text and
 * the current cursor and hands it to SetCommandCursor; none of them reports an error.
 */
#include "motion/cmdline_cursor.h"

#include "core/budget.h"
#include "core/character.h"

namespace vell::motion {

// A character at a time; SetCommandCursor keeps the cursor within the
// command text.
core::MaybeError MoveCommandLeft(core::Model& m, const core::Params&) {
  const std::string& cmd = m.Command();
  const std::int64_t c = m.CommandCursor();
  // An offset beyond the text has no character before it to measure, so it just drops by one.
  m.SetCommandCursor(c > static_cast<std::int64_t>(cmd.size()) ? core::SatSub(c, 1) : core::PrevCharStart(cmd, c));
  return std::nullopt;
}

core::MaybeError MoveCommandRight(core::Model& m, const core::Params&) {
  const std::string& cmd = m.Command();
  const std::int64_t c = m.CommandCursor();
  // NextCharStart is never given a negative offset.
  m.SetCommandCursor(c < 0 ? core::SatAdd(c, 1) : core::NextCharStart(cmd, c));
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
