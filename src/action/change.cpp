/*
 * Removes text at the cursor, saves it in the default register and switches to insert mode. The
 * two character commands edit a copy of the line and store it back, while SubstituteLine takes
 * whole lines out and puts one empty line in their place. Insert mode is entered even when there
 * was nothing to remove.
 */
#include "action/change.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "core/budget.h"
#include "core/offsets.h"

namespace vell::action {

using namespace core;

Cmd ChangeToEndOfLine::Execute(Model& m) const {
  const std::int64_t x = m.CursorX();
  const std::int64_t y = m.CursorY();
  std::string line(m.Line(y));
  const auto cut = static_cast<std::size_t>(std::clamp<std::int64_t>(x, 0, len(line)));
  // At or past the line's end nothing is cut, and the register keeps what it had.
  if (x < len(line)) m.UpdateDefaultRegister(CharwiseRegister, {line.substr(cut)});
  line.resize(cut);
  m.SetLine(y, std::move(line));
  m.SetMode(InsertMode);
  return Cmd::None;
}

Cmd SubstituteChar::Execute(Model& m) const {
  const std::int64_t x = m.CursorX();
  const std::int64_t y = m.CursorY();
  std::string line(m.Line(y));
  // In a line of 5 bytes with the cursor at 3, a count of 9 becomes 2.
  const std::int64_t n = std::min(Count, SatSub(len(line), x));
  if (x >= 0 && n > 0) {
    const auto from = static_cast<std::size_t>(x);
    const auto count = static_cast<std::size_t>(n);
    m.UpdateDefaultRegister(CharwiseRegister, {line.substr(from, count)});
    line.erase(from, count);
    m.SetLine(y, std::move(line));
  }
  m.SetMode(InsertMode);
  return Cmd::None;
}

Cmd SubstituteLine::Execute(Model& m) const {
  const std::int64_t y = m.CursorY();
  const std::int64_t n = std::min(Count, SatSub(m.LineCount(), y));
  SharedLines removed;
  if (y >= 0) {
    removed = m.TakeLines(y, n);  // moved out in one step
  } else {
    // A cursor above the buffer reads empty lines there and deletes none.
    removed = std::make_shared<const std::vector<std::string>>(
        static_cast<std::size_t>(std::max<std::int64_t>(n, 0)));
  }
  m.UpdateDefaultRegister(LinewiseRegister, std::move(removed));
  // Taking the last lines can leave y equal to the line count: 10 lines, y = 8 and a count of 5
  // leave 8, and the empty line is appended at 8.
  const std::int64_t i = std::min(m.LineCount(), y);
  m.InsertLine(i, "");
  m.SetCursorY(i);
  m.SetCursorX(0);
  m.SetMode(InsertMode);
  return Cmd::None;
}

}  // namespace vell::action
