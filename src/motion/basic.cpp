#include "motion/basic.h"

#include <algorithm>
#include <cstdint>

#include "core/budget.h"

namespace vell::motion {

using core::Model;

using core::SatAdd;
using core::SatSub;

namespace {

std::int64_t lineLen(Model& m, std::int64_t y) { return static_cast<std::int64_t>(m.Line(y).size()); }

bool isBlankByte(char c) { return c == ' ' || c == '\t'; }

}  // namespace

// The vertical motions step at most as far as the buffer allows, so the
// count never drives a loop: 999999999j costs the same as j.
core::MaybeError MoveDown(Model& m, const core::Params& p) {
  const std::int64_t y = m.CursorY();
  const std::int64_t last = m.LineCount() - 1;
  if (p.Count > 0 && y < last) m.SetCursorY(SatAdd(y, std::min(p.Count, SatSub(last, y))));
  m.ClampCursorX();
  return std::nullopt;
}

core::MaybeError MoveUp(Model& m, const core::Params& p) {
  const std::int64_t y = m.CursorY();
  if (p.Count > 0 && y > 0) m.SetCursorY(y - std::min(p.Count, y));
  m.ClampCursorX();
  return std::nullopt;
}

core::MaybeError MoveLeft(Model& m, const core::Params& p) {
  const std::int64_t x = m.CursorX();
  if (p.Count > 0 && x > 0) m.SetCursorX(x - std::min(p.Count, x));
  m.ClampCursorX();
  return std::nullopt;
}

// Stepping would stop once the column passed the line's end, and the clamp
// brings any such column back to the end, one past the last byte: so one
// saturating sum does it.
core::MaybeError MoveRight(Model& m, const core::Params& p) {
  if (p.Count > 0) m.SetCursorX(SatAdd(m.CursorX(), p.Count));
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
  while (x < len && isBlankByte(line[static_cast<std::size_t>(x)])) ++x;
  if (x == len && len > 0) x = len - 1;
  m.SetCursorX(x);
  return std::nullopt;
}

// p.Count is 1-based. A count of zero or less (never typed, but a stored
// row could carry one) lands on column 0 rather than before the line.
core::MaybeError MoveToColumn(Model& m, const core::Params& p) {
  const std::int64_t len = lineLen(m, m.CursorY());
  std::int64_t x = std::min(SatSub(p.Count, 1), len - 1);
  if (x < 0) x = 0;
  m.SetCursorX(x);
  m.ClampCursorX();
  return std::nullopt;
}

}  // namespace vell::motion
