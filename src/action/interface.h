// The contract through which every editing step reads and changes the
// editor: motions, actions, operators and colon commands see only Model.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "action/buffer.h"
#include "action/mode.h"
#include "action/register.h"
#include "action/settings.h"
#include "action/window.h"
#include "tui/event.h"

namespace vell::action {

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

class Model;

class Action {
 public:
  virtual ~Action() = default;
  virtual Cmd Execute(Model& m) const = 0;
};

class Motion : public Action {
 public:
  virtual MotionType Type() const = 0;
};

class Operator {
 public:
  virtual ~Operator() = default;
  virtual Cmd Operate(Model& m, Position start, Position end, MotionType mtype) const = 0;
};

class DoublePresser {
 public:
  virtual ~DoublePresser() = default;
  virtual Cmd DoublePress(Model& m, std::int64_t count) const = 0;
};

// A step that takes a count: WithCount gives a copy carrying count n.
// A motion's copy is a Motion too.
class Repeatable {
 public:
  virtual ~Repeatable() = default;
  virtual std::unique_ptr<Action> WithCount(std::int64_t n) const = 0;
};

class CommandRegistry {
 public:
  virtual ~CommandRegistry() = default;
  virtual std::pair<Cmd, MaybeError> Execute(Model& m, const std::string& cmdLine) const = 0;
};

class Model {
 public:
  virtual ~Model() = default;

  // Windows.
  virtual Window& ActiveWindow() = 0;
  virtual std::int64_t ActiveWindowId() = 0;
  virtual std::vector<Window*> Windows() = 0;

  // Lines of the active buffer. Line gives a reference into the buffer,
  // valid until the buffer next changes: copy it to keep it longer.
  virtual const LineList& Lines() = 0;
  virtual const std::string& Line(std::int64_t i) = 0;
  virtual void SetLine(std::int64_t i, std::string content) = 0;
  virtual void InsertLine(std::int64_t i, std::string content) = 0;
  virtual void DeleteLine(std::int64_t i) = 0;
  virtual std::int64_t LineCount() = 0;
  // The same on many lines at once, for steps over a whole span or count.
  // TakeLines removes up to n lines from index i on (as many as exist;
  // none when i is out of range) and gives them back in order, as n calls
  // of Line then DeleteLine at i would. InsertLines inserts times copies
  // of lines as one run starting at index i, clamped into 0 ..= LineCount()
  // first. These defaults go line by line through the calls above; the
  // editor model moves whole runs of lines at once.
  virtual std::vector<std::string> TakeLines(std::int64_t i, std::int64_t n) {
    std::vector<std::string> out;
    const std::int64_t count = LineCount();
    if (i < 0 || i >= count || n <= 0) return out;
    if (n > count - i) n = count - i;
    out.reserve(static_cast<std::size_t>(n));
    for (std::int64_t k = 0; k < n; ++k) {
      out.push_back(Line(i));
      DeleteLine(i);
    }
    return out;
  }
  virtual void InsertLines(std::int64_t i, const std::vector<std::string>& lines, std::int64_t times) {
    if (lines.empty()) return;
    const std::int64_t count = LineCount();
    std::int64_t y = i < 0 ? 0 : (i > count ? count : i);
    for (std::int64_t t = 0; t < times; ++t) {
      for (const auto& l : lines) InsertLine(y++, l);
    }
  }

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

  // Mode.
  virtual action::Mode Mode() = 0;
  virtual void SetMode(action::Mode mode) = 0;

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
  virtual action::Settings Settings() = 0;
  virtual void SetSettings(action::Settings s) = 0;

  // Registers.
  virtual std::pair<Register, bool> GetRegister(char32_t name) = 0;
  virtual MaybeError SetRegister(char32_t name, RegisterType t, std::vector<std::string> cnt) = 0;
  virtual void UpdateDefaultRegister(RegisterType t, std::vector<std::string> cnt) = 0;
  virtual const RegisterTable& Registers() = 0;

  // Insert recording. InsertKeys gives the model's own list; the key handler
  // records a key or a paste by moving the list out, appending, and storing
  // it back with SetInsertKeys, which keeps recording constant time per key.
  virtual std::vector<InsertInput>& InsertKeys() = 0;
  virtual void SetInsertKeys(std::vector<InsertInput> keys) = 0;
  virtual void SetInsertRecording(std::int64_t count, std::shared_ptr<const Action> act) = 0;
  virtual void ExitInsertMode() = 0;
};

}  // namespace vell::action
