// The doc line and argument kind of each default colon command, for
// :help, the manual and Tab on the command line.
#pragma once

namespace vell::command {

class Registry;

void describeDefaults(Registry& r);

}  // namespace vell::command
