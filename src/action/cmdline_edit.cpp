#include "action/cmdline_edit.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "core/budget.h"
#include "core/character.h"
#include "search/search_state.h"
#include "action/word_delete.h"
#include "search/search_state.h"

namespace vell::action {

using namespace core;

namespace {

// The command cursor as an offset into the text. The model keeps it inside
// the text when it is set, but a later SetCommand may shorten the text.
std::size_t cursorIn(Model& m, const std::string& cmd) {
  return static_cast<std::size_t>(
      std::clamp<std::int64_t>(m.CommandCursor(), 0, static_cast<std::int64_t>(cmd.size())));
}

}  // namespace

// Every edit sets the new text first: the model limits the cursor to the
// text that is current when the cursor is set.

MaybeError InsertCommandText(Model& m, std::string_view text) {
  std::string cmd = m.Command();
  const std::size_t c = cursorIn(m, cmd);
  cmd.insert(c, text);
  m.SetCommand(std::move(cmd));
  m.SetCommandCursor(SatAdd(static_cast<std::int64_t>(c), static_cast<std::int64_t>(text.size())));
  return std::nullopt;
}

MaybeError CommandBackspace(Model& m, const Params&) {
  std::string cmd = m.Command();
  const std::size_t c = cursorIn(m, cmd);
  if (c == 0) return std::nullopt;  // never leaves the command line
  // The whole character before the cursor.
  const auto from = static_cast<std::size_t>(PrevCharStart(cmd, static_cast<std::int64_t>(c)));
  cmd.erase(from, c - from);
  m.SetCommand(std::move(cmd));
  m.SetCommandCursor(static_cast<std::int64_t>(from));
  return std::nullopt;
}

MaybeError CommandDelete(Model& m, const Params&) {
  std::string cmd = m.Command();
  const std::size_t c = cursorIn(m, cmd);
  if (c < cmd.size()) {
    cmd.erase(c, static_cast<std::size_t>(NextCharStart(cmd, static_cast<std::int64_t>(c))) - c);
    m.SetCommand(std::move(cmd));
    m.SetCommandCursor(static_cast<std::int64_t>(c));
  } else if (!cmd.empty()) {
    // At the end of the text delete takes the character before the cursor.
    const auto from = static_cast<std::size_t>(PrevCharStart(cmd, static_cast<std::int64_t>(c)));
    cmd.resize(from);
    m.SetCommand(std::move(cmd));
    m.SetCommandCursor(static_cast<std::int64_t>(from));
  }
  return std::nullopt;
}

MaybeError CommandDeletePreviousWord(Model& m, const Params&) {
  std::string cmd = m.Command();
  const std::size_t c = cursorIn(m, cmd);
  if (c == 0) return std::nullopt;
  const std::size_t n = PreviousWordStart(cmd, c);
  cmd.erase(n, c - n);
  m.SetCommand(std::move(cmd));
  m.SetCommandCursor(static_cast<std::int64_t>(n));
  return std::nullopt;
}

MaybeError CommandDeleteToStart(Model& m, const Params&) {
  std::string cmd = m.Command();
  const std::size_t c = cursorIn(m, cmd);
  cmd.erase(0, c);
  m.SetCommand(std::move(cmd));
  m.SetCommandCursor(0);
  return std::nullopt;
}

MaybeError ExitCommandMode(Model& m, const Params&) {
  m.Search().Menu = {};
  m.SetCommandCursor(0);
  m.SetCommand("");
  m.SetCommandOutput("");
  m.SetCommandError(std::nullopt);
  m.SetMode(NormalMode);
  return std::nullopt;
}

MaybeError ExecuteCommandLine(Model& m, const CommandRegistry* registry) {
  // A copy: the command may change the command text while it runs.
  const std::string text = m.Command();
  m.Search().Menu = {};
  m.SetCommandCursor(0);
  m.SetCommandError(std::nullopt);
  // Normal mode first, so a command sees the editor as the user will.
  m.SetMode(NormalMode);
  if (registry == nullptr || text.empty()) return std::nullopt;
  return registry->Execute(m, text);
}

}  // namespace vell::action
