/*
 * Resolves an operator's target to whole lines of the buffer, both ends clamped.
 */
#include "operator/line_range.h"

#include <algorithm>

#include "core/budget.h"
#include "core/offsets.h"

namespace vell::operator_ {

LineRange LinesOf(core::Model& m, const Target& t) {
  if (t.Doubled) {
    const std::int64_t first = core::ClampLine(m, t.Origin.Line);
    // A Count below 1 still takes one line; origin 4 with Count 3 gives 4 to 6.
    const std::int64_t n = std::max<std::int64_t>(t.Count, 1);
    return {first, core::ClampLine(m, core::SatAdd(first, n - 1))};
  }
  const std::int64_t first = core::ClampLine(m, t.Span.From.Line);
  return {first, std::max(first, core::ClampLine(m, t.Span.To.Line))};
}

}  // namespace vell::operator_
