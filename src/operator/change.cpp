#include "operator/change.h"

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

void changeCharSelection(Model& m, Position S, Position E) {
  std::string removed;
  if (S.Line == E.Line) {
    std::string text(m.Line(S.Line));
    std::size_t from = at(text, S.Col);
    std::size_t cut = at(text, SatAdd(E.Col, 1));
    if (from < cut) {
      removed = text.substr(from, cut - from);
      text.erase(from, cut - from);
    }
    m.SetLine(S.Line, std::move(text));
  } else {
    const std::int64_t top = clampLine(m, S.Line);
    const std::int64_t bottom = clampLine(m, E.Line);
    const std::int64_t cut = SatAdd(E.Col, 1);
    const std::string_view first = m.Line(top);
    removed = first.substr(at(first, S.Col));
    removed += '\n';
    for (std::int64_t y = top + 1; y < bottom; ++y) {
      removed += m.Line(y);
      removed += '\n';
    }
    const std::string_view last = m.Line(bottom);
    removed.append(last, 0, at(last, cut));
    std::string joined(first.substr(0, at(first, S.Col)));
    joined += last.substr(at(last, cut));
    for (std::int64_t y = bottom; y >= top; --y) m.DeleteLine(y);
    m.InsertLine(top, std::move(joined));
  }
  m.SetCursorY(S.Line);
  m.SetCursorX(S.Col);
  m.ClampCursorX();
  m.SetMode(core::InsertMode);
  m.UpdateDefaultRegister(core::CharwiseRegister, {std::move(removed)});
}

// Replaces the lines top..bottom by one empty line at their place.
void replaceLinesByEmpty(Model& m, std::int64_t top, std::int64_t bottom) {
  core::SharedLines removed;
  if (top >= 0 && top <= bottom && bottom < m.LineCount()) {
    removed = m.TakeLines(top, bottom - top + 1);  // moved out in one step
  } else {
    // No lines, or ends off the buffer: line by line, as they read.
    std::vector<std::string> read;
    if (bottom >= top) read.reserve(static_cast<std::size_t>(bottom - top + 1));
    for (std::int64_t y = top; y <= bottom; ++y) read.emplace_back(m.Line(y));
    for (std::int64_t y = bottom; y >= top; --y) m.DeleteLine(y);
    removed = std::make_shared<const std::vector<std::string>>(std::move(read));
  }
  const std::int64_t insertY = std::min(m.LineCount(), top);
  m.InsertLine(insertY, "");
  m.SetCursorY(insertY);
  m.SetCursorX(0);
  m.SetMode(core::InsertMode);
  m.UpdateDefaultRegister(core::LinewiseRegister, std::move(removed));
}

void changeLineSelection(Model& m, Position S, Position E) {
  replaceLinesByEmpty(m, clampLine(m, std::min(S.Line, E.Line)),
                      clampLine(m, std::max(S.Line, E.Line)));
}

void changeBlockSelection(Model& m, Position S, Position E) {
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
  m.SetMode(core::InsertMode);
}

void changeNormalMode(Model& m, Position start, Position end, MotionType mtype) {
  auto [S, E] = order(start, end);
  if (mtype == core::Linewise) {
    changeLineSelection(m, S, E);
    return;
  }
  if (S.Line != E.Line) {
    changeCharSelection(m, S, E);
    return;
  }
  const std::int64_t last = mtype == core::CharwiseExclusive ? core::SatSub(E.Col, 1) : E.Col;
  if (last < S.Col) {
    // An empty span: nothing to remove, but the change still starts.
    m.SetMode(core::InsertMode);
    return;
  }
  changeCharSelection(m, S, Position{E.Line, last});
}

}  // namespace

core::Cmd ChangeOperator::Operate(Model& m, Position start, Position end,
                                    MotionType mtype) const {
  switch (m.Mode()) {
    case core::NormalMode:
      changeNormalMode(m, start, end, mtype);
      break;
    case core::VisualMode: {
      auto [S, E] = order(start, end);
      changeCharSelection(m, S, E);
      break;
    }
    case core::VisualLineMode: {
      auto [S, E] = order(start, end);
      changeLineSelection(m, S, E);
      break;
    }
    case core::VisualBlockMode: {
      auto [S, E] = order(start, end);
      changeBlockSelection(m, S, E);
      break;
    }
    default:
      break;
  }
  return core::Cmd::None;
}

core::Cmd ChangeOperator::DoublePress(Model& m, std::int64_t count) const {
  const std::int64_t startY = m.CursorY();
  const std::int64_t n = std::min(count, core::SatSub(m.LineCount(), startY));
  // With a count below 1 nothing is removed, but the line is still opened.
  replaceLinesByEmpty(m, startY, SatAdd(startY, n) - 1);
  return core::Cmd::None;
}

}  // namespace vell::operator_
