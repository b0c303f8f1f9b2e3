#include "motion/basic.h"

#include <algorithm>
#include <cstdint>

#include "core/budget.h"
#include "core/character.h"
#include "core/offsets.h"
#include "core/word_class.h"

namespace vell::motion {

using core::Model;

using core::SatAdd;
using core::SatSub;
using core::Len;

namespace {

std::int64_t lineLen(Model& m, std::int64_t y) { return static_cast<std::int64_t>(m.Line(y).size()); }

std::int64_t tabStop(Model& m) { return std::max<std::int64_t>(m.Settings().TabSize, 1); }

// Onto line y at the screen column the cursor had on line from: the
// character that covers that cell, so a column is kept by what the eye
// sees (j from the fifth character of a line of wide characters lands
// under it), and a line that ends before it takes its end. Where every
// byte is one plain cell on both lines the byte column is that cell.
void keepScreenColumn(Model& m, std::int64_t from, std::int64_t y) {
  const std::int64_t x = m.CursorX();
  m.SetCursorY(y);
  if (x <= 0 || from == y) return;
  const std::string_view old = m.Line(from);
  const std::string_view now = m.Line(y);
  // A column past the line's end (a linewise put leaves one) names no
  // cell: it is kept as it is, for the clamp to decide.
  if (x > Len(old)) return;
  const std::int64_t ts = tabStop(m);
  const std::int64_t cell = core::CellOfColumn(old, x, ts);
  m.SetCursorX(core::ColumnOfCell(now, cell, ts));
}

}  // namespace

// The vertical motions step at most as far as the buffer allows, so the
// count never drives a loop: 999999999j costs the same as j.
core::MaybeError MoveDown(Model& m, const core::Params& p) {
  const std::int64_t y = m.CursorY();
  const std::int64_t last = m.LineCount() - 1;
  if (p.Count > 0 && y < last) keepScreenColumn(m, y, SatAdd(y, std::min(p.Count, SatSub(last, y))));
  m.ClampCursorX();
  return std::nullopt;
}

core::MaybeError MoveUp(Model& m, const core::Params& p) {
  const std::int64_t y = m.CursorY();
  if (p.Count > 0 && y > 0) keepScreenColumn(m, y, y - std::min(p.Count, y));
  m.ClampCursorX();
  return std::nullopt;
}

// A character at a time, so a count costs at most the line's length.
core::MaybeError MoveLeft(Model& m, const core::Params& p) {
  const std::int64_t x = m.CursorX();
  const std::string_view line = m.Line(m.CursorY());
  if (p.Count > 0 && x > 0) {
    m.SetCursorX(x > Len(line) ? std::max<std::int64_t>(0, x - std::min(p.Count, x))
                               : core::CharsBack(line, core::CharStartAt(line, x), p.Count));
  }
  m.ClampCursorX();
  return std::nullopt;
}

// Stepping stops at the line's end, one past the last character.
core::MaybeError MoveRight(Model& m, const core::Params& p) {
  const std::int64_t x = m.CursorX();
  const std::string_view line = m.Line(m.CursorY());
  if (p.Count > 0) m.SetCursorX(x < 0 ? SatAdd(x, p.Count) : core::CharsForward(line, core::CharStartAt(line, x), p.Count));
  m.ClampCursorX();
  return std::nullopt;
}

core::MaybeError MoveToLineStart(Model& m, const core::Params&) {
  m.SetCursorX(0);
  m.ClampCursorX();
  return std::nullopt;
}

core::MaybeError MoveToLineEnd(Model& m, const core::Params&) {
  m.SetCursorX(lineLen(m, m.CursorY()));
  m.ClampCursorX();
  return std::nullopt;
}

// A line of nothing but blanks puts the cursor on its last blank.
core::MaybeError MoveToLineContentStart(Model& m, const core::Params&) {
  const std::string_view line = m.Line(m.CursorY());
  const auto len = static_cast<std::int64_t>(line.size());
  std::int64_t x = 0;
  while (x < len && core::IsBlankAt(line, x)) x = core::NextCharStart(line, x);
  if (x == len && len > 0) x = core::PrevCharStart(line, len);
  m.SetCursorX(x);
  return std::nullopt;
}

// p.Count is a 1-based screen column: the character that covers that
// cell, or the last one when the line is narrower. A count of zero or
// less (never typed, but a stored row could carry one) lands on column 0
// rather than before the line.
core::MaybeError MoveToColumn(Model& m, const core::Params& p) {
  const std::string_view line = m.Line(m.CursorY());
  const std::int64_t len = Len(line);
  std::int64_t x = core::ColumnOfCell(line, std::max<std::int64_t>(SatSub(p.Count, 1), 0), tabStop(m));
  if (x >= len) x = core::PrevCharStart(line, len);
  m.SetCursorX(x);
  m.ClampCursorX();
  return std::nullopt;
}

}  // namespace vell::motion
