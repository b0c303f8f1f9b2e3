#include "motion/jump.h"

#include <algorithm>
#include <cstdint>

#include "core/budget.h"

namespace vell::motion {

using core::Model;
using core::SatAdd;
using core::SatSub;

namespace {

// A count names a line (from 1), brought inside the buffer. A buffer
// always holds a line; should it hold none, line 0 is still the only
// sensible place for the cursor.
void goToLine(Model& m, std::int64_t y) {
  m.SetCursorY(std::clamp<std::int64_t>(y, 0, std::max<std::int64_t>(0, m.LineCount() - 1)));
  m.ClampCursorX();
}

}  // namespace

core::MaybeError MoveToTop(Model& m, const core::Params& p) {
  goToLine(m, p.CountGiven ? SatSub(p.Count, 1) : 0);
  return std::nullopt;
}

core::MaybeError MoveToBottom(Model& m, const core::Params& p) {
  goToLine(m, p.CountGiven ? SatSub(p.Count, 1) : SatSub(m.LineCount(), 1));
  return std::nullopt;
}

namespace {

// The half-page scrolls share everything but the new scroll position: the
// cursor keeps its row in the text area, held inside the scroll-off margin
// and inside the buffer. The scroll-off setting may be anything the user
// set, so every sum with it saturates.
void scrollHalfPage(Model& m, bool down) {
  const std::int64_t vh = m.ViewPortH();
  if (vh <= 0) return;
  const std::int64_t half = vh / 2;
  const std::int64_t so = m.Settings().ScrollOff;
  const std::int64_t scroll = m.ScrollY();
  const std::int64_t lines = m.LineCount();
  std::int64_t rel = SatSub(m.CursorY(), scroll);

  std::int64_t top;
  if (down) {
    top = SatAdd(scroll, half);
    const std::int64_t limit = std::max<std::int64_t>(0, lines - vh);
    top = std::min(top, limit);
  } else {
    top = std::max<std::int64_t>(0, SatSub(scroll, half));
  }
  m.SetScrollY(top);

  if (rel < so) rel = so;
  // The bottom margin wins when the two margins cross.
  const std::int64_t bottom = SatSub(SatSub(vh, so), 1);
  if (rel > bottom) rel = bottom;

  std::int64_t y = SatAdd(top, rel);
  if (y > lines - 1) y = lines - 1;
  if (y < 0) y = 0;
  m.SetCursorY(y);
  m.ClampCursorX();
}

}  // namespace

core::MaybeError ScrollDownHalfPage(Model& m, const core::Params&) {
  scrollHalfPage(m, true);
  return std::nullopt;
}

core::MaybeError ScrollUpHalfPage(Model& m, const core::Params&) {
  scrollHalfPage(m, false);
  return std::nullopt;
}

}  // namespace vell::motion
