// Test doubles for the key handler: a model that records the calls the
// handler makes, and bound objects that record how they were run.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "action/counted.h"
#include "core/model.h"
#include "input/handler.h"
#include "tui/key.h"

namespace vell::input::testing_fakes {

using core::Cmd;
using core::Mode;
using core::MotionType;
using core::Position;
using Log = std::shared_ptr<std::vector<std::string>>;

// The key of a name ("j", "esc", "ctrl+w"); a name that means no key
// fails the test.
inline tui::Key Named(std::string_view name) {
  const auto k = tui::ParseKeyName(name);
  // ADD_FAILURE marks the test failed but does not stop it, so the fallback below still has to
  // give the caller a key: a default-built one.
  if (!k) ADD_FAILURE() << "no key is called " << name;
  return k.value_or(tui::Key());
}

inline std::string pos(Position p) {
  return "(" + std::to_string(p.Line) + "," + std::to_string(p.Col) + ")";
}

// A minimal model without GetCursorPosition: one window on one buffer.
class BasicFakeModel : public core::Model {
 public:
  explicit BasicFakeModel(Log l, std::vector<std::string> lines = {""}) : log(std::move(l)) {
    buf = core::Buffer(std::move(lines));
    win.Id = 1000;
    // The window points at this object's own buf, so the model has to stay where it was built for
    // as long as win is used.
    win.Buffer = &buf;
  }

  // Shared with the bound objects that are given the same pointer, so one list shows model calls
  // and bound runs in the order they happened. It is dereferenced without a check and must not be
  // null.
  Log log;
  action::Buffer buf;
  action::Window win;
  action::Mode mode = action::NormalMode;
  std::vector<action::InsertInput> insertKeys;
  std::string command;
  std::int64_t commandCursor = 0;
  core::MaybeError commandError;
  std::string commandOutput;
  core::Settings settings;
  core::RegisterTable registers;

  std::string_view Line(std::int64_t i) override { return buf.Line(i); }
  std::int64_t LineCount() override { return buf.LineCount(); }
  std::int64_t Bytes() override { return buf.Bytes(); }
  core::SharedLines Replace(std::int64_t first, std::int64_t n, core::NewLines l) override {
    return buf.Replace(first, n, std::move(l));
  }

  std::int64_t CursorX() override { return win.Cursor.Col; }
  std::int64_t CursorY() override { return win.Cursor.Line; }
  // The cursor and anchor setters store what they get, even outside the text; only ClampCursorX
  // asks the window to bring the column back.
  void SetCursorX(std::int64_t x) override { win.Cursor.Col = x; }
  void SetCursorY(std::int64_t y) override { win.Cursor.Line = y; }
  std::int64_t AnchorX() override { return win.Anchor.Col; }
  std::int64_t AnchorY() override { return win.Anchor.Line; }
  void SetAnchorX(std::int64_t x) override { win.Anchor.Col = x; }
  void SetAnchorY(std::int64_t y) override { win.Anchor.Line = y; }
  void ClampCursorX() override { win.ClampCursorX(); }
  std::int64_t ScrollY() override { return win.ScrollY; }
  void SetScrollY(std::int64_t y) override { win.ScrollY = y; }
  // Two rows less than the window: a height of 24 gives 22. There is no floor at zero.
  std::int64_t ViewPortH() override { return win.Height - 2; }
  std::int64_t WinH() override { return win.Height; }
  std::int64_t WinW() override { return win.Width; }

  void RequestQuit() override { log->push_back("RequestQuit"); }
  core::Mode Mode() override { return mode; }
  // The entry holds the mode's numeric value and is written on every call, even when the mode
  // stays the same.
  void SetMode(core::Mode m) override {
    log->push_back("SetMode(" + std::to_string(static_cast<std::int64_t>(m)) + ")");
    mode = m;
  }

  const std::string& Command() override { return command; }
  // Leaves commandCursor where it was; the range is applied only when SetCommandCursor is called.
  void SetCommand(std::string c) override { command = std::move(c); }
  std::int64_t CommandCursor() override { return commandCursor; }
  void SetCommandCursor(std::int64_t c) override {
    const auto len = static_cast<std::int64_t>(command.size());
    // Keeps the cursor within 0 to the command's size, the place after the last byte included: for
    // "wq", -1 becomes 0, 2 stays 2 and 5 becomes 2.
    commandCursor = c < 0 ? 0 : (c > len ? len : c);
  }
  const core::MaybeError& CommandError() override { return commandError; }
  void SetCommandError(core::MaybeError e) override { commandError = std::move(e); }
  const std::string& CommandOutput() override { return commandOutput; }
  void SetCommandOutput(std::string o) override { commandOutput = std::move(o); }

  core::Settings Settings() override { return settings; }
  void SetSettings(core::Settings s) override { settings = s; }

  // Registers are inert here: each lookup answers "not found", and the setters below drop their
  // text, with SetRegister still reporting success.
  std::pair<core::Register, bool> GetRegister(char32_t) override { return {{}, false}; }
  core::MaybeError SetRegister(char32_t, core::RegisterType, std::vector<std::string>) override {
    return std::nullopt;
  }
  void UpdateDefaultRegister(core::RegisterType, std::vector<std::string>) override {}
  void UpdateDefaultRegister(core::RegisterType, core::SharedLines) override {}

