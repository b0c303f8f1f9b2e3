/*
 * Moves the cursor by the rows a line takes on screen rather than by buffer lines. A motion turns
 * the cursor's column into a display cell, asks the model which row holds that cell, picks a
 * target cell in that row or another one, and turns it back into a column through goToCell. The
 * row up and down motions fall back to plain line motions when wrap is off; the other three work
 * from the row the model reports either way.
 */
#include "motion/screen_row.h"

#include <algorithm>

#include "core/budget.h"
#include "core/character.h"
#include "core/mode.h"
#include "core/offsets.h"
#include "motion/basic.h"

namespace vell::motion {

using core::Model;

namespace {

std::int64_t tabStop(Model& m) { return std::max<std::int64_t>(m.Settings().TabSize, 1); }

// The cell the cursor is shown on: a tab's last one, except while typing.
std::int64_t cursorCell(Model& m) {
  const std::string_view line = m.Line(m.CursorY());
  const std::int64_t col = m.CursorX();
  const core::CellRange cells = core::CellsOfChar(line, col, tabStop(m));
  // The cursor can stand past the last character, as on an empty line, so the range is tested
  // before the byte is read.
  const bool tab = col >= 0 && col < core::Len(line) && line[static_cast<std::size_t>(col)] == '\t';
  return tab && m.Mode() != core::InsertMode ? cells.Right : cells.Left;
}

// The cursor onto the character of line y that covers cell, within row r.
void goToCell(Model& m, std::int64_t y, const Model::ScreenRow& r, std::int64_t cell) {
  // A row of no cells counts as one, which keeps the clamp's upper bound from falling below
  // r.Left.
  const std::int64_t last = core::SatAdd(r.Left, std::max<std::int64_t>(1, r.Cells) - 1);
  m.SetCursorY(y);
  m.SetCursorX(core::ColumnOfCell(m.Line(y), std::clamp(cell, r.Left, last), tabStop(m)));
  m.ClampCursorX();
}

// count rows down (by > 0) or up, keeping the cursor's place in the row.
core::MaybeError moveRows(Model& m, const core::Params& p, bool down) {
  std::int64_t y = m.CursorY();
  const std::int64_t cell = cursorCell(m);
  Model::ScreenRow r = m.RowOfCell(y, cell);
  // Taken once, before the loop, so short rows passed on the way do not shrink it: cell 95 in a
  // row starting at 80 gives 15, and a row starting at 160 is then entered at cell 175.
  const std::int64_t offset = cell - r.Left;
  const std::int64_t lines = m.LineCount();
  bool moved = false;
  for (std::int64_t n = std::max<std::int64_t>(1, p.Count); n > 0; --n) {
    if (down) {
      if (!r.Last) {
        r = m.RowOfLine(y, r.Index + 1);
      } else if (y + 1 < lines) {
        r = m.RowOfLine(++y, 0);
      } else {
        break;
      }
    } else {
      if (r.Index > 0) {
        r = m.RowOfLine(y, r.Index - 1);
      } else if (y > 0) {
        // The row count of the line above is not known here, so an index beyond any row asks for
        // its last one.
        r = m.RowOfLine(--y, INT64_MAX);
      } else {
        break;
      }
    }
    moved = true;
  }
  // A count that runs into the buffer's end part way still succeeds with the rows it managed; only
  // a motion that took no step fails.
  if (!moved) return core::QuietFailure();
  goToCell(m, y, r, core::SatAdd(r.Left, offset));
  return std::nullopt;
}

}  // namespace

core::MaybeError MoveScreenRowDown(Model& m, const core::Params& p) {
  if (!m.Wraps()) return MoveDown(m, p);
  return moveRows(m, p, true);
}

core::MaybeError MoveScreenRowUp(Model& m, const core::Params& p) {
  if (!m.Wraps()) return MoveUp(m, p);
  return moveRows(m, p, false);
}

core::MaybeError MoveScreenRowStart(Model& m, const core::Params&) {
  const std::int64_t y = m.CursorY();
  const Model::ScreenRow r = m.RowOfCell(y, cursorCell(m));
  goToCell(m, y, r, r.Left);
  return std::nullopt;
}

core::MaybeError MoveScreenRowMiddle(Model& m, const core::Params&) {
  const std::int64_t y = m.CursorY();
  const Model::ScreenRow r = m.RowOfCell(y, cursorCell(m));
  // A later row is measured against the line's first row and the smaller width is halved: 80 and
  // 76 cells put the cursor 38 cells in.
  const std::int64_t width = r.Index == 0 || !m.Wraps() ? r.Cells : m.RowOfLine(y, 0).Cells;
  goToCell(m, y, r, core::SatAdd(r.Left, std::min(width, r.Cells) / 2));
  return std::nullopt;
}

core::MaybeError MoveScreenRowEnd(Model& m, const core::Params&) {
  const std::int64_t y = m.CursorY();
  const Model::ScreenRow r = m.RowOfCell(y, cursorCell(m));
  goToCell(m, y, r, core::SatAdd(r.Left, std::max<std::int64_t>(1, r.Cells) - 1));
  return std::nullopt;
}

}  // namespace vell::motion
