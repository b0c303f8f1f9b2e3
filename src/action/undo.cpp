/*
 * Turns each history key into a HistoryMove, a kind plus the count as given, and returns whatever
 * MoveInHistory reports. The count is neither checked nor given a default here.
 */
#include "action/undo.h"

namespace vell::action {

using Kind = core::HistoryMove::Kind;

core::MaybeError Undo(core::Model& m, const core::Params& p) { return m.MoveInHistory({Kind::Undo, p.Count}); }
core::MaybeError Redo(core::Model& m, const core::Params& p) { return m.MoveInHistory({Kind::Redo, p.Count}); }
core::MaybeError EarlierState(core::Model& m, const core::Params& p) {
  return m.MoveInHistory({Kind::Earlier, p.Count});
}
core::MaybeError LaterState(core::Model& m, const core::Params& p) {
  return m.MoveInHistory({Kind::Later, p.Count});
}

}  // namespace vell::action
