#include "action/mode_entry.h"

#include <memory>

#include "core/budget.h"

namespace vell::action {

using namespace core;

namespace {

// The insert entries hand the model a copy of themselves: the replay looks
// only at the copy's type (opening lines or not) and the count.
template <class Entry>
void recordAndInsert(Model& m, const Entry& self) {
  m.SetInsertRecording(self.Count, std::make_shared<const Entry>(self));
  m.SetMode(InsertMode);
}

void anchorAtCursor(Model& m) {
  m.SetAnchorX(m.CursorX());
  m.SetAnchorY(m.CursorY());
}

}  // namespace

Cmd EnterInsert::Execute(Model& m) const {
  recordAndInsert(m, *this);
  return Cmd::None;
}

Cmd EnterInsertAfter::Execute(Model& m) const {
  m.SetCursorX(SatAdd(m.CursorX(), 1));
  m.ClampCursorX();
  recordAndInsert(m, *this);
  return Cmd::None;
}

Cmd EnterInsertLineStart::Execute(Model& m) const {
  m.SetCursorX(0);
  m.ClampCursorX();
  recordAndInsert(m, *this);
  return Cmd::None;
}

Cmd EnterInsertLineEnd::Execute(Model& m) const {
  m.SetCursorX(static_cast<std::int64_t>(m.Line(m.CursorY()).size()));
  m.ClampCursorX();
  recordAndInsert(m, *this);
  return Cmd::None;
}

Cmd OpenLineBelow::Execute(Model& m) const {
  const std::int64_t y = m.CursorY();
  if (y < m.LineCount()) {
    m.InsertLine(SatAdd(y, 1), "");
  } else {
    m.InsertLine(m.LineCount(), "");
  }
  m.SetCursorY(SatAdd(m.CursorY(), 1));
  m.SetCursorX(0);
  recordAndInsert(m, *this);
  return Cmd::None;
}

Cmd OpenLineAbove::Execute(Model& m) const {
  // The cursor keeps its line index, which now names the new empty line.
  m.InsertLine(m.CursorY(), "");
  m.SetCursorX(0);
  recordAndInsert(m, *this);
  return Cmd::None;
}

Cmd EnterComandMode::Execute(Model& m) const {
  // Whatever the command bar showed before is dropped with the old text.
  m.SetMode(CommandMode);
  m.SetCommand("");
  m.SetCommandOutput("");
  m.SetCommandError(std::nullopt);
  m.SetCommandCursor(0);
  return Cmd::None;
}

Cmd EnterVisualMode::Execute(Model& m) const {
  anchorAtCursor(m);
  m.SetMode(VisualMode);
  return Cmd::None;
}

Cmd EnterVisualLineMode::Execute(Model& m) const {
  anchorAtCursor(m);
  m.SetMode(VisualLineMode);
  return Cmd::None;
}

Cmd EnterVisualBlockMode::Execute(Model& m) const {
  anchorAtCursor(m);
  m.SetMode(VisualBlockMode);
  return Cmd::None;
}

}  // namespace vell::action
