// Leaving normal mode: the six insert entries, the command line and the
// three visual modes.
#pragma once

#include "action/counted.h"

namespace vell::action {

using namespace core;

// Each insert entry records itself (count and a copy of itself) for the
// insert repeat just before it switches to insert mode.
struct EnterInsert : Counted<EnterInsert> {
  using Counted::Counted;
  Cmd Execute(Model& m) const override;
};
struct EnterInsertAfter : Counted<EnterInsertAfter> {
  using Counted::Counted;
  Cmd Execute(Model& m) const override;
};
struct EnterInsertLineStart : Counted<EnterInsertLineStart> {
  using Counted::Counted;
  Cmd Execute(Model& m) const override;
};
struct EnterInsertLineEnd : Counted<EnterInsertLineEnd> {
  using Counted::Counted;
  Cmd Execute(Model& m) const override;
};
struct OpenLineBelow : Counted<OpenLineBelow> {
  using Counted::Counted;
  Cmd Execute(Model& m) const override;
};
struct OpenLineAbove : Counted<OpenLineAbove> {
  using Counted::Counted;
  Cmd Execute(Model& m) const override;
};

struct EnterComandMode : Action {
  Cmd Execute(Model& m) const override;
};
struct EnterVisualMode : Action {
  Cmd Execute(Model& m) const override;
};
struct EnterVisualLineMode : Action {
  Cmd Execute(Model& m) const override;
};
struct EnterVisualBlockMode : Action {
  Cmd Execute(Model& m) const override;
};

}  // namespace vell::action
