#include "action/mode_entry.h"

#include <limits>
#include <string>

#include "action/insert.h"
#include "core/budget.h"
#include "core/character.h"
#include "core/offsets.h"

namespace vell::action {

using namespace core;

namespace {

// The insert entries tell the model which entry began the insert and its
// count, for the replay at esc.
void recordAndInsert(Model& m, InsertEntry entry, std::int64_t count) {
  m.SetInsertRecording(count, entry);
  m.SetMode(InsertMode);
}

void anchorAtCursor(Model& m) {
  m.SetAnchorX(m.CursorX());
  m.SetAnchorY(m.CursorY());
}

}  // namespace

MaybeError EnterInsert(Model& m, const Params& p) {
  recordAndInsert(m, InsertEntry::Before, p.Count);
  return std::nullopt;
}

MaybeError EnterInsertAfter(Model& m, const Params& p) {
  // After the whole character under the cursor.
  const std::int64_t x = m.CursorX();
  const std::string_view line = m.Line(m.CursorY());
  m.SetCursorX(x >= 0 && x < static_cast<std::int64_t>(line.size()) ? NextCharStart(line, x) : SatAdd(x, 1));
  m.ClampCursorX();
  recordAndInsert(m, InsertEntry::After, p.Count);
  return std::nullopt;
}

MaybeError EnterInsertLineStart(Model& m, const Params& p) {
  m.SetCursorX(0);
  m.ClampCursorX();
  recordAndInsert(m, InsertEntry::LineStart, p.Count);
  return std::nullopt;
}

MaybeError EnterInsertLineEnd(Model& m, const Params& p) {
  m.SetCursorX(static_cast<std::int64_t>(m.Line(m.CursorY()).size()));
  m.ClampCursorX();
  recordAndInsert(m, InsertEntry::LineEnd, p.Count);
  return std::nullopt;
}

namespace {

// With autoindent a new line starts with the cursor line's indentation.
std::string indentFor(Model& m) {
  return std::string(AutoIndentOf(m.Settings(), m.Line(m.CursorY()), std::numeric_limits<std::int64_t>::max()));
}

}  // namespace

MaybeError OpenLineBelow(Model& m, const Params& p) {
  const std::int64_t y = m.CursorY();
  std::string indent = indentFor(m);
  const std::int64_t col = Len(indent);
  if (y < m.LineCount()) {
    m.InsertLine(SatAdd(y, 1), std::move(indent));
  } else {
    m.InsertLine(m.LineCount(), std::move(indent));
  }
  m.SetCursorY(SatAdd(m.CursorY(), 1));
  m.SetCursorX(col);
  recordAndInsert(m, InsertEntry::OpenBelow, p.Count);
  return std::nullopt;
}

MaybeError OpenLineAbove(Model& m, const Params& p) {
  // The cursor keeps its line index, which now names the new empty line.
  std::string indent = indentFor(m);
  const std::int64_t col = Len(indent);
  m.InsertLine(m.CursorY(), std::move(indent));
  m.SetCursorX(col);
  recordAndInsert(m, InsertEntry::OpenAbove, p.Count);
  return std::nullopt;
}

MaybeError EnterCommandMode(Model& m, const Params&) {
  // Whatever the command bar showed before is dropped with the old text.
  m.SetMode(CommandMode);
  m.SetCommand("");
  m.SetCommandOutput("");
  m.SetCommandError(std::nullopt);
  m.SetCommandCursor(0);
  return std::nullopt;
}

MaybeError EnterVisualMode(Model& m, const Params&) {
  anchorAtCursor(m);
  m.SetMode(VisualMode);
  return std::nullopt;
}

MaybeError EnterVisualLineMode(Model& m, const Params&) {
  anchorAtCursor(m);
  m.SetMode(VisualLineMode);
  return std::nullopt;
}

MaybeError EnterVisualBlockMode(Model& m, const Params&) {
  anchorAtCursor(m);
  m.SetMode(VisualBlockMode);
  return std::nullopt;
}

}  // namespace vell::action
