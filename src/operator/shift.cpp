/*
 * Changes the indentation of a range of lines and replaces them in one step. Both public functions
 * call shift with a direction of 1 or -1, whose product with the number of shifts goes to
 * ShiftLine. The new lines are all built before the replacement, so an error from the budget check
 * or from ShiftLine leaves the buffer unchanged.
 */
#include "operator/shift.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "core/budget.h"
#include "core/offsets.h"
#include "operator/line_range.h"
#include "transform/indent.h"

namespace vell::operator_ {

namespace {

core::MaybeError shift(core::Model& m, const Target& t, std::int64_t direction) {
  const LineRange r = LinesOf(m, t);
  // A doubled key's Count has already chosen how many lines LinesOf gives, so it must not multiply
  // the shift as well.
  const std::int64_t shifts = t.Doubled ? 1 : std::max<std::int64_t>(t.Count, 1);
  const core::Settings s = m.Settings();
  const transform::IndentOptions options{s.ShiftWidth, s.TabSize, s.ExpandTab, s.ShiftRound};
  if (direction > 0) {
    // At most shifts times the width more on each line, checked before
    // any line is built.
    const std::int64_t width = s.ShiftWidth > 0 ? s.ShiftWidth : std::max<std::int64_t>(s.TabSize, 1);
    // 2 shifts of width 4 over 3 lines give a bound of 24; the saturating products keep a huge
    // Count from overflowing.
    const std::int64_t grow = core::SatMul(core::SatMul(shifts, width), r.Count());
    if (!core::FitsBudget(m, grow, 0)) return core::Error{core::BudgetMessage()};
  }
  // A block shifts the text from its left column on: the blanks there
  // are that text's indentation. Lines that end before it stay.
  const bool block = !t.Doubled && t.Span.Kind == core::SpanKind::Block;
  const std::size_t left = block ? static_cast<std::size_t>(std::max<std::int64_t>(
                                       std::min(t.Span.From.Col, t.Span.To.Col), 0))
                                 : 0;
  std::vector<std::string> lines;
  lines.reserve(static_cast<std::size_t>(r.Count()));
  for (std::int64_t y = r.First; y <= r.Last; ++y) {
    const std::string_view line = m.Line(y);
    // This also keeps substr(left) below in range, as it throws when left is past the line's end.
    if (line.size() <= left && block) {
      lines.emplace_back(line);
      continue;
    }
    auto out = transform::ShiftLine(line.substr(left), core::SatMul(shifts, direction), options);
    if (!out) return core::Error{out.Error};
    std::string whole(line.substr(0, left));
    whole += *out.Value;
    lines.push_back(std::move(whole));
  }
  // Read before lines is moved from; the range holds at least one line, so front() exists.
  const auto firstNonBlank = block ? static_cast<std::int64_t>(left)
                                   : static_cast<std::int64_t>(transform::Indentation(lines.front()).size());
  core::NewLines l;
  l.Moved = std::move(lines);
  (void)m.Replace(r.First, r.Count(), std::move(l));
  m.SetCursorY(r.First);
  m.SetCursorX(firstNonBlank);
  m.ClampCursorX();
  return std::nullopt;
}

}  // namespace

core::MaybeError ShiftRight(core::Model& m, const Target& t) { return shift(m, t, 1); }
core::MaybeError ShiftLeft(core::Model& m, const Target& t) { return shift(m, t, -1); }

}  // namespace vell::operator_
