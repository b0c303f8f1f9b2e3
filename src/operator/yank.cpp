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

constexpr const char* kCharwiseLines = "Start line and end line must match for charwise yank operations.";
constexpr const char* kLinewiseCols =
    "Start column and end column must match for linewise yank operations.";

core::MaybeError yankSpan(Model& m, const core::Span& s) {
  switch (s.Kind) {
    case SpanKind::Lines:
      if (s.From.Col != s.To.Col) return core::Error{kLinewiseCols};
      m.UpdateDefaultRegister(core::LinewiseRegister, core::SpanText(m, s));
      return std::nullopt;
    case SpanKind::Block:
      m.UpdateDefaultRegister(core::BlockwiseRegister, core::SpanText(m, s));
      return std::nullopt;
    default:
      // Across lines only from a visual selection.
      if (m.Mode() == core::NormalMode && s.From.Line != s.To.Line) return core::Error{kCharwiseLines};
      m.UpdateDefaultRegister(core::CharwiseRegister, core::SpanText(m, s));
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
    m.UpdateDefaultRegister(core::LinewiseRegister, std::move(lines));
    return std::nullopt;
  }
  core::MaybeError err = yankSpan(m, t.Span);
  // A yank leaves the cursor where the span began, refused or not.
  m.SetCursorX(t.Origin.Col);
  m.SetCursorY(t.Origin.Line);
  return err;
}

core::MaybeError YankLines(Model& m, const core::Params& p) {
  return Yank(m, Target::DoubledAt({m.CursorY(), m.CursorX()}, p.Count));
}

}  // namespace vell::operator_
