/*
 * Checks the name before touching the model, so an unknown mark gives an error and leaves the
 * marks unchanged.
 */
#include "action/set_mark.h"

#include "core/mark_table.h"
#include "core/register.h"

namespace vell::action {

core::MaybeError SetMark(core::Model& m, const core::Params& p) {
  if (!core::MarkTable::IsMark(p.Char)) {
    return core::Error{"Unknown mark '" + core::NameText(p.Char) + "'."};
  }
  m.SetMark(p.Char, core::Position{m.CursorY(), m.CursorX()});
  return std::nullopt;
}

}  // namespace vell::action
