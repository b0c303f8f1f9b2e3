// Normal-mode deletions without an operator: x and D. Neither writes a register.
#pragma once

#include "action/counted.h"

namespace vell::action {

using namespace core;

struct DeleteChar : Counted<DeleteChar> {
  using Counted::Counted;
  Cmd Execute(Model& m) const override;
};
struct DeleteToEndOfLine : Counted<DeleteToEndOfLine> {
  using Counted::Counted;
  Cmd Execute(Model& m) const override;
};

}  // namespace vell::action
