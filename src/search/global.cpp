/*
 * Splits the argument text of a global command with one index that moves past an optional `!`,
 * blanks, the delimiter and the pattern. What remains after the next blanks is the command, kept
 * as typed.
 */
#include "search/global.h"

#include "search/delimited.h"
#include "search/utf8.h"

namespace vell::search {

ParsedGlobal ParseGlobal(std::string_view args, bool inverted) {
  std::size_t i = 0;
  if (i < args.size() && args[i] == '!') {
    // For `:v!` the flag comes in true, so this turns it back to the matching lines.
    inverted = !inverted;
    ++i;
  }
  while (i < args.size() && (args[i] == ' ' || args[i] == '\t')) ++i;
  if (i >= args.size()) return {std::nullopt, "Missing pattern, as in :g/pattern/command"};
  if (!IsDelimiter(args[i])) {
    return {std::nullopt, "Invalid delimiter: " + std::string(args.substr(i, CharLength(args, i)))};
  }
  const char delimiter = args[i++];
  GlobalCommand g;
  g.Inverted = inverted;
  g.Pattern = TakeDelimited(args, i, delimiter, true);
  while (i < args.size() && (args[i] == ' ' || args[i] == '\t')) ++i;
  g.Command = std::string(args.substr(i));
  return {std::move(g), {}};
}

}  // namespace vell::search
