// Colon commands read from a file: the config file at start and :source.
// One command a line; blank lines and lines whose first non-blank is `"`
// are skipped, and a ':' before a command is allowed. A failing line
// does not stop the rest: its error is kept as "NAME:LINE: message".
#pragma once

#include <string>
#include <vector>

#include "core/model.h"

namespace vell::command {

struct ScriptResult {
  bool Read = false;  // the file could be opened
  std::string Problem;  // why not, when it could not
  std::vector<std::string> Errors;
};

// Runs the commands of the file at path; shown is what the errors call it.
ScriptResult RunScript(core::Model& m, const std::string& path, const std::string& shown);

// The config file: $XDG_CONFIG_HOME/vell/config, or ~/.config/vell/config
// when that variable is unset or empty; "" when neither can be named.
std::string ConfigPath();

// :source FILE.
core::MaybeError cmdSource(core::Model& m, const std::vector<std::string>& args, bool bang);

}  // namespace vell::command
