// Editing and running the command line.
#pragma once

#include <string_view>

#include "core/model.h"
#include "core/params.h"

namespace vell::action {

// Text typed or pasted into the command line at its cursor.
core::MaybeError InsertCommandText(core::Model& m, std::string_view text);
core::MaybeError ExitCommandMode(core::Model& m, const core::Params& p);
core::MaybeError CommandBackspace(core::Model& m, const core::Params& p);
core::MaybeError CommandDelete(core::Model& m, const core::Params& p);
core::MaybeError CommandDeletePreviousWord(core::Model& m, const core::Params& p);
// ctrl+u: everything before the cursor.
core::MaybeError CommandDeleteToStart(core::Model& m, const core::Params& p);
// Hands the command text to the registry (none: the line is only closed)
// and gives back the command's error.
core::MaybeError ExecuteCommandLine(core::Model& m, const core::CommandRegistry* registry);

}  // namespace vell::action
