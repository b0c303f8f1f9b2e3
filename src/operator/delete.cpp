#include "operator/delete.h"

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

// The column as ClampCursorX leaves it on line.
std::int64_t clampedTo(std::int64_t col, std::string_view line) {
  if (line.empty()) return 0;
  return std::min(col, core::Len(line));
}

void deleteLines(Model& m, const core::Span& s, char32_t reg) {
  const std::int64_t top = core::ClampLine(m, s.From.Line);
  core::SharedLines removed = core::CutSpan(m, s);
  // A buffer without lines reads as one empty line, and keeps one.
  if (removed->empty()) removed = std::make_shared<const std::vector<std::string>>(1);
  if (m.LineCount() == 0) m.InsertLine(0, "");
  m.SetCursorY(top < m.LineCount() ? top : m.LineCount() - 1);
  m.ClampCursorX();
  m.StoreRegister(reg, core::LinewiseRegister, std::move(removed));
}

void deleteDoubled(Model& m, std::int64_t count, char32_t reg) {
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
    m.StoreRegister(reg, core::LinewiseRegister, std::move(removed));
    return;
  }
  // A cursor above the buffer: each round reads the empty text there and
  // deletes nothing.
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
  m.StoreRegister(reg, core::LinewiseRegister, std::move(removed));
}

}  // namespace

core::MaybeError Delete(Model& m, const Target& t) {
  if (t.Doubled) {
    deleteDoubled(m, t.Count, t.Register);
    return std::nullopt;
  }
  const core::Span s = core::Inclusive(t.Span);
  switch (s.Kind) {
    case SpanKind::Lines:
      deleteLines(m, s, t.Register);
      break;
    default:
      if (core::IsEmpty(s)) break;
      {
        core::SharedLines cut = CutAndStand(m, s);
        // Characters deleted go to a register only when one is named.
        if (t.Register != 0) {
          m.StoreRegister(t.Register,
                          s.Kind == SpanKind::Block ? core::BlockwiseRegister : core::CharwiseRegister,
                          std::move(cut));
        }
      }
      break;
  }
  return std::nullopt;
}

}  // namespace vell::operator_
