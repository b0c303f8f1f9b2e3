// The colon commands of files, the buffer list and quitting. Each takes
// whether a "!" followed its name (:w!, :q!, :e!), which overrides the
// refusals a user may override.
#pragma once

#include <string>
#include <vector>

#include "core/model.h"

namespace vell::command {

using FileArgs = std::vector<std::string>;

core::MaybeError cmdQuit(core::Model& m, const FileArgs& args, bool bang);
core::MaybeError cmdQuitAll(core::Model& m, const FileArgs& args, bool bang);
core::MaybeError cmdWrite(core::Model& m, const FileArgs& args, bool bang);
core::MaybeError cmdWriteAll(core::Model& m, const FileArgs& args, bool bang);
core::MaybeError cmdWriteQuit(core::Model& m, const FileArgs& args, bool bang);
core::MaybeError cmdExit(core::Model& m, const FileArgs& args, bool bang);
core::MaybeError cmdEdit(core::Model& m, const FileArgs& args, bool bang);
core::MaybeError cmdListBuffers(core::Model& m, const FileArgs& args, bool bang);
core::MaybeError cmdNextBuffer(core::Model& m, const FileArgs& args, bool bang);
core::MaybeError cmdPreviousBuffer(core::Model& m, const FileArgs& args, bool bang);
core::MaybeError cmdBuffer(core::Model& m, const FileArgs& args, bool bang);
core::MaybeError cmdDeleteBuffer(core::Model& m, const FileArgs& args, bool bang);
core::MaybeError cmdFirstBuffer(core::Model& m, const FileArgs& args, bool bang);
core::MaybeError cmdLastBuffer(core::Model& m, const FileArgs& args, bool bang);
core::MaybeError cmdSaveAs(core::Model& m, const FileArgs& args, bool bang);
core::MaybeError cmdUpdate(core::Model& m, const FileArgs& args, bool bang);
core::MaybeError cmdWriteQuitAll(core::Model& m, const FileArgs& args, bool bang);
core::MaybeError cmdQuitFailing(core::Model& m, const FileArgs& args, bool bang);
// :e #, :b # and ctrl+^: the alternate buffer.
core::MaybeError cmdAlternate(core::Model& m, bool bang);

// A file argument with % and # replaced by the current and the alternate
// file's names (\%, \#, \\ and a backslash before a blank are the
// characters themselves); an error when the name it stands for is
// missing.
core::MaybeError ExpandFileName(core::Model& m, const std::string& arg, std::string& out);

}  // namespace vell::command
