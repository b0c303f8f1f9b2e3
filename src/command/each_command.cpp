// :bufdo cmd and :windo cmd: a colon command in every buffer of the list,
// in its order, or in every window, from the first; each is shown in turn
// and stays shown after the last. The first command that fails stops it.
#include <string>
#include <vector>

#include "command/line_commands.h"
#include "command/line_edit.h"
#include "command/registry.h"
#include "core/files.h"
#include "core/windows.h"

namespace vell::command {

using core::Error;
using core::MaybeError;
using core::Model;

namespace {

std::string_view commandOf(std::string_view args) { return TrimBlanks(args); }

}  // namespace

MaybeError cmdBufdo(Model& m, const Range& range, std::string_view args) {
  if (range.Given) return Error{"No range allowed"};
  const std::string command(commandOf(args));
  if (command.empty()) return Error{"Argument required"};
  core::Files* files = m.FileCommands();
  if (files == nullptr) return DefaultRegistry().Execute(m, command);
  std::vector<std::int64_t> ids;
  for (const auto& b : files->Buffers()) ids.push_back(b.Id);
  for (const std::int64_t id : ids) {
    if (m.QuitRequested()) break;
    bool there = false;
    for (const auto& b : files->Buffers()) there = there || b.Id == id;
    if (!there) continue;  // closed by the command run in another
    if (MaybeError err = files->ShowBuffer(id)) return err;
    if (MaybeError err = DefaultRegistry().Execute(m, command)) return err;
  }
  return std::nullopt;
}

MaybeError cmdWindo(Model& m, const Range& range, std::string_view args) {
  if (range.Given) return Error{"No range allowed"};
  const std::string command(commandOf(args));
  if (command.empty()) return Error{"Argument required"};
  core::Windows* windows = m.WindowCommands();
  if (windows == nullptr) return DefaultRegistry().Execute(m, command);
  for (std::int64_t k = 1; k <= windows->Count() && !m.QuitRequested(); ++k) {
    if (MaybeError err = windows->Key(U'w', k)) return err;
    if (MaybeError err = DefaultRegistry().Execute(m, command)) return err;
  }
  return std::nullopt;
}

}  // namespace vell::command
