// Editing and running the command line.
#pragma once

#include <string>

#include "core/model.h"

namespace vell::action {

using namespace core;

struct InsertCommandChar : Action {
  std::string Char;
  InsertCommandChar() = default;
  explicit InsertCommandChar(std::string c) : Char(std::move(c)) {}
  Cmd Execute(Model& m) const override;
};
struct ExitCommandMode : Action {
  Cmd Execute(Model& m) const override;
};
struct CommandBackspace : Action {
  Cmd Execute(Model& m) const override;
};
struct CommandDelete : Action {
  Cmd Execute(Model& m) const override;
};
struct CommandDeletePreviousWord : Action {
  Cmd Execute(Model& m) const override;
};
// Hands the command text to Registry (not owned; the default registry
// lives for the whole process).
struct CommandExecute : Action {
  const CommandRegistry* Registry = nullptr;
  CommandExecute() = default;
  explicit CommandExecute(const CommandRegistry* r) : Registry(r) {}
  Cmd Execute(Model& m) const override;
};

}  // namespace vell::action
