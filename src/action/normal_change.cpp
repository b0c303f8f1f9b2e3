#include "action/normal_change.h"

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/budget.h"
#include "core/offsets.h"
#include "core/character.h"

namespace vell::action {

using namespace core;

MaybeError DeleteChar(Model& m, const Params& p) {
  const std::int64_t x = m.CursorX();
  const std::int64_t y = m.CursorY();
  std::string line(m.Line(y));
  // One character per count, as long as there are characters from the
  // cursor on.
  if (x < 0 || x >= Len(line) || p.Count <= 0) return std::nullopt;
  const std::int64_t n = CharsForward(line, x, p.Count) - x;
  // What x deletes goes to a register only when one is named.
  if (p.Register != 0) {
    m.StoreRegister(p.Register, CharwiseRegister,
                    std::vector<std::string>{line.substr(static_cast<std::size_t>(x), static_cast<std::size_t>(n))});
  }
  line.erase(static_cast<std::size_t>(x), static_cast<std::size_t>(n));
  m.SetLine(y, std::move(line));
  return std::nullopt;
}

MaybeError DeleteCharBefore(Model& m, const Params& p) {
  const std::int64_t y = m.CursorY();
  std::string line(m.Line(y));
  const std::int64_t x = std::min(m.CursorX(), Len(line));
  if (x <= 0) return std::nullopt;
  // A character at a time, so a count costs at most the line's length.
  std::int64_t from = x;
  for (std::int64_t i = 0; i < p.Count && from > 0; ++i) from = PrevCharStart(line, from);
  if (p.Register != 0) {
    m.StoreRegister(p.Register, CharwiseRegister,
                    std::vector<std::string>{line.substr(static_cast<std::size_t>(from),
                                                         static_cast<std::size_t>(x - from))});
  }
  line.erase(static_cast<std::size_t>(from), static_cast<std::size_t>(x - from));
  m.SetLine(y, std::move(line));
  m.SetCursorX(from);
  return std::nullopt;
}

MaybeError DeleteToEndOfLine(Model& m, const Params& p) {
  const std::int64_t x = m.CursorX();
  std::string line(m.Line(m.CursorY()));
  const auto cut = static_cast<std::size_t>(std::clamp<std::int64_t>(x, 0, Len(line)));
  // What D deletes, as d$ would: the line's tail and the lines after it,
  // kept only when a register is named (as for x).
  std::vector<std::string> removed;
  if (p.Register != 0) removed.push_back(line.substr(cut));
  line.resize(cut);
  m.SetLine(m.CursorY(), std::move(line));
  m.SetCursorX(SatSub(x, 1));
  const std::int64_t top = m.CursorY();
  if (p.Count > 1) {
    // The next p.Count - 1 lines, as many as exist, go whole. The cursor
    // walks down with the deletions and is clamped against each line that
    // moves up, so a short line below can pull the column in.
    const std::int64_t n = std::min(p.Count - 1, m.LineCount() - m.CursorY());
    m.SetCursorY(top + 1);
    for (std::int64_t i = 0; i < n; ++i) {
      std::int64_t y2 = m.CursorY();
      if (y2 == top) break;
      if (p.Register != 0) removed.emplace_back(m.Line(y2));
      m.DeleteLine(y2);
      if (m.LineCount() == 0) m.InsertLine(0, "");
      if (y2 >= m.LineCount()) y2 = m.LineCount() - 1;
      m.SetCursorY(y2);
      m.ClampCursorX();
    }
  }
  m.SetCursorY(top);
  m.ClampCursorX();
  if (p.Register != 0) m.StoreRegister(p.Register, CharwiseRegister, std::move(removed));
  return std::nullopt;
}

MaybeError ChangeToEndOfLine(Model& m, const Params& p) {
  const std::int64_t x = m.CursorX();
  const std::int64_t y = m.CursorY();
  std::string line(m.Line(y));
  const auto cut = static_cast<std::size_t>(std::clamp<std::int64_t>(x, 0, Len(line)));
  if (x < Len(line)) m.StoreRegister(p.Register, CharwiseRegister, std::vector<std::string>{line.substr(cut)});
  line.resize(cut);
  m.SetLine(y, std::move(line));
  m.SetMode(InsertMode);
  return std::nullopt;
}

MaybeError SubstituteChar(Model& m, const Params& p) {
  const std::int64_t x = m.CursorX();
  const std::int64_t y = m.CursorY();
  std::string line(m.Line(y));
  const std::int64_t n = x >= 0 && x < Len(line) && p.Count > 0 ? CharsForward(line, x, p.Count) - x : 0;
  if (n > 0) {
    const auto from = static_cast<std::size_t>(x);
    const auto count = static_cast<std::size_t>(n);
    m.StoreRegister(p.Register, CharwiseRegister, std::vector<std::string>{line.substr(from, count)});
    line.erase(from, count);
    m.SetLine(y, std::move(line));
  }
  m.SetMode(InsertMode);
  return std::nullopt;
}

MaybeError SubstituteLine(Model& m, const Params& p) {
  const std::int64_t y = m.CursorY();
  const std::int64_t n = std::min(p.Count, SatSub(m.LineCount(), y));
  SharedLines removed;
  std::int64_t i = y;
  if (y >= 0 && n > 0) {
    // Moved out in one step, an empty line in the first one's place (a
    // mark there stays, as when its text is changed).
    removed = m.Replace(y, n, NewLines{{std::string()}, nullptr, 0});
  } else {
    // A cursor above the buffer reads empty lines there and deletes none.
    removed = std::make_shared<const std::vector<std::string>>(
        static_cast<std::size_t>(std::max<std::int64_t>(n, 0)));
    i = std::min(m.LineCount(), y);
    m.InsertLine(i, "");
  }
  m.StoreRegister(p.Register, LinewiseRegister, std::move(removed));
  m.SetCursorY(i);
  m.SetCursorX(0);
  m.SetMode(InsertMode);
  return std::nullopt;
}

}  // namespace vell::action
