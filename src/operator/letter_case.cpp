/*
 * Rewrites the case of the text a target covers, then places the cursor. The three public
 * functions differ only in the mapping they hand to change, which settles the span, builds the new
 * lines in full, checks their growth against the budget and only then replaces the old ones, so a
 * refusal leaves text and cursor as they were.
 */
#include "operator/letter_case.h"

#include <algorithm>
#include <utility>

#include "core/budget.h"
#include "core/model_lines.h"
#include "core/offsets.h"
#include "core/span_text.h"
#include "operator/line_range.h"
#include "transform/case_change.h"

namespace vell::operator_ {

namespace {

core::MaybeError change(core::Model& m, const Target& t, transform::CaseChange how) {
  core::Span span = core::Inclusive(t.Span);
  if (t.Doubled) {
    const LineRange r = LinesOf(m, t);
    span = core::Span{core::SpanKind::Lines, {r.First, 0}, {r.Last, 0}};
  } else if (span.Kind != core::SpanKind::Lines && span.Kind != core::SpanKind::Block && core::IsEmpty(span)) {
    return std::nullopt;
  }
  const core::ModelLines text(m);
  std::vector<std::string> lines = transform::ChangeCaseInSpan(text, span, how, core::TabStopOf(m));
  if (lines.empty()) return std::nullopt;
  const std::int64_t first = core::ClampLine(m, span.From.Line);
  const auto n = static_cast<std::int64_t>(lines.size());
  // Case mappings can lengthen a character by a byte, so the new text is
  // checked against the budget before it goes in.
  std::int64_t before = 0;
  std::int64_t after = 0;
  for (std::int64_t i = 0; i < n; ++i) {
    before = core::SatAdd(before, core::Len(m.Line(first + i)));
    after = core::SatAdd(after, core::Len(lines[static_cast<std::size_t>(i)]));
  }
  // Only net growth counts: lines of 10 bytes in total that become 12 ask for 2, and a line that
  // shrinks offsets one that grows.
  if (after > before && !core::FitsBudget(m, after - before, 0)) return core::Error{core::BudgetMessage()};
  core::NewLines l;
  l.Moved = std::move(lines);
  (void)m.Replace(first, n, std::move(l));
  if (t.Doubled) {
    m.SetCursorY(t.Origin.Line);
    m.SetCursorX(t.Origin.Col);
  } else {
    m.SetCursorY(first);
    std::int64_t col = span.From.Col;
    if (span.Kind == core::SpanKind::Block) {
      // The left edge is given in screen cells, so its byte column is looked up in the line as it
      // reads after the replacement.
      col = core::BlockBytes(m.Line(first), core::BlockCellsOf(m, span), core::TabStopOf(m)).first;
    }
    // The origin's column means something only on its own line; on another first line the cursor
    // takes column 0.
    if (span.Kind == core::SpanKind::Lines) col = t.Origin.Line == first ? t.Origin.Col : 0;
    m.SetCursorX(col);
  }
  m.ClampCursorX();
  return std::nullopt;
}

}  // namespace

core::MaybeError SwapCase(core::Model& m, const Target& t) { return change(m, t, transform::CaseChange::Toggle); }
core::MaybeError Lowercase(core::Model& m, const Target& t) { return change(m, t, transform::CaseChange::Lower); }
core::MaybeError Uppercase(core::Model& m, const Target& t) { return change(m, t, transform::CaseChange::Upper); }

}  // namespace vell::operator_
