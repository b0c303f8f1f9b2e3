// The window commands: :split, :vsplit, :new, :vnew, :only, :close.
#pragma once

#include "command/file_handlers.h"

namespace vell::command {

// Declares handlers with one shared signature, so that they can be called alike; each returns an
// error, or nothing when the command went through.
core::MaybeError cmdSplit(core::Model& m, const FileArgs& args, bool bang);
core::MaybeError cmdVsplit(core::Model& m, const FileArgs& args, bool bang);
core::MaybeError cmdNew(core::Model& m, const FileArgs& args, bool bang);
core::MaybeError cmdVnew(core::Model& m, const FileArgs& args, bool bang);
core::MaybeError cmdOnly(core::Model& m, const FileArgs& args, bool bang);
core::MaybeError cmdClose(core::Model& m, const FileArgs& args, bool bang);

}  // namespace vell::command
