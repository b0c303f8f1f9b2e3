// A bound function together with the count it runs with: what a keymap
// row and a typed count make of a key, for tests that call motions and
// actions directly.
#pragma once

#include <cstdint>

#include "core/model.h"
#include "core/params.h"

namespace vell::testsupport {

using CommandFn = core::MaybeError (*)(core::Model& m, const core::Params& p);

// Params carrying a typed count.
inline core::Params CountParams(std::int64_t n) {
  core::Params p;
  p.Count = n;
  p.CountGiven = true;
  return p;
}

struct Step {
  CommandFn Run = nullptr;
  std::int64_t Count = 1;
  // False: no count typed (Count is then what the handler passes, 1).
  bool Given = true;

  core::MaybeError operator()(core::Model& m) const {
    core::Params p = CountParams(Count);
    p.CountGiven = Given;
    return Run(m, p);
  }
};

}  // namespace vell::testsupport
