#include "operator/delete.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "core/budget.h"
#include "core/offsets.h"

namespace vell::operator_ {

using core::Model;
using core::MotionType;
using core::Position;
using core::SatAdd;
using core::len;
using core::at;
using core::clampLine;
using core::order;

namespace {

void deleteCharSelection(Model& m, Position S, Position E) {
  if (S.Line == E.Line) {
    std::string text(m.Line(S.Line));
    std::size_t from = at(text, S.Col);
    std::size_t cut = at(text, SatAdd(E.Col, 1));
    if (from < cut) text.erase(from, cut - from);
    m.SetLine(S.Line, std::move(text));
  } else {
    const std::int64_t top = clampLine(m, S.Line);
    const std::int64_t bottom = clampLine(m, E.Line);
    const std::string_view first = m.Line(top);
    std::string joined(first.substr(0, at(first, S.Col)));
    const std::string_view last = m.Line(bottom);
    joined += last.substr(at(last, SatAdd(E.Col, 1)));
    for (std::int64_t y = bottom; y >= top; --y) m.DeleteLine(y);
    m.InsertLine(top, std::move(joined));
  }
  m.SetCursorY(S.Line);
  m.SetCursorX(S.Col);
  m.ClampCursorX();
}

// The lines top..bottom, removed from the buffer in one step (moved out,
// not copied). Both ends are lines of the buffer, as clampLine gives them;
// a buffer without lines gives the one empty line it reads as.
core::SharedLines takeSpan(Model& m, std::int64_t top, std::int64_t bottom) {
  core::SharedLines removed = m.TakeLines(top, bottom - top + 1);
  if (removed->empty()) removed = std::make_shared<const std::vector<std::string>>(1);
  return removed;
}

// The column as ClampCursorX leaves it on line.
std::int64_t clampedTo(std::int64_t col, const std::string& line) {
  if (line.empty()) return 0;
  return std::min(col, len(line));
}

void deleteLineSelection(Model& m, Position S, Position E) {
  const std::int64_t top = clampLine(m, std::min(S.Line, E.Line));
  const std::int64_t bottom = clampLine(m, std::max(S.Line, E.Line));
  core::SharedLines removed = takeSpan(m, top, bottom);
  if (m.LineCount() == 0) m.InsertLine(0, "");
  m.SetCursorY(top < m.LineCount() ? top : m.LineCount() - 1);
  m.ClampCursorX();
  m.UpdateDefaultRegister(core::LinewiseRegister, std::move(removed));
}

void deleteBlockSelection(Model& m, Position S, Position E) {
  const std::int64_t left = std::min(S.Col, E.Col);
  const std::int64_t right = std::max(S.Col, E.Col);
  const std::int64_t top = clampLine(m, std::min(S.Line, E.Line));
  const std::int64_t bottom = clampLine(m, std::max(S.Line, E.Line));
  for (std::int64_t y = top; y <= bottom; ++y) {
    const std::string_view text = m.Line(y);
    if (left >= len(text)) continue;
    std::size_t from = at(text, left);
    std::size_t cut = at(text, SatAdd(right, 1));
    std::string next(text);
    next.erase(from, cut - from);
    m.SetLine(y, std::move(next));
  }
  m.SetCursorY(S.Line);
  m.SetCursorX(left);
  m.ClampCursorX();
}

void deleteNormalMode(Model& m, Position start, Position end, MotionType mtype) {
  auto [S, E] = order(start, end);
  if (mtype == core::Linewise) {
    deleteLineSelection(m, S, E);
    return;
  }
  if (S.Line != E.Line) {
    deleteCharSelection(m, S, E);
    return;
  }
  const std::int64_t last = mtype == core::CharwiseExclusive ? core::SatSub(E.Col, 1) : E.Col;
  if (last < S.Col) return;
  deleteCharSelection(m, S, Position{E.Line, last});
}

}  // namespace

core::Cmd DeleteOperator::Operate(Model& m, Position start, Position end,
                                    MotionType mtype) const {
  switch (m.Mode()) {
    case core::NormalMode:
      deleteNormalMode(m, start, end, mtype);
      break;
    case core::VisualMode: {
      auto [S, E] = order(start, end);
      deleteCharSelection(m, S, E);
      break;
    }
    case core::VisualLineMode: {
      auto [S, E] = order(start, end);
      deleteLineSelection(m, S, E);
      break;
    }
    case core::VisualBlockMode: {
      auto [S, E] = order(start, end);
      deleteBlockSelection(m, S, E);
      break;
    }
    default:
      break;
  }
  return core::Cmd::None;
}

core::Cmd DeleteOperator::DoublePress(Model& m, std::int64_t count) const {
  const std::int64_t y0 = m.CursorY();
  const std::int64_t n = std::min(count, core::SatSub(m.LineCount(), y0));
  if (n > 0 && y0 >= 0) {
    // The n lines go in one step. Deleting them one at a time would keep
    // the cursor on line y0 and clamp its column against each line moving
    // up into it (the removed lines after the first), then against the
    // line it rests on: the same clamps, in the same order.
    core::SharedLines removed = m.TakeLines(y0, n);
    std::int64_t col = m.CursorX();
    // Column 0 stays 0 under every clamp.
    for (std::size_t k = 1; k < removed->size() && col != 0; ++k) col = clampedTo(col, (*removed)[k]);
    m.SetCursorX(col);
    if (m.LineCount() == 0) m.InsertLine(0, "");
    m.SetCursorY(std::min(y0, m.LineCount() - 1));
    m.ClampCursorX();
    m.UpdateDefaultRegister(core::LinewiseRegister, std::move(removed));
    return core::Cmd::None;
  }
  std::vector<std::string> removed;
  if (n > 0) removed.reserve(static_cast<std::size_t>(n));
  for (std::int64_t i = 0; i < n; ++i) {
    std::int64_t y = m.CursorY();
    removed.emplace_back(m.Line(y));
    m.DeleteLine(y);
    if (m.LineCount() == 0) m.InsertLine(0, "");
    if (y >= m.LineCount()) y = m.LineCount() - 1;
    m.SetCursorY(y);
    m.ClampCursorX();
  }
  m.UpdateDefaultRegister(core::LinewiseRegister, std::move(removed));
  return core::Cmd::None;
}

}  // namespace vell::operator_
