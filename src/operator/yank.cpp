#include "operator/yank.h"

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
using core::slice;
using core::clampLine;
using core::before;

namespace {

constexpr const char* kCharwiseLines = "Start line and end line must match for charwise yank operations.";
constexpr const char* kLinewiseCols =
    "Start column and end column must match for linewise yank operations.";

void refuse(Model& m, const char* message) { m.SetCommandError(core::Error{message}); }

// Copies of the lines from..to (either order), top first.
std::vector<std::string> copyLines(Model& m, std::int64_t a, std::int64_t b) {
  const std::int64_t top = clampLine(m, std::min(a, b));
  const std::int64_t bottom = clampLine(m, std::max(a, b));
  std::vector<std::string> lines;
  lines.reserve(static_cast<std::size_t>(bottom - top + 1));
  for (std::int64_t y = top; y <= bottom; ++y) lines.emplace_back(m.Line(y));
  return lines;
}

void yankNormalMode(Model& m, Position start, Position end, MotionType mtype) {
  if (mtype == core::Linewise) {
    if (start.Col != end.Col) {
      refuse(m, kLinewiseCols);
      return;
    }
    m.UpdateDefaultRegister(core::LinewiseRegister, copyLines(m, start.Line, end.Line));
    return;
  }
  if (start.Line != end.Line) {
    refuse(m, kCharwiseLines);
    return;
  }
  const std::string_view text = m.Line(start.Line);
  const std::int64_t lo = std::min(start.Col, end.Col);
  std::int64_t hi = std::max(start.Col, end.Col);
  if (mtype == core::CharwiseInclusive) hi = SatAdd(hi, 1);
  m.UpdateDefaultRegister(core::CharwiseRegister, {slice(text, lo, hi)});
}

void yankVisualMode(Model& m, Position S, Position E) {
  if (before(E, S)) std::swap(S, E);
  std::vector<std::string> content;
  if (S.Line == E.Line) {
    content.push_back(slice(m.Line(S.Line), S.Col, SatAdd(E.Col, 1)));
  } else {
    const std::int64_t top = clampLine(m, S.Line);
    const std::int64_t bottom = clampLine(m, E.Line);
    content.reserve(static_cast<std::size_t>(bottom - top + 1));
    const std::string_view first = m.Line(top);
    content.emplace_back(first.substr(at(first, S.Col)));
    for (std::int64_t y = top + 1; y < bottom; ++y) content.emplace_back(m.Line(y));
    content.push_back(slice(m.Line(bottom), 0, SatAdd(E.Col, 1)));
  }
  m.UpdateDefaultRegister(core::CharwiseRegister, std::move(content));
}

void yankVisualLineMode(Model& m, Position S, Position E) {
  if (S.Col != E.Col) {
    refuse(m, kLinewiseCols);
    return;
  }
  m.UpdateDefaultRegister(core::LinewiseRegister, copyLines(m, S.Line, E.Line));
}

void yankVisualBlockMode(Model& m, Position S, Position E) {
  const std::int64_t top = clampLine(m, std::min(S.Line, E.Line));
  const std::int64_t bottom = clampLine(m, std::max(S.Line, E.Line));
  const std::int64_t left = std::min(S.Col, E.Col);
  const std::int64_t right = std::max(S.Col, E.Col);
  std::vector<std::string> elements;
  elements.reserve(static_cast<std::size_t>(bottom - top + 1));
  for (std::int64_t y = top; y <= bottom; ++y) {
    const std::string_view text = m.Line(y);
    elements.push_back(left >= len(text) ? std::string() : slice(text, left, SatAdd(right, 1)));
  }
  m.UpdateDefaultRegister(core::BlockwiseRegister, std::move(elements));
}

}  // namespace

core::Cmd YankOperator::Operate(Model& m, Position start, Position end, MotionType mtype) const {
  switch (m.Mode()) {
    case core::NormalMode:
      yankNormalMode(m, start, end, mtype);
      break;
    case core::VisualMode:
      yankVisualMode(m, start, end);
      break;
    case core::VisualLineMode:
      yankVisualLineMode(m, start, end);
      break;
    case core::VisualBlockMode:
      yankVisualBlockMode(m, start, end);
      break;
    default:
      refuse(m, "'y' operator not yet implemented.");
      break;
  }
  // A yank leaves the cursor where the span began, refused or not.
  m.SetCursorX(start.Col);
  m.SetCursorY(start.Line);
  return core::Cmd::None;
}

core::Cmd YankOperator::DoublePress(Model& m, std::int64_t count) const {
  const std::int64_t y = m.CursorY();
  const std::int64_t n = std::min(count, core::SatSub(m.LineCount(), y));
  std::vector<std::string> lines;
  if (n > 0) lines.reserve(static_cast<std::size_t>(n));
  for (std::int64_t i = 0; i < n; ++i) lines.emplace_back(m.Line(y + i));
  m.UpdateDefaultRegister(core::LinewiseRegister, std::move(lines));
  return core::Cmd::None;
}

}  // namespace vell::operator_
