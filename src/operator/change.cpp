#include "operator/change.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "core/budget.h"
#include "core/offsets.h"
#include "core/span_text.h"

namespace vell::operator_ {

using core::Model;
using core::SpanKind;

namespace {

// Replaces the lines top..bottom by one empty line at their place.
void replaceLinesByEmpty(Model& m, std::int64_t top, std::int64_t bottom, char32_t reg) {
  core::SharedLines removed;
  std::int64_t insertY = top;
  if (top >= 0 && top <= bottom && bottom < m.LineCount()) {
    // Moved out in one step, the empty line taking the first one's place:
    // a mark on that line stays, as when its text is changed.
    removed = m.Replace(top, bottom - top + 1, core::NewLines{{std::string()}, nullptr, 0});
  } else {
    // No lines, or ends off the buffer: line by line, as they read.
    std::vector<std::string> read;
    if (bottom >= top) read.reserve(static_cast<std::size_t>(bottom - top + 1));
    for (std::int64_t y = top; y <= bottom; ++y) read.emplace_back(m.Line(y));
    for (std::int64_t y = bottom; y >= top; --y) m.DeleteLine(y);
    removed = std::make_shared<const std::vector<std::string>>(std::move(read));
    insertY = std::min(m.LineCount(), top);
    m.InsertLine(insertY, "");
  }
  m.SetCursorY(insertY);
  m.SetCursorX(0);
  m.SetMode(core::InsertMode);
  m.StoreRegister(reg, core::LinewiseRegister, std::move(removed));
}

}  // namespace

core::MaybeError Change(Model& m, const Target& t) {
  if (t.Doubled) {
    const std::int64_t startY = t.Origin.Line;
    const std::int64_t n = std::min(t.Count, core::SatSub(m.LineCount(), startY));
    // With a count below 1 nothing is removed, but the line is still opened.
    replaceLinesByEmpty(m, startY, core::SatAdd(startY, n) - 1, t.Register);
    return std::nullopt;
  }
  const core::Span s = core::Inclusive(t.Span);
  switch (s.Kind) {
    case SpanKind::Lines:
      replaceLinesByEmpty(m, core::ClampLine(m, s.From.Line), core::ClampLine(m, s.To.Line), t.Register);
      break;
    case SpanKind::Block: {
      // The block goes, and what is typed then goes onto each of its
      // lines at its left column, as with block I.
      // The block is screen cells: each line's cut starts where its own
      // characters meet the block's left edge, and lines that end before
      // the block get nothing.
      const std::int64_t top = core::ClampLine(m, s.From.Line);
      const std::int64_t bottom = core::ClampLine(m, s.To.Line);
      const core::CellRange cells = core::BlockCellsOf(m, s);
      const std::int64_t tabStop = core::TabStopOf(m);
      std::vector<std::int64_t> at;
      at.reserve(static_cast<std::size_t>(std::max<std::int64_t>(bottom - top, 0)));
      for (std::int64_t y = top + 1; y <= bottom; ++y) {
        const std::string_view line = m.Line(y);
        const std::int64_t from = core::BlockBytes(line, cells, tabStop).first;
        at.push_back(from < core::Len(line) ? from : -1);
      }
      core::SharedLines removed = CutAndStand(m, s);
      const std::int64_t left = m.CursorX();
      core::BlockInsert b{top, bottom, left, false, false, left, std::nullopt, {}};
      b.At = std::move(at);
      m.StartBlockInsert(std::move(b));
      m.StoreRegister(t.Register, core::BlockwiseRegister, std::move(removed));
      break;
    }
    default: {
      // An empty span removes nothing, but the change still starts.
      if (core::IsEmpty(s)) {
        m.SetMode(core::InsertMode);
        break;
      }
      // One register line per line of text, as a yank of the span gives.
      core::SharedLines removed = CutAndStand(m, s);
      m.SetMode(core::InsertMode);
      m.StoreRegister(t.Register, core::CharwiseRegister, std::move(removed));
      break;
    }
  }
  return std::nullopt;
}

}  // namespace vell::operator_
