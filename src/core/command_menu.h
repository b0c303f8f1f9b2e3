// The completion menu of the command line (the row above it while Tab
// cycles through candidates): what was typed before the first Tab, the
// part of it the candidates replace, and which one is in the line now.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vell::core {

struct CommandMenu {
  bool Active = false;
  std::string Typed;             // the command text before the first Tab
  std::int64_t TypedCursor = 0;  // and its cursor
  std::size_t From = 0;          // where the replaced word starts in Typed
  std::string Common;            // the candidates' longest common start
  std::vector<std::string> Items;   // each the word's replacement
  std::vector<std::string> Labels;  // what the menu shows of each
  std::int64_t Selected = -1;       // -1: none, the common start is in the line
};

}  // namespace vell::core
