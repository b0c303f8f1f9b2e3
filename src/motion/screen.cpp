#include "motion/screen.h"

#include <algorithm>
#include <limits>

namespace vell::motion {

namespace {

constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();

std::int64_t satAdd(std::int64_t a, std::int64_t b) {
  std::int64_t r = 0;
  if (__builtin_add_overflow(a, b, &r)) return b > 0 ? kMax : kMin;
  return r;
}

std::int64_t satMul(std::int64_t a, std::int64_t b) {
  std::int64_t r = 0;
  if (__builtin_mul_overflow(a, b, &r)) return (a < 0) != (b < 0) ? kMin : kMax;
  return r;
}

// The view with every field brought into range, so that nothing below
// has to think about a negative height or a top past the buffer.
struct Frame {
  std::int64_t lines;
  std::int64_t height;
  std::int64_t top;
  std::int64_t margin;

  explicit Frame(const View& v)
      : lines(std::max<std::int64_t>(v.LineCount, 1)),
        height(std::max<std::int64_t>(v.Height, 1)) {
    top = std::clamp<std::int64_t>(v.Top, 0, lines - 1);
    margin = std::clamp<std::int64_t>(v.ScrollOff, 0, (height - 1) / 2);
  }
  Frame(const Frame& f, std::int64_t newTop) : Frame(f) { top = newTop; }

  std::int64_t lastLine() const { return lines - 1; }
  std::int64_t lastVisible() const { return std::min(satAdd(top, height - 1), lastLine()); }
  // The highest top at which the view is still full of the buffer.
  std::int64_t maxTop() const { return std::max<std::int64_t>(lines - height, 0); }
  // The lines the cursor may sit on without the view having to scroll to
  // keep the margins: the margin gives way where the buffer ends.
  std::int64_t lowest() const { return top == 0 ? 0 : std::min(top + margin, lastVisible()); }
  std::int64_t highest() const {
    if (satAdd(top, height) > lastLine()) return lastVisible();
    return std::max(top + height - 1 - margin, lowest());
  }
  std::int64_t clampCursor(std::int64_t line) const { return std::clamp(line, lowest(), highest()); }
};

}  // namespace

std::int64_t ScreenTopLine(const View& view, std::int64_t count) {
  const Frame f(view);
  return f.clampCursor(satAdd(f.top, std::max<std::int64_t>(count, 1) - 1));
}

std::int64_t ScreenMiddleLine(const View& view) {
  const Frame f(view);
  return f.top + (f.lastVisible() - f.top) / 2;
}

std::int64_t ScreenBottomLine(const View& view, std::int64_t count) {
  const Frame f(view);
  return f.clampCursor(satAdd(f.lastVisible(), 1 - std::max<std::int64_t>(count, 1)));
}

std::optional<ViewPlace> PageForward(const View& view, std::int64_t cursorLine, std::int64_t count) {
  const Frame f(view);
  if (f.top >= f.maxTop()) return std::nullopt;
  const std::int64_t page = std::max<std::int64_t>(f.height - 2, 1);
  const Frame g(f, std::min(satAdd(f.top, satMul(std::max<std::int64_t>(count, 1), page)), f.maxTop()));
  return ViewPlace{g.clampCursor(cursorLine), g.top};
}

std::optional<ViewPlace> PageBackward(const View& view, std::int64_t cursorLine, std::int64_t count) {
  const Frame f(view);
  if (f.top <= 0) return std::nullopt;
  const std::int64_t page = std::max<std::int64_t>(f.height - 2, 1);
  const Frame g(f, std::max<std::int64_t>(satAdd(f.top, -satMul(std::max<std::int64_t>(count, 1), page)), 0));
  return ViewPlace{g.clampCursor(cursorLine), g.top};
}

ViewPlace ScrollView(const View& view, std::int64_t cursorLine, std::int64_t lines) {
  const Frame f(view);
  std::int64_t top = f.top;
  // A view already past the full-view limit (after zt near the end) is
  // left there going down rather than pulled back.
  if (lines > 0 && f.top < f.maxTop()) top = std::min(satAdd(f.top, lines), f.maxTop());
  if (lines < 0) top = std::max<std::int64_t>(satAdd(f.top, lines), 0);
  const Frame g(f, top);
  return ViewPlace{g.clampCursor(cursorLine), g.top};
}

ViewPlace Reposition(const View& view, std::int64_t cursorLine, ViewAnchor anchor) {
  const Frame f(view);
  const std::int64_t cursor = std::clamp<std::int64_t>(cursorLine, 0, f.lastLine());
  std::int64_t top = 0;
  switch (anchor) {
    case ViewAnchor::Top: top = cursor - f.margin; break;
    case ViewAnchor::Middle: top = cursor - (f.height - 1) / 2; break;
    case ViewAnchor::Bottom: top = cursor - (f.height - 1) + f.margin; break;
  }
  top = std::clamp<std::int64_t>(top, 0, cursor);
  return ViewPlace{cursor, top};
}

}  // namespace vell::motion
