#include "operator/target.h"

#include <algorithm>

#include "core/span_text.h"

namespace vell::operator_ {

Target Target::FromMotion(core::Mode mode, core::Position start, core::Position end,
                          core::MotionType type) {
  core::SpanKind kind = core::SpanKind::CharExclusive;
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

core::SharedLines CutAndStand(core::Model& m, const core::Span& s) {
  core::SharedLines removed = core::CutSpan(m, s);
  m.SetCursorY(s.From.Line);
  m.SetCursorX(s.Kind == core::SpanKind::Block ? std::min(s.From.Col, s.To.Col) : s.From.Col);
  m.ClampCursorX();
  return removed;
}

}  // namespace vell::operator_