  std::vector<action::InsertInput>& InsertKeys() override { return insertKeys; }
  void SetInsertKeys(std::vector<action::InsertInput> keys) override { insertKeys = std::move(keys); }
  void SetInsertRecording(std::int64_t, std::shared_ptr<const action::Action>) override {}
  // Sets the mode field directly, so leaving insert mode logs this one entry and no SetMode entry.
  // The cursor and the recorded keys stay as they are.
  void ExitInsertMode() override {
    log->push_back("ExitInsertMode");
    mode = core::NormalMode;
  }
};

class FakeModel : public BasicFakeModel, public PositionGetter {
 public:
  using BasicFakeModel::BasicFakeModel;
  // Reads the same win.Cursor as CursorX and CursorY, so both ways of asking for the cursor agree.
  Position GetCursorPosition() override { return win.Cursor; }
};

// Sets the mode behind the model's back, so that only the handler's own
// SetMode calls show in the log.
inline void setModeQuietly(core::Model& m, core::Mode mode) {
  // The cast is unchecked: m must really be a BasicFakeModel or derive from it, and a wrapper
  // around one would be undefined behaviour. The same holds for the doubles below whose enters is
  // set.
  static_cast<BasicFakeModel&>(m).mode = mode;
}

// A motion with a count: logs "name(count)" and moves the cursor right by
// the count, so operator spans show it.
struct CountedMotion : action::Counted<CountedMotion, core::Motion> {
  Log log;
  std::string name;
  MotionType type = core::CharwiseExclusive;
  Cmd result = Cmd::None;
  CountedMotion(Log l, std::string n, MotionType t, Cmd r = Cmd::None)
      : Counted(1), log(std::move(l)), name(std::move(n)), type(t), result(r) {}
  Cmd Execute(core::Model& m) const override {
    log->push_back(name + "(" + std::to_string(Count) + ")");
    // With Count 3 and the cursor at column 2, the log gets "name(3)" and the column becomes 5.
    // Nothing clamps it to the line, so a span can be longer than the text.
    m.SetCursorX(m.CursorX() + Count);
    return result;
  }
  MotionType Type() const override { return type; }
};

// A motion without a count: logs its name and jumps to a fixed place.
struct PlainMotion : core::Motion {
  Log log;
  std::string name;
  MotionType type;
  Position target;
  PlainMotion(Log l, std::string n, MotionType t, Position to)
      : log(std::move(l)), name(std::move(n)), type(t), target(to) {}
  Cmd Execute(core::Model& m) const override {
    log->push_back(name);
    // The target is taken as it is, whatever the cursor was before, so a test can jump backward or
    // to another line.
    m.SetCursorY(target.Line);
    m.SetCursorX(target.Col);
    return Cmd::None;
  }
  MotionType Type() const override { return type; }
};

// An action with a count: logs "name(count)" and leaves text and cursor alone. When enters is
// empty the mode stays too; otherwise it changes without a SetMode entry.
struct CountedAction : action::Counted<CountedAction> {
  Log log;
  std::string name;
  std::optional<Mode> enters;
  CountedAction(Log l, std::string n, std::optional<Mode> e = std::nullopt)
      : Counted(1), log(std::move(l)), name(std::move(n)), enters(e) {}
  Cmd Execute(core::Model& m) const override {
    log->push_back(name + "(" + std::to_string(Count) + ")");
    if (enters) setModeQuietly(m, *enters);
    return Cmd::None;
  }
};

// An action without a count: logs its bare name. The result given at construction is what Execute
// returns, so a test can follow a particular Cmd back through the caller.
struct PlainAction : core::Action {
  Log log;
  std::string name;
  std::optional<Mode> enters;
  Cmd result = Cmd::None;
  PlainAction(Log l, std::string n, std::optional<Mode> e = std::nullopt, Cmd r = Cmd::None)
      : log(std::move(l)), name(std::move(n)), enters(e), result(r) {}
  Cmd Execute(core::Model& m) const override {
    log->push_back(name);
    if (enters) setModeQuietly(m, *enters);
    return result;
  }
};

// An operator without a double press: logs "name start-end type mode".
struct PlainOperator : core::Operator {
  Log log;
  std::string name;
  std::optional<Mode> enters;
  Cmd result = Cmd::None;
  PlainOperator(Log l, std::string n, std::optional<Mode> e = std::nullopt, Cmd r = Cmd::None)
      : log(std::move(l)), name(std::move(n)), enters(e), result(r) {}
  Cmd Operate(core::Model& m, Position start, Position end, MotionType t) const override {
    // Both ends are logged in the order received, not sorted, and the text is not touched. The
    // mode is read before enters is applied, so the entry shows the mode the operator was called
    // in. For example, "d" from (0,0) to (0,3) begins "d (0,0)-(0,3) t", then the numbers of the
    // motion type and the mode.
    log->push_back(name + " " + pos(start) + "-" + pos(end) + " t" +
                   std::to_string(static_cast<std::int64_t>(t)) + " m" +
                   std::to_string(static_cast<std::int64_t>(m.Mode())));
    if (enters) setModeQuietly(m, *enters);
    return result;
  }
};

// An operator that also takes its own key again: logs "name name(count)".
struct DoubleOperator : PlainOperator, core::DoublePresser {
  using PlainOperator::PlainOperator;
  // For the name "d" and a count of 3 this logs "dd(3)", with no space. It shares result with
  // Operate but ignores enters, so a double press never changes the mode.
  Cmd DoublePress(core::Model&, std::int64_t count) const override {
    log->push_back(name + name + "(" + std::to_string(count) + ")");
    return result;
  }
};

}  // namespace vell::input::testing_fakes
