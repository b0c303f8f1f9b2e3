// The contract through which every editing step reads and changes the
// editor: motions, actions, operators and colon commands see only Model.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "core/buffer.h"
#include "core/mode.h"
#include "core/position.h"
#include "core/register.h"
#include "core/settings.h"
#include "core/window.h"
#include "tui/event.h"

namespace vell::core {

// The framework command an editing step gives back: none, or quit.
using Cmd = tui::Cmd;

// One input of an insert, recorded for its repeat: a key, or pasted text.
using InsertInput = std::variant<tui::Key, tui::PasteEvent>;

// A user-visible failure: a message shown in the command bar.
struct Error {
  std::string message;
  bool operator==(const Error&) const = default;
};
using MaybeError = std::optional<Error>;

// A failure with nothing to tell (a motion that cannot move, a search
// that finds nothing to go to): no message shows, but a macro being
// played stops at it.
inline Error Failed() { return Error{}; }
inline bool IsQuiet(const Error& e) { return e.message.empty(); }

class Model;

// Which command began an insert: the replay of a counted insert opens a
// line before each repetition for the two that open lines.
enum class InsertEntry { Before, After, LineStart, LineEnd, OpenBelow, OpenAbove };

class CommandRegistry {
 public:
  virtual ~CommandRegistry() = default;
  virtual MaybeError Execute(Model& m, const std::string& cmdLine) const = 0;
};

class Model {
 public:
  virtual ~Model() = default;

  // Lines of the active buffer. A line is a view into the buffer, valid
  // until the text next changes: copy it to keep it longer.
  virtual std::string_view Line(std::int64_t i) = 0;
  virtual std::int64_t LineCount() = 0;
  // The sum of the lines' byte lengths.
  virtual std::int64_t Bytes() = 0;
  // Every change of text goes through here: the buffer's one edit point
  // (Buffer::Replace), which records the change.
  virtual SharedLines Replace(std::int64_t first, std::int64_t n, NewLines lines) = 0;

  // The usual edits, each one Replace. Out-of-range writes and deletes do
  // nothing; inserts clamp their index into 0 ..= LineCount().
  void SetLine(std::int64_t i, std::string content);
  void InsertLine(std::int64_t i, std::string content);
  void DeleteLine(std::int64_t i);
  // Removes up to n lines from index i on (none when i is out of range)
  // and gives them back in order, moved out, not copied.
  SharedLines TakeLines(std::int64_t i, std::int64_t n);
  // Inserts times copies of lines as one run at index i (clamped).
  void InsertLines(std::int64_t i, const std::vector<std::string>& lines, std::int64_t times);

  // Cursor, anchor and scroll position; the setters store any value.
  virtual std::int64_t CursorX() = 0;
  virtual std::int64_t CursorY() = 0;
  virtual void SetCursorX(std::int64_t x) = 0;
  virtual void SetCursorY(std::int64_t y) = 0;
  virtual std::int64_t AnchorX() = 0;
  virtual std::int64_t AnchorY() = 0;
  virtual void SetAnchorX(std::int64_t x) = 0;
  virtual void SetAnchorY(std::int64_t y) = 0;
  virtual void ClampCursorX() = 0;
  virtual std::int64_t ScrollY() = 0;
  virtual void SetScrollY(std::int64_t y) = 0;
  virtual std::int64_t ViewPortH() = 0;
  virtual std::int64_t WinH() = 0;
  virtual std::int64_t WinW() = 0;

  // Asks the editor to end the run once the current key is handled.
  virtual void RequestQuit() = 0;
  virtual bool QuitRequested() = 0;

  // Mode.
  virtual core::Mode Mode() = 0;
  virtual void SetMode(core::Mode mode) = 0;

  // Command line.
  virtual const std::string& Command() = 0;
  virtual void SetCommand(std::string cmd) = 0;
  virtual std::int64_t CommandCursor() = 0;
  virtual void SetCommandCursor(std::int64_t cur) = 0;
  virtual const MaybeError& CommandError() = 0;
  virtual void SetCommandError(MaybeError err) = 0;
  virtual const std::string& CommandOutput() = 0;
  virtual void SetCommandOutput(std::string out) = 0;

  // Settings.
  virtual core::Settings Settings() = 0;
  virtual void SetSettings(core::Settings s) = 0;

  // Registers.
  virtual std::pair<Register, bool> GetRegister(char32_t name) = 0;
  virtual MaybeError SetRegister(char32_t name, RegisterType t, std::vector<std::string> cnt) = 0;
  virtual void UpdateDefaultRegister(RegisterType t, std::vector<std::string> cnt) = 0;
  // The same with lines already shared (removed by a change): no copy.
  virtual void UpdateDefaultRegister(RegisterType t, SharedLines cnt) = 0;
  // Saves what a yank, delete or change took into the register named
  // before the command (core::Params::Register, 0 for none): none or '"'
  // is the unnamed register with the numbered ones rotating; a to z
  // replace and A to Z append to a named register, which the unnamed one
  // then holds too; '_' keeps nothing; '+' and '*' are also sent to the
  // terminal's clipboard.
  virtual void StoreRegister(char32_t name, RegisterType t, SharedLines cnt) = 0;
  void StoreRegister(char32_t name, RegisterType t, std::vector<std::string> cnt);

  // Marks of the active buffer: a to z, and '\'' where the last jump
  // started ('`' names it too). They follow the lines they are on; a mark
  // whose line is deleted is gone.
  virtual void SetMark(char32_t name, Position at) = 0;
  virtual std::optional<Position> Mark(char32_t name) = 0;

  // Counts every change of the text, so the key handler can tell a
  // command that changed it from one that did not.
  virtual std::uint64_t TextChanges() = 0;

  // Insert recording. InsertKeys gives the model's own list; the key handler
  // records a key or a paste by moving the list out, appending, and storing
  // it back with SetInsertKeys, which keeps recording constant time per key.
  virtual std::vector<InsertInput>& InsertKeys() = 0;
  virtual void SetInsertKeys(std::vector<InsertInput> keys) = 0;
  virtual void SetInsertRecording(std::int64_t count, InsertEntry entry) = 0;
  virtual void ExitInsertMode() = 0;
};

}  // namespace vell::core
