#include "action/delete.h"

#include <algorithm>
#include <string>
#include <utility>

#include "core/budget.h"
#include "core/offsets.h"

namespace vell::action {

using namespace core;

Cmd DeleteChar::Execute(Model& m) const {
  const std::int64_t x = m.CursorX();
  const std::int64_t y = m.CursorY();
  std::string line(m.Line(y));
  // One byte per count, as long as there are bytes from the cursor on.
  const std::int64_t n = std::min(Count, SatSub(len(line), x));
  if (x < 0 || n <= 0) return Cmd::None;
  line.erase(static_cast<std::size_t>(x), static_cast<std::size_t>(n));
  m.SetLine(y, std::move(line));
  return Cmd::None;
}

Cmd DeleteToEndOfLine::Execute(Model& m) const {
  const std::int64_t x = m.CursorX();
  std::string line(m.Line(m.CursorY()));
  line.resize(static_cast<std::size_t>(std::clamp<std::int64_t>(x, 0, len(line))));
  m.SetLine(m.CursorY(), std::move(line));
  m.SetCursorX(SatSub(x, 1));
  const std::int64_t top = m.CursorY();
  if (Count > 1) {
    // The next Count - 1 lines, as many as exist, go whole. The cursor
    // walks down with the deletions and is clamped against each line that
    // moves up, so a short line below can pull the column in.
    const std::int64_t n = std::min(Count - 1, m.LineCount() - m.CursorY());
    m.SetCursorY(top + 1);
    for (std::int64_t i = 0; i < n; ++i) {
      std::int64_t y2 = m.CursorY();
      if (y2 == top) break;
      m.DeleteLine(y2);
      if (m.LineCount() == 0) m.InsertLine(0, "");
      if (y2 >= m.LineCount()) y2 = m.LineCount() - 1;
      m.SetCursorY(y2);
      m.ClampCursorX();
    }
  }
  m.SetCursorY(top);
  m.ClampCursorX();
  return Cmd::None;
}

}  // namespace vell::action
