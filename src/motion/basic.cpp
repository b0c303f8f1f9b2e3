#include "motion/basic.h"

#include <algorithm>
#include <cstdint>

#include "core/budget.h"

namespace vell::motion {

using core::SatAdd;
using core::SatSub;

namespace {

std::int64_t lineLen(Model& m, std::int64_t y) { return static_cast<std::int64_t>(m.Line(y).size()); }

bool isBlankByte(char c) { return c == ' ' || c == '\t'; }

}  // namespace

// The vertical motions step at most as far as the buffer allows, so the
// count never drives a loop: 999999999j costs the same as j.
Cmd MoveDown::Execute(Model& m) const {
  const std::int64_t y = m.CursorY();
  const std::int64_t last = m.LineCount() - 1;
  if (Count > 0 && y < last) m.SetCursorY(SatAdd(y, std::min(Count, SatSub(last, y))));
  m.ClampCursorX();
  return Cmd::None;
}

Cmd MoveUp::Execute(Model& m) const {
  const std::int64_t y = m.CursorY();
  if (Count > 0 && y > 0) m.SetCursorY(y - std::min(Count, y));
  m.ClampCursorX();
  return Cmd::None;
}

Cmd MoveLeft::Execute(Model& m) const {
  const std::int64_t x = m.CursorX();
  if (Count > 0 && x > 0) m.SetCursorX(x - std::min(Count, x));
  m.ClampCursorX();
  return Cmd::None;
}

// Stepping would stop once the column passed the line's end, and the clamp
// brings any such column back to the end, one past the last byte: so one
// saturating sum does it.
Cmd MoveRight::Execute(Model& m) const {
  if (Count > 0) m.SetCursorX(SatAdd(m.CursorX(), Count));
  m.ClampCursorX();
  return Cmd::None;
}

Cmd MoveToLineStart::Execute(Model& m) const {
  m.SetCursorX(0);
  m.ClampCursorX();
  return Cmd::None;
}

Cmd MoveToLineEnd::Execute(Model& m) const {
  m.SetCursorX(lineLen(m, m.CursorY()));
  m.ClampCursorX();
  return Cmd::None;
}

// A line of nothing but blanks puts the cursor on its last blank.
Cmd MoveToLineContentStart::Execute(Model& m) const {
  const std::string_view line = m.Line(m.CursorY());
  const auto len = static_cast<std::int64_t>(line.size());
  std::int64_t x = 0;
  while (x < len && isBlankByte(line[static_cast<std::size_t>(x)])) ++x;
  if (x == len && len > 0) x = len - 1;
  m.SetCursorX(x);
  return Cmd::None;
}

// Count is 1-based. A count of zero or less (never typed, but a stored
// row could carry one) lands on column 0 rather than before the line.
Cmd MoveToColumn::Execute(Model& m) const {
  const std::int64_t len = lineLen(m, m.CursorY());
  std::int64_t x = std::min(SatSub(Count, 1), len - 1);
  if (x < 0) x = 0;
  m.SetCursorX(x);
  m.ClampCursorX();
  return Cmd::None;
}

}  // namespace vell::motion
