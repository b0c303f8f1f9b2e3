// The handlers of the colon commands that keep no file or buffer:
// :registers, :marks and the history moves (:set is set_command.h).
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "core/model.h"

namespace vell::command {

using Args = std::vector<std::string>;

core::MaybeError cmdSyntax(core::Model& m, const Args& args);
// :registers with no names lists every register that holds something,
// one row each (name, type, content cut to the screen's width); with
// names, those registers; with one name, its type and whole content.
core::MaybeError cmdRegisters(core::Model& m, const Args& args);
core::MaybeError cmdUndo(core::Model& m, const Args& args);
core::MaybeError cmdRedo(core::Model& m, const Args& args);
core::MaybeError cmdEarlier(core::Model& m, const Args& args);
core::MaybeError cmdLater(core::Model& m, const Args& args);
// :marks lists the marks set (or those named): name, line:column, and the
// start of the line.
core::MaybeError cmdMarks(core::Model& m, const Args& args);
core::MaybeError cmdMessages(core::Model& m, const Args& args);
core::MaybeError cmdJumps(core::Model& m, const Args& args);

}  // namespace vell::command
