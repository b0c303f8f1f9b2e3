// The colon commands: lookup by name, short form or abbreviation, and
// dispatch to a handler.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "core/model.h"
#include "search/range.h"

namespace vell::command {

// A command's handler: what went wrong, or nothing. A command that ends
// the run asks the model (RequestQuit).
using Handler = std::function<core::MaybeError(core::Model&, const std::vector<std::string>&)>;

// A command that takes a line range and reads its own argument text,
// which is not split at blanks (`s/a b/c/`, `g/x/d`, `m 0`).
using LineHandler =
    std::function<core::MaybeError(core::Model&, const search::LineRange&, std::string_view)>;
// A handler that also takes whether "!" followed the command's name.
using BangHandler =
    std::function<core::MaybeError(core::Model&, const std::vector<std::string>&, bool)>;

// What a command's arguments are, for Tab on the command line.
enum class ArgKind { None, File, Buffer, Option, Register, Help, Command, Syntax };

struct Command {
  std::string Name;
  std::string ShortForm;
  command::Handler Handler;
  command::LineHandler Lines = nullptr;  // set instead of Handler for a line command
  // Set for the commands that take a "!" (:w!, :q!); called instead of
  // Handler. For the others a name ending in "!" is unknown.
  command::BangHandler BangHandler = nullptr;
  // One line for :help and the manual: the arguments, then what it does
  // ("[FILE]  show FILE ...").
  std::string Doc = {};
  ArgKind Args = ArgKind::None;
};

class Registry : public core::CommandRegistry {
 public:
  void Register(Command cmd);
  // The found command, or the error: "no command given",
  // "unknown command: %s", "ambiguous command: %s (could be: %s)".
  std::pair<const Command*, core::MaybeError> Lookup(const std::string& input) const;
  // A command line: an optional line range (search/range.h), then the
  // command. A range alone goes to its last line. A line command's name is
  // the letters after the range (or `&`), its arguments the rest as typed;
  // any other command is split at blanks as Parse does, and refuses a
  // range ("No range allowed"). Range errors: "Invalid range" and the
  // others of search::LineRange.
  core::MaybeError Execute(core::Model& m, const std::string& cmdLine) const override;
  void registerDefaults();
  // Gives the command named name its doc line and argument kind.
  void Describe(std::string_view name, ArgKind args, std::string doc);
  // Every command, in the order registered.
  const std::vector<Command>& Commands() const { return commands; }

 private:
  std::vector<Command> commands;
};

// A registry holding the default commands.
Registry NewRegistry();

// The process-wide registry, built on first use and only read afterwards.
const Registry& DefaultRegistry();

// Splits at runs of Unicode white space: the first field is the name, the
// others the arguments.
std::pair<std::string, std::vector<std::string>> Parse(const std::string& cmdLine);

}  // namespace vell::command
