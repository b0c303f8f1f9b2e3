// The motions and scrolls that depend on the window: H, M, L, ctrl+f,
// ctrl+b, ctrl+e, ctrl+y, zz, zt and zb, as functions of the cursor line
// and the view. Each buffer line is taken to fill one row of the view.
#pragma once

#include <cstdint>
#include <optional>

#include "core/model.h"
#include "core/params.h"

namespace vell::motion {

// The window onto the buffer: Top is the first buffer line shown, Height
// the number of text rows (below 1 counts as 1), ScrollOff the lines the
// cursor keeps from the top and bottom edges where the buffer goes on
// beyond them (at most half the view).
struct View {
  std::int64_t Top = 0;
  std::int64_t Height = 1;
  std::int64_t LineCount = 1;
  std::int64_t ScrollOff = 0;
};

// A new cursor line together with the new top line of the view.
struct ViewPlace {
  std::int64_t CursorLine = 0;
  std::int64_t Top = 0;

  bool operator==(const ViewPlace&) const = default;
};

// H and L: the count-th line (at least 1) from the top or the bottom of
// the view, kept inside the visible lines and the scroll-off margins. M:
// the middle of the lines shown (of the buffer's lines only, when it ends
// inside the view). All linewise; the cursor then goes to the line's
// first non-blank.
std::int64_t ScreenTopLine(const View& view, std::int64_t count);
std::int64_t ScreenMiddleLine(const View& view);
std::int64_t ScreenBottomLine(const View& view, std::int64_t count);

// ctrl+f and ctrl+b: count pages forward or back, a page being the view's
// height less two lines, which stay in sight for continuity. The view
// never scrolls past the point where the last line is on the bottom row.
// The cursor stays on its line if that is still visible, otherwise it
// goes to the nearest visible line inside the margins. Nothing when the
// view cannot move that way at all.
std::optional<ViewPlace> PageForward(const View& view, std::int64_t cursorLine, std::int64_t count);
std::optional<ViewPlace> PageBackward(const View& view, std::int64_t cursorLine, std::int64_t count);

// ctrl+e (lines > 0) and ctrl+y (lines < 0): scroll the view by that many
// lines, as far as the buffer allows; the cursor stays on its line while
// that is visible. Scrolling where there is nowhere to go changes nothing.
ViewPlace ScrollView(const View& view, std::int64_t cursorLine, std::int64_t lines);

// zt, zz and zb: scroll so that the cursor line is at the top, middle or
// bottom of the view (within the scroll-off margin), the cursor staying
// on its line. The top may go as far down as the cursor line itself, so
// zt on the last line shows just that line. A count (zt with a line
// number) is the caller's: pass that line as cursorLine.
enum class ViewAnchor { Top, Middle, Bottom };
ViewPlace Reposition(const View& view, std::int64_t cursorLine, ViewAnchor anchor);

// As bound to keys, over the active window (its scroll position, text
// rows and the scrolloff setting): H, M and L (with p.Count for H and L);
// ctrl+f and ctrl+b (p.Count pages; failing quietly where the view cannot
// move); ctrl+e and ctrl+y (p.Count lines); zt, zz and zb (a count given
// names the line, from 1).
core::MaybeError MoveToScreenTop(core::Model& m, const core::Params& p);
core::MaybeError MoveToScreenMiddle(core::Model& m, const core::Params& p);
core::MaybeError MoveToScreenBottom(core::Model& m, const core::Params& p);
core::MaybeError PageDown(core::Model& m, const core::Params& p);
core::MaybeError PageUp(core::Model& m, const core::Params& p);
core::MaybeError ScrollLinesDown(core::Model& m, const core::Params& p);
core::MaybeError ScrollLinesUp(core::Model& m, const core::Params& p);
core::MaybeError ScrollCursorToTop(core::Model& m, const core::Params& p);
core::MaybeError ScrollCursorToMiddle(core::Model& m, const core::Params& p);
core::MaybeError ScrollCursorToBottom(core::Model& m, const core::Params& p);

}  // namespace vell::motion
