// What must hold after every key, whatever was typed: checked by the case
// runner and the fuzzers, so a state no user can recover from is caught at
// the key that made it.
#pragma once

#include <optional>
#include <string>

#include "editor/model.h"

namespace vell::editor {

// The first broken invariant, in words, or nullopt when all hold. Draws the
// screen once, so it costs what a key's repaint costs.
std::optional<std::string> CheckInvariants(const Model& m);

}  // namespace vell::editor
