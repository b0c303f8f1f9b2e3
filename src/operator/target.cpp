#include "operator/target.h"

#include <algorithm>
#include <string_view>

#include "core/offsets.h"
#include "core/span_text.h"

namespace vell::operator_ {

Target Target::FromMotion(core::Mode mode, core::Position start, core::Position end,
                          core::MotionType type) {
  core::SpanKind kind = core::SpanKind::CharExclusive;
  // Linewise is tested first, so it wins even in block mode.
  if (type == core::Linewise) {
    kind = core::SpanKind::Lines;
  } else if (mode == core::VisualBlockMode) {
    kind = core::SpanKind::Block;
  } else if (type == core::CharwiseInclusive) {
    kind = core::SpanKind::CharInclusive;
  }
  return Target{core::MakeSpan(kind, start, end), start, false, 1};
}

Target Target::DoubledAt(core::Position cursor, std::int64_t count) {
  return Target{core::Span{core::SpanKind::Lines, cursor, cursor}, cursor, true, count};
}

void EndBeforeLineStart(core::Model& m, Target& t) {
  core::Span& s = t.Span;
  if (s.Kind != core::SpanKind::CharExclusive || s.To.Line <= s.From.Line) return;
  // Only an end in the later line's indentation moved over no word there.
  const std::string_view head = m.Line(s.To.Line).substr(0, static_cast<std::size_t>(std::max<std::int64_t>(s.To.Col, 0)));
  if (head.find_first_not_of(" \t") != std::string_view::npos) return;
  // The end of the line of the last word moved over: lines of blanks in
  // between hold none.
  std::int64_t y = s.To.Line - 1;
  while (y > s.From.Line && m.Line(y).find_first_not_of(" \t") == std::string_view::npos) --y;
  if (y == s.From.Line && m.Line(y).empty()) {
    // From an empty line: its line break alone.
    s.To = {y + 1, 0};
    return;
  }
  s.Kind = core::SpanKind::CharInclusive;
  s.To.Line = y;
  s.To.Col = static_cast<std::int64_t>(m.Line(s.To.Line).size()) - 1;
  // Back on the first line: at least its character at the start.
  if (s.To.Line == s.From.Line) s.To.Col = std::max(s.To.Col, s.From.Col);
}

void MotionEndAtLineStart(core::Model& m, Target& t) {
  core::Span& s = t.Span;
  if (s.Kind != core::SpanKind::CharExclusive || s.To.Line <= s.From.Line || s.To.Col != 0) return;
  const std::string_view first = m.Line(s.From.Line);
  const std::size_t text = first.find_first_not_of(" \t");
  // A blank line counts as indentation to its end. With "  foo", starting at column 2 takes whole
  // lines, at column 3 it does not.
  const auto firstText = static_cast<std::int64_t>(text == std::string_view::npos ? first.size() : text);
  if (s.From.Col <= firstText) {
    s = core::Span{core::SpanKind::Lines, s.From, {s.To.Line - 1, 0}};
    return;
  }
  EndBeforeLineStart(m, t);
}

core::SharedLines CutAndStand(core::Model& m, const core::Span& s) {
  // A block's left edge on its top line, in bytes, before the cut.
  std::int64_t left = 0;
  if (s.Kind == core::SpanKind::Block) {
    const std::string_view top = m.Line(core::ClampLine(m, s.From.Line));
    left = core::BlockBytes(top, core::BlockCellsOf(m, s), core::TabStopOf(m)).first;
  }
  core::SharedLines removed = core::CutSpan(m, s);
  m.SetCursorY(s.From.Line);
  m.SetCursorX(s.Kind == core::SpanKind::Block ? left : s.From.Col);
  m.ClampCursorX();
  return removed;
}

}  // namespace vell::operator_
