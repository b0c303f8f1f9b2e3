// The program's own options (vell --help, -c, +N, ...): one table that
// `vell --help`, the man page's SYNOPSIS and OPTIONS and :help (which shows
// the man page) are all made from, so the three never disagree.
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace vell::command {

struct ProgramOption {
  std::string_view Name;      // as typed: "-c", "--dump", "+"
  std::string_view Argument;  // the argument it takes ("CMD"), "" for none
  bool Glued = false;         // the argument is written on to the name (+N)
  std::string_view Doc;       // what it does, plain text
};

// Every option, in the order shown.
std::span<const ProgramOption> ProgramOptions();

// How an option is written: "-c CMD", "+N".
std::string OptionForm(const ProgramOption& o);

// What `vell --help` prints.
std::string UsageText();

// The man page's source with its generated parts in place: the line
// `.\" @SYNOPSIS@` becomes the synopsis and `.\" @OPTIONS@` the entries of
// the OPTIONS section, both made from the table.
std::string ExpandManual(std::string_view source);

}  // namespace vell::command
