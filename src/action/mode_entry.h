// Leaving normal mode: the six insert entries, the command line and the
// three visual modes.
#pragma once

#include "core/model.h"
#include "core/params.h"

namespace vell::action {

// Each insert entry records which entry it is and its count for the insert
// repeat just before it switches to insert mode.
core::MaybeError EnterInsert(core::Model& m, const core::Params& p);
core::MaybeError EnterInsertAfter(core::Model& m, const core::Params& p);
core::MaybeError EnterInsertLineStart(core::Model& m, const core::Params& p);
core::MaybeError EnterInsertLineEnd(core::Model& m, const core::Params& p);
core::MaybeError OpenLineBelow(core::Model& m, const core::Params& p);
core::MaybeError OpenLineAbove(core::Model& m, const core::Params& p);

core::MaybeError EnterCommandMode(core::Model& m, const core::Params& p);
core::MaybeError EnterVisualMode(core::Model& m, const core::Params& p);
core::MaybeError EnterVisualLineMode(core::Model& m, const core::Params& p);
core::MaybeError EnterVisualBlockMode(core::Model& m, const core::Params& p);

}  // namespace vell::action
