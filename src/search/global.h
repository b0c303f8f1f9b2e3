// The text of `:g/pat/cmd` and `:v/pat/cmd`: which lines, which command.
// The editor marks the matching lines first (LinesMatching in find.h), then
// runs the command on each one still there.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace vell::search {

struct GlobalCommand {
  std::string Pattern;   // empty: the last search pattern (the caller's)
  bool Inverted = false;  // `:v` or `:g!`: the lines that do not match
  // The command to run on each line, leading blanks removed; empty when
  // none was typed (the caller picks the default, conventionally `p`).
  std::string Command;
};

struct ParsedGlobal {
  std::optional<GlobalCommand> Value;
  std::string Error;  // "Missing pattern, as in :g/pattern/command" or "Invalid delimiter: X"
};

// `args` is what follows the command name (`g`, `global`, `v`, `vglobal`);
// `inverted` is true for `v`. A `!` first inverts (`:g!`). The delimiter is
// any ASCII punctuation but the backslash; `\` before it is the delimiter
// itself, as in `:s`. The closing delimiter may be left out.
ParsedGlobal ParseGlobal(std::string_view args, bool inverted);

}  // namespace vell::search
