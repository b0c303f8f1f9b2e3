#include "motion/screen.h"

#include <algorithm>
#include <limits>
#include "motion/line_pos.h"

namespace vell::motion {

namespace {

constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();

std::int64_t satAdd(std::int64_t a, std::int64_t b) {
  std::int64_t r = 0;
  // A sum overflows only when both operands have the same sign, so the sign of b alone tells which
  // end was passed.
  if (__builtin_add_overflow(a, b, &r)) return b > 0 ? kMax : kMin;
  return r;
}

std::int64_t satMul(std::int64_t a, std::int64_t b) {
  std::int64_t r = 0;
  // Operands of different signs overflow downwards, equal signs upwards; zero never overflows.
  if (__builtin_mul_overflow(a, b, &r)) return (a < 0) != (b < 0) ? kMin : kMax;
  return r;
}

// The view with every field brought into range, so that nothing below
// has to think about a negative height or a top past the buffer.
struct Frame {
  std::int64_t Lines;
  std::int64_t Height;
  std::int64_t Top;
  std::int64_t Margin;

  explicit Frame(const View& v)
      : Lines(std::max<std::int64_t>(v.LineCount, 1)),
        Height(std::max<std::int64_t>(v.Height, 1)) {
    // Top and Margin are set in the body because their bounds need Lines and Height to be in range
    // already.
    Top = std::clamp<std::int64_t>(v.Top, 0, Lines - 1);
    // Half the height at most, so the two margins cannot cross: a height of 5 allows 2, which
    // leaves the middle row to the cursor.
    Margin = std::clamp<std::int64_t>(v.ScrollOff, 0, (Height - 1) / 2);
  }
  // The same view scrolled elsewhere. newTop is taken as it is, so the caller must have kept it
  // within 0 and the last line.
  Frame(const Frame& f, std::int64_t newTop) : Frame(f) { Top = newTop; }

