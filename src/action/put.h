// Put: p and P in normal mode, p over a visual selection.
#pragma once

#include "action/counted.h"

namespace vell::action {

using namespace core;

struct Paste : Counted<Paste> {
  using Counted::Counted;
  Cmd Execute(Model& m) const override;
};
struct PasteBefore : Counted<PasteBefore> {
  using Counted::Counted;
  Cmd Execute(Model& m) const override;
};
struct VisualPaste : Counted<VisualPaste> {
  using Counted::Counted;
  Cmd Execute(Model& m) const override;
};

}  // namespace vell::action
