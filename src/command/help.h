// :help [topic]: the manual in a buffer of its own. The text is the man
// page (doc/vell.1, built in) made plain, followed by a list of every
// colon command and every option made from their tables, so the three
// never disagree. Topics: ":name" for a command, "'name'" for an
// option, any other text (a key such as "dd" or "ctrl+r") the first
// place the manual's keys or commands name it; an exact topic first,
// then one it begins.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/model.h"

namespace vell::command {

// The man page's source, as built in.
std::string_view ManualSource();

// The help text's lines.
const std::vector<std::string>& HelpLines();

// The line of the help text a topic goes to, or none.
std::optional<std::int64_t> FindHelpTopic(std::string_view topic);

// Every topic Tab completes: ":command" and "'option'".
std::vector<std::string> HelpTopics();

core::MaybeError cmdHelp(core::Model& m, const std::vector<std::string>& args);

}  // namespace vell::command
