// Normal-mode changes without an operator: C, s and S. Each saves what it
// removes and enters insert mode without an insert recording.
#pragma once

#include "action/counted.h"

namespace vell::action {

using namespace core;

struct ChangeToEndOfLine : Counted<ChangeToEndOfLine> {
  using Counted::Counted;
  Cmd Execute(Model& m) const override;
};
struct SubstituteChar : Counted<SubstituteChar> {
  using Counted::Counted;
  Cmd Execute(Model& m) const override;
};
struct SubstituteLine : Counted<SubstituteLine> {
  using Counted::Counted;
  Cmd Execute(Model& m) const override;
};

}  // namespace vell::action
