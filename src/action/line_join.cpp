/*
 * Turns a run of whole lines into one, starting at the cursor's line or covering a visual
 * selection. All four entry points end in one helper, which takes the joined text, the number of
 * lines it replaces and the cursor column from transform::JoinLines, and returns before replacing
 * anything if that fails.
 */
#include "action/line_join.h"

#include <algorithm>
#include <utility>

#include "core/model_lines.h"
#include "core/offsets.h"
#include "core/span_text.h"
#include "transform/join.h"

namespace vell::action {

namespace {

core::MaybeError join(core::Model& m, std::int64_t first, std::int64_t count, transform::JoinStyle style) {
  const core::ModelLines lines(m);
  auto joined = transform::JoinLines(lines, first, count, style);
  if (!joined) return core::Error{joined.Error};
  core::NewLines l;
  l.Moved.push_back(std::move(joined.Value->Line));
  (void)m.Replace(first, joined.Value->LineCount, std::move(l));
  m.SetCursorY(first);
  m.SetCursorX(joined.Value->CursorCol);
  m.ClampCursorX();
  return std::nullopt;
}

core::MaybeError joinSelection(core::Model& m, transform::JoinStyle style) {
  const core::Span s = core::VisualSpan(m);
  // Set before the join, so the mode is normal even when the join fails.
  m.SetMode(core::NormalMode);
  const std::int64_t first = core::ClampLine(m, s.From.Line);
  const std::int64_t last = core::ClampLine(m, s.To.Line);
  return join(m, first, std::max<std::int64_t>(last - first + 1, 2), style);
}

}  // namespace

core::MaybeError JoinLinesSpaced(core::Model& m, const core::Params& p) {
  return join(m, m.CursorY(), p.Count, transform::JoinStyle::Spaced);
}
core::MaybeError JoinLinesPlain(core::Model& m, const core::Params& p) {
  return join(m, m.CursorY(), p.Count, transform::JoinStyle::Plain);
}
core::MaybeError JoinSelectionSpaced(core::Model& m, const core::Params&) {
  return joinSelection(m, transform::JoinStyle::Spaced);
}
core::MaybeError JoinSelectionPlain(core::Model& m, const core::Params&) {
  return joinSelection(m, transform::JoinStyle::Plain);
}

}  // namespace vell::action
