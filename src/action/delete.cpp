#include "action/delete.h"

#include <algorithm>
#include <string>
#include <utility>

#include "action/budget.h"

namespace vell::action {

namespace {
std::int64_t len(const std::string& s) { return static_cast<std::int64_t>(s.size()); }
}  // namespace

Cmd DeleteChar::Execute(Model& m) const {
  const std::int64_t x = m.CursorX();
  const std::int64_t y = m.CursorY();
  std::string line = m.Line(y);
  // One byte per count, as long as there are bytes from the cursor on.
  const std::int64_t n = std::min(Count, SatSub(len(line), x));
  if (x < 0 || n <= 0) return Cmd::None;
  line.erase(static_cast<std::size_t>(x), static_cast<std::size_t>(n));
  m.SetLine(y, std::move(line));
  return Cmd::None;
}

Cmd DeleteToEndOfLine::Execute(Model& m) const {
  const std::int64_t x = m.CursorX();
  std::string line = m.Line(m.CursorY());
  line.resize(static_cast<std::size_t>(std::clamp<std::int64_t>(x, 0, len(line))));
  m.SetLine(m.CursorY(), std::move(line));
  m.SetCursorX(SatSub(x, 1));
  const std::int64_t top = m.CursorY();
  if (Count > 1) {
    // The next Count - 1 lines, as many as exist, go whole.
    const std::int64_t n = std::min(Count - 1, m.LineCount() - top - 1);
    for (std::int64_t i = 0; i < n; ++i) m.DeleteLine(top + 1);
  }
  m.SetCursorY(top);
  m.ClampCursorX();
  return Cmd::None;
}

}  // namespace vell::action
