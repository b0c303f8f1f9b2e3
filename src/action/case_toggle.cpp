/*
 * Replaces the cursor's line with its case-toggled form and puts the cursor where the transform
 * says; a cursor outside the line fails quietly and changes nothing.
 */
#include "action/case_toggle.h"

#include "transform/case_change.h"

namespace vell::action {

core::MaybeError ToggleCaseForward(core::Model& m, const core::Params& p) {
  const std::int64_t y = m.CursorY();
  const std::string_view line = m.Line(y);
  if (m.CursorX() < 0 || m.CursorX() >= static_cast<std::int64_t>(line.size())) return core::QuietFailure();
  transform::CaseToggled out = transform::ToggleCase(line, m.CursorX(), p.Count);
  m.SetLine(y, std::move(out.Line));
  m.SetCursorX(out.CursorCol);
  return std::nullopt;
}

}  // namespace vell::action