  std::int64_t lastLine() const { return Lines - 1; }
  std::int64_t lastVisible() const { return std::min(satAdd(Top, Height - 1), lastLine()); }
  // The highest top at which the view is still full of the buffer.
  std::int64_t maxTop() const { return std::max<std::int64_t>(Lines - Height, 0); }
  // The lines the cursor may sit on without the view having to scroll to
  // keep the margins: the margin gives way where the buffer ends.
  std::int64_t lowest() const { return Top == 0 ? 0 : std::min(Top + Margin, lastVisible()); }
  // With 100 lines, height 20, top 10 and margin 3, lowest is 13 and highest is 29 - 3 = 26. Once
  // the last line is in view the margin is dropped. The result is never below lowest, which
  // std::clamp in clampCursor requires.
  std::int64_t highest() const {
    if (satAdd(Top, Height) > lastLine()) return lastVisible();
    return std::max(Top + Height - 1 - Margin, lowest());
  }
  std::int64_t clampCursor(std::int64_t line) const { return std::clamp(line, lowest(), highest()); }
};

}  // namespace

std::int64_t ScreenTopLine(const View& view, std::int64_t count) {
  const Frame f(view);
  return f.clampCursor(satAdd(f.Top, std::max<std::int64_t>(count, 1) - 1));
}

std::int64_t ScreenMiddleLine(const View& view) {
  const Frame f(view);
  return f.Top + (f.lastVisible() - f.Top) / 2;
}

std::int64_t ScreenBottomLine(const View& view, std::int64_t count) {
  const Frame f(view);
  // Counts up from the last visible line: 29 becomes 26 for a count of 1 and 25 for a count of 5.
  // Since the count is at least 1, 1 minus it cannot overflow.
  return f.clampCursor(satAdd(f.lastVisible(), 1 - std::max<std::int64_t>(count, 1)));
}

std::optional<ViewPlace> PageForward(const View& view, std::int64_t cursorLine, std::int64_t count) {
  const Frame f(view);
  // The view already shows the buffer's end, or the whole buffer fits, so there is no page to go
  // to.
  if (f.Top >= f.maxTop()) return std::nullopt;
  // Two lines of the old page stay in view, but a tiny view still moves by one.
  const std::int64_t page = std::max<std::int64_t>(f.Height - 2, 1);
  const Frame g(f, std::min(satAdd(f.Top, satMul(std::max<std::int64_t>(count, 1), page)), f.maxTop()));
  // The cursor is clamped to the new frame, not the old: height 20 moves top 10 to 28, and with
  // margin 3 a cursor on 12 is pushed to 31.
  return ViewPlace{g.clampCursor(cursorLine), g.Top};
}

std::optional<ViewPlace> PageBackward(const View& view, std::int64_t cursorLine, std::int64_t count) {
  const Frame f(view);
  if (f.Top <= 0) return std::nullopt;
  const std::int64_t page = std::max<std::int64_t>(f.Height - 2, 1);
  // The product is positive and at most kMax, so negating it is within range.
  const Frame g(f, std::max<std::int64_t>(satAdd(f.Top, -satMul(std::max<std::int64_t>(count, 1), page)), 0));
  return ViewPlace{g.clampCursor(cursorLine), g.Top};
}

ViewPlace ScrollView(const View& view, std::int64_t cursorLine, std::int64_t lines) {
  const Frame f(view);
  std::int64_t top = f.Top;
  // A view already past the full-view limit (after zt near the end) is
  // left there going down rather than pulled back.
  if (lines > 0 && f.Top < f.maxTop()) top = std::min(satAdd(f.Top, lines), f.maxTop());
  if (lines < 0) top = std::max<std::int64_t>(satAdd(f.Top, lines), 0);
  const Frame g(f, top);
  // With lines at 0 the top stays, yet the cursor is still brought inside the margins.
  return ViewPlace{g.clampCursor(cursorLine), g.Top};
}

ViewPlace Reposition(const View& view, std::int64_t cursorLine, ViewAnchor anchor) {
  const Frame f(view);
  const std::int64_t cursor = std::clamp<std::int64_t>(cursorLine, 0, f.lastLine());
  std::int64_t top = 0;
  switch (anchor) {
    case ViewAnchor::Top: top = cursor - f.Margin; break;
    case ViewAnchor::Middle: top = cursor - (f.Height - 1) / 2; break;
    // With height 20, margin 3 and the cursor on 50, Top gives 47, Middle 41 and Bottom 34.
    case ViewAnchor::Bottom: top = cursor - (f.Height - 1) + f.Margin; break;
  }
  // Near the start the wanted top may be negative and becomes 0. It may pass maxTop, leaving empty
  // rows below the buffer's end.
  top = std::clamp<std::int64_t>(top, 0, cursor);
  return ViewPlace{cursor, top};
}


// ---- bound to keys ---------------------------------------------------------

namespace {

// The values are positional, so they must follow the order of View's fields.
View viewOf(core::Model& m) {
  return View{m.ScrollY(), m.ViewPortH(), m.LineCount(), m.Settings().ScrollOff};
}

// H, M and L land on the line's first non-blank.
core::MaybeError toLine(core::Model& m, std::int64_t line) {
  m.SetCursorY(line);
  m.SetCursorX(FirstNonBlank(m.Line(line)));
  return std::nullopt;
}

// A page lands on the first non-blank of a new cursor line; a scroll by
// lines keeps the column.
core::MaybeError place(core::Model& m, std::optional<ViewPlace> to, bool firstNonBlank) {
  if (!to) return core::QuietFailure();
  m.SetScrollY(to->Top);
  // An unchanged cursor line keeps its column even when paging.
  if (to->CursorLine != m.CursorY()) {
    m.SetCursorY(to->CursorLine);
    if (firstNonBlank) m.SetCursorX(FirstNonBlank(m.Line(to->CursorLine)));
  }
  m.ClampCursorX();
  return std::nullopt;
}

core::MaybeError reposition(core::Model& m, const core::Params& p, ViewAnchor anchor) {
  std::int64_t line = m.CursorY();
  if (p.CountGiven) line = std::clamp<std::int64_t>(satAdd(p.Count, -1), 0, std::max<std::int64_t>(m.LineCount() - 1, 0));
  const ViewPlace to = Reposition(viewOf(m), line, anchor);
  if (to.CursorLine != m.CursorY()) {
    m.SetCursorY(to.CursorLine);
    m.SetCursorX(FirstNonBlank(m.Line(to.CursorLine)));
  }
  m.SetScrollY(to.Top);
  m.ClampCursorX();
  return std::nullopt;
}

// With soft wrap a page is screen rows: the rows line i takes, counted
// no further than cap.
std::int64_t rowsOf(core::Model& m, std::int64_t i, std::int64_t cap) {
  return m.RowOfLine(i, std::max<std::int64_t>(cap, 1) - 1).Index + 1;
}

// ctrl+f with wrap: the last line on screen, even in part, becomes the
// top one (the next, when that is the top itself); the cursor, when it
// was above, goes to the first line with the scroll-off margin above it.
std::optional<ViewPlace> pageForwardWrapped(core::Model& m, std::int64_t count) {
  const std::int64_t h = std::max<std::int64_t>(m.ViewPortH(), 1);
  const std::int64_t lines = m.LineCount();
  const std::int64_t off = std::clamp<std::int64_t>(m.Settings().ScrollOff, 0, (h - 1) / 2);
  std::int64_t top = std::clamp<std::int64_t>(m.ScrollY(), 0, lines - 1);
  const std::int64_t was = top;
  for (std::int64_t n = std::max<std::int64_t>(count, 1); n > 0 && top + 1 < lines; --n) {
    std::int64_t rows = 0, i = top;
    for (; i < lines; ++i) {
      const std::int64_t r = rowsOf(m, i, h + 1);
      if (rows + r >= h) break;
      rows += r;
    }
    top = std::clamp<std::int64_t>(i, top + 1, lines - 1);
  }
  if (top == was) return std::nullopt;
  std::int64_t cursor = m.CursorY();
  if (cursor < top) {
    cursor = top;
    for (std::int64_t above = 0; above < off && cursor + 1 < lines; ++cursor) above += rowsOf(m, cursor, off);
  }
  return ViewPlace{cursor, top};
}

// ctrl+b with wrap: the top line becomes the last one on screen (the one
// above it, when it alone fills the window); the cursor, when it was
// below, goes to the last line with the margin below it.
std::optional<ViewPlace> pageBackwardWrapped(core::Model& m, std::int64_t count) {
  const std::int64_t h = std::max<std::int64_t>(m.ViewPortH(), 1);
  const std::int64_t lines = m.LineCount();
  const std::int64_t off = std::clamp<std::int64_t>(m.Settings().ScrollOff, 0, (h - 1) / 2);
  std::int64_t top = std::clamp<std::int64_t>(m.ScrollY(), 0, lines - 1);
  const std::int64_t was = top;
  for (std::int64_t n = std::max<std::int64_t>(count, 1); n > 0 && top > 0; --n) {
    std::int64_t rows = rowsOf(m, top, h + 1), i = top;
    while (i > 0) {
      const std::int64_t r = rowsOf(m, i - 1, h + 1);
      if (rows + r > h) break;
      rows += r;
      --i;
    }
    top = std::min(i, top - 1);
  }
  if (top == was) return std::nullopt;
  // The last line wholly on screen, less the margin's rows.
  std::int64_t rows = 0, last = top;
  for (std::int64_t i = top; i < lines; ++i) {
    const std::int64_t r = rowsOf(m, i, h + 1);
    if (rows + r > h - off) break;
    rows += r;
    last = i;
  }
  return ViewPlace{std::min(m.CursorY(), last), top};
}

}  // namespace

core::MaybeError MoveToScreenTop(core::Model& m, const core::Params& p) {
  return toLine(m, ScreenTopLine(viewOf(m), p.Count));
}
core::MaybeError MoveToScreenMiddle(core::Model& m, const core::Params&) {
  return toLine(m, ScreenMiddleLine(viewOf(m)));
}
core::MaybeError MoveToScreenBottom(core::Model& m, const core::Params& p) {
  return toLine(m, ScreenBottomLine(viewOf(m), p.Count));
}
core::MaybeError PageDown(core::Model& m, const core::Params& p) {
  if (m.Wraps()) return place(m, pageForwardWrapped(m, p.Count), true);
  return place(m, PageForward(viewOf(m), m.CursorY(), p.Count), true);
}
core::MaybeError PageUp(core::Model& m, const core::Params& p) {
  if (m.Wraps()) return place(m, pageBackwardWrapped(m, p.Count), true);
  return place(m, PageBackward(viewOf(m), m.CursorY(), p.Count), true);
}
core::MaybeError ScrollLinesDown(core::Model& m, const core::Params& p) {
  return place(m, ScrollView(viewOf(m), m.CursorY(), std::max<std::int64_t>(p.Count, 1)), false);
}
core::MaybeError ScrollLinesUp(core::Model& m, const core::Params& p) {
  return place(m, ScrollView(viewOf(m), m.CursorY(), -std::max<std::int64_t>(p.Count, 1)), false);
}
core::MaybeError ScrollCursorToTop(core::Model& m, const core::Params& p) {
  return reposition(m, p, ViewAnchor::Top);
}
core::MaybeError ScrollCursorToMiddle(core::Model& m, const core::Params& p) {
  return reposition(m, p, ViewAnchor::Middle);
}
core::MaybeError ScrollCursorToBottom(core::Model& m, const core::Params& p) {
  return reposition(m, p, ViewAnchor::Bottom);
}

}  // namespace vell::motion
