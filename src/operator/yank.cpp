#include "operator/yank.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "core/budget.h"
#include "core/span_text.h"

namespace vell::operator_ {

using core::Model;
using core::SpanKind;

namespace {

// Lines whatever the columns; characters with their line breaks when the
// span crosses lines; a block as its pieces.
core::MaybeError yankSpan(Model& m, const core::Span& s, char32_t reg) {
  switch (s.Kind) {
    case SpanKind::Lines:
      m.StoreRegister(reg, core::LinewiseRegister, core::SpanText(m, s));
      return std::nullopt;
    case SpanKind::Block:
      m.StoreRegister(reg, core::BlockwiseRegister, core::SpanText(m, s));
      return std::nullopt;
    default:
      m.StoreRegister(reg, core::CharwiseRegister, core::SpanText(m, s));
      return std::nullopt;
  }
}

}  // namespace

core::MaybeError Yank(Model& m, const Target& t) {
  if (t.Doubled) {
    const std::int64_t y = t.Origin.Line;
    const std::int64_t n = std::min(t.Count, core::SatSub(m.LineCount(), y));
    std::vector<std::string> lines;
    if (n > 0) lines.reserve(static_cast<std::size_t>(n));
    for (std::int64_t i = 0; i < n; ++i) lines.emplace_back(m.Line(y + i));
    m.StoreRegister(t.Register, core::LinewiseRegister, std::move(lines));
    return std::nullopt;
  }
  core::MaybeError err = yankSpan(m, t.Span, t.Register);
  // A yank leaves the cursor where the span began, refused or not.
  m.SetCursorX(t.Origin.Col);
  m.SetCursorY(t.Origin.Line);
  return err;
}

core::MaybeError YankLines(Model& m, const core::Params& p) {
  Target t = Target::DoubledAt({m.CursorY(), m.CursorX()}, p.Count);
  t.Register = p.Register;
  return Yank(m, t);
}

}  // namespace vell::operator_
