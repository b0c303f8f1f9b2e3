#include "action/number_add.h"

#include <utility>

#include "transform/number.h"

namespace vell::action {

namespace {

core::MaybeError add(core::Model& m, std::int64_t delta) {
  const std::int64_t y = m.CursorY();
  auto out = transform::AddToNumber(m.Line(y), m.CursorX(), delta);
  if (!out) return core::Error{out.Error};
  m.SetLine(y, std::move(out.Value->Line));
  m.SetCursorX(out.Value->CursorCol);
  return std::nullopt;
}

}  // namespace

core::MaybeError IncrementNumber(core::Model& m, const core::Params& p) { return add(m, p.Count); }
// The count is at most the handler's limit, so its negation is exact.
core::MaybeError DecrementNumber(core::Model& m, const core::Params& p) { return add(m, -p.Count); }

}  // namespace vell::action
