#include "action/visual_area.h"

#include <algorithm>

#include "core/offsets.h"
#include "core/span_text.h"
#include "core/budget.h"
#include "core/character.h"

namespace vell::action {

namespace {

// The line is fitted first because the column's limit is that line's length. The length itself is
// allowed: column 9 on a line of length 4 becomes 4.
core::Position inside(core::Model& m, core::Position p) {
  const std::int64_t y = core::ClampLine(m, p.Line);
  return {y, std::clamp<std::int64_t>(p.Col, 0, core::Len(m.Line(y)))};
}

core::VisualArea current(core::Model& m) {
  return core::VisualArea{m.Mode(), {m.AnchorY(), m.AnchorX()}, {m.CursorY(), m.CursorX()}};
}

core::MaybeError blockInsert(core::Model& m, bool after) {
  if (m.Mode() != core::VisualBlockMode) return core::QuietFailure();
  const core::Span s = core::VisualSpan(m);
  const std::int64_t top = core::ClampLine(m, s.From.Line);
  const std::int64_t bottom = core::ClampLine(m, s.To.Line);
  const core::CellRange cells = core::BlockCellsOf(m, s);
  const std::int64_t tabStop = core::TabStopOf(m);
  const std::string_view line = m.Line(top);
  const auto [from, to] = core::BlockBytes(line, cells, tabStop);
  std::int64_t col = from;
  const bool ends = after && m.BlockToLineEnds();
  if (ends) {
    // $: every line's end, whatever the right edge says (it stands at
    // the largest cell there is).
    col = core::Len(line);
  } else if (after) {
    // Just past the character at the right edge. A right edge at the
    // line's end (where $ leaves the cursor) appends there; one further
    // out stands for blank cells, which A keeps.
    const std::int64_t n = core::Len(line);
    const std::int64_t lineCells = core::CellOfColumn(line, n, tabStop);
    col = lineCells > cells.Right ? to
          : cells.Right == lineCells ? n
                                     : core::SatAdd(n, core::SatSub(core::SatAdd(cells.Right, 1), lineCells));
  }
  // The cell the text goes in at on every line: the block's left cell for
  // I, for A the cell after the top line's right edge.
  const std::int64_t at =
      after ? core::SatAdd(core::CellOfColumn(line, col, tabStop), std::max<std::int64_t>(0, col - core::Len(line)))
            : cells.Left;
  m.StartBlockInsert(core::BlockInsert{top, bottom, std::max<std::int64_t>(col, 0), after && !ends, ends,
                                       std::max<std::int64_t>(from, 0),
                                       ends ? std::nullopt : std::optional<std::int64_t>(at)});
  return std::nullopt;
}

}  // namespace

core::MaybeError ReselectVisual(core::Model& m, const core::Params&) {
  const std::optional<core::VisualArea> last = m.LastVisual();
  if (!last) return core::QuietFailure();
  // The area to restore was copied into last above, so storing the present selection here cannot
  // overwrite it.
  if (core::IsVisualMode(m.Mode())) m.SetLastVisual(current(m));
  const core::Position anchor = inside(m, last->Anchor);
  const core::Position cursor = inside(m, last->Cursor);
  m.SetAnchorY(anchor.Line);
  m.SetAnchorX(anchor.Col);
  m.SetCursorY(cursor.Line);
  m.SetCursorX(cursor.Col);
  m.ClampCursorX();
  m.SetMode(last->Mode);
  return std::nullopt;
}

core::MaybeError SwapVisualEnds(core::Model& m, const core::Params&) {
  // Both ends are read before either is written; otherwise the first pair of setters would lose
  // the anchor.
  const core::VisualArea now = current(m);
  m.SetAnchorY(now.Cursor.Line);
  m.SetAnchorX(now.Cursor.Col);
  m.SetCursorY(now.Anchor.Line);
  m.SetCursorX(now.Anchor.Col);
  return std::nullopt;
}

core::MaybeError BlockInsertBefore(core::Model& m, const core::Params&) { return blockInsert(m, false); }
core::MaybeError BlockInsertAfter(core::Model& m, const core::Params&) { return blockInsert(m, true); }

}  // namespace vell::action
