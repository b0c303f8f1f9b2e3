// Tab on the command line: what the word before the cursor may become.
// The first Tab fills in the candidates' longest common start and opens
// the menu; Tab and shift+tab then put each candidate in the line in
// turn, and esc brings back what was typed.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "core/model.h"
#include "core/params.h"

namespace vell::command {

struct Candidates {
  std::size_t From = 0;  // the start of the word they replace
  std::vector<std::string> Items;
  std::vector<std::string> Labels;
};

// The candidates for the word before cursor in a command line: command
// names, then by the command's argument kind option names (and after
// "name=" the option's value), file and folder names (relative,
// absolute, ~; blanks and % # \ escaped), buffer names, register names,
// help topics, the words of :syntax, and after "filetype=" the file types
// known.
Candidates Complete(core::Model& m, std::string_view line, std::size_t cursor);

// A name as a command argument writes it: blanks, \, % and # escaped.
std::string EscapeName(std::string_view name);

// Tab and shift+tab on the command line; esc while the menu is open;
// any other key closes it, keeping the line.
core::MaybeError CompleteNext(core::Model& m, const core::Params& p);
core::MaybeError CompletePrevious(core::Model& m, const core::Params& p);
void RestoreTyped(core::Model& m);
void CloseMenu(core::Model& m);

// Help topics for :help's completion, given by the help once it exists.
using TopicsFn = std::vector<std::string> (*)();
void SetHelpTopics(TopicsFn topics);

}  // namespace vell::command
