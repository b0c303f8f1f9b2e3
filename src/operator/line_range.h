// The lines an operator that works on whole lines (shift, case change of
// a doubled key) acts on.
#pragma once

#include <cstdint>

#include "core/model.h"
#include "operator/target.h"

namespace vell::operator_ {

struct LineRange {
  std::int64_t First = 0;
  std::int64_t Last = 0;  // inclusive; never before First
  std::int64_t Count() const { return Last - First + 1; }
};

// A doubled key's Count lines from its origin, or the span's lines, kept
// inside the buffer.
LineRange LinesOf(core::Model& m, const Target& t);

}  // namespace vell::operator_
