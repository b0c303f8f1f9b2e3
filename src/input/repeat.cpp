// The repeat (.): the handler keeps the keys of the command being typed,
// keeps those of the last one that changed the text (with the keys of the
// insert it began, up to esc) and plays them again through itself, inside
// the one event of the ., so the repeat is one step.
#include <algorithm>
#include <string>

#include "core/budget.h"
#include "core/span_text.h"
#include "input/handler.h"

namespace vell::input {

using core::Model;
using core::Position;

void Handler::noteCommandKeys(const KeySeq& keys) {
  if (idle()) commandKeys_.clear();
  for (std::size_t i = 0; i < keys.Size; ++i) commandKeys_.emplace_back(keys.Keys[i]);
}

void Handler::noteInsertInput(Model& m, const InsertInput& in) {
  if (!extendingChange_ || replaying_ > 0) return;
  if (m.Mode() != core::InsertMode) {
    extendingChange_ = false;
    return;
  }
  const auto* k = std::get_if<tui::Key>(&in);
  if (k != nullptr) {
    RecordInsertInput(lastChange_.Keys, *k, typesPlainText(m, *k));
  } else {
    lastChange_.Keys.push_back(in);
  }
  if (k != nullptr && k->Is(tui::NamedKey::Esc)) extendingChange_ = false;
}

Handler::Before Handler::beforeCommand(Model& m) const {
  Before b;
  b.State = state_;
  b.Mode = m.Mode();
  b.Changes = m.TextChanges();
  b.Errors = errors_;
  b.Cursor = Position{m.CursorY(), m.CursorX()};
  b.Anchor = Position{m.AnchorY(), m.AnchorX()};
  b.Count = count1_ != 0 || count2_ != 0 ? effectiveCount() : 0;
  return b;
}

void Handler::afterCommand(Model& m, const Row& row, const Before& before) {
  // An operator waiting for its motion has not run yet.
  if (state_ == StateOperatorPending) return;
  const bool initial = before.State == StateReady || before.State == StateCount;
  const bool ok = errors_ == before.Errors;
  const Position now{m.CursorY(), m.CursorX()};
  // A counted motion that stays where it was could not move (j on the
  // last line, f with no such character): a macro stops there.
  if (ok && initial && row.Kind == RowKind::Motion && row.Counted && !row.CountIsPlace && now == before.Cursor) {
    failed_ = true;
  }
  // Where a jump started, for '' and two backticks.
  if (ok && initial && row.Jump) m.SetMark(U'\'', before.Cursor);

  if (replaying_ > 0 || row.NotAChange) return;
  const bool changed = m.TextChanges() != before.Changes;
  const bool inserting = m.Mode() == core::InsertMode && before.Mode != core::InsertMode;
  if (!changed && !inserting) return;
  Change c;
  c.Keys = commandKeys_;
  c.Count = before.Count;
  if (core::IsVisualMode(before.Mode)) {
    c.Visual = before.Mode;
    const Position a = before.Anchor;
    const Position b = before.Cursor;
    const Position from = core::Before(b, a) ? b : a;
    const Position to = core::Before(b, a) ? a : b;
    c.Lines = to.Line - from.Line;
    if (before.Mode == core::VisualBlockMode) {
      c.Cols = std::max(a.Col, b.Col) - std::min(a.Col, b.Col);
      c.BlockToLineEnds = m.BlockToLineEnds();
    } else {
      c.Cols = c.Lines == 0 ? to.Col - from.Col : to.Col;
    }
  }
  lastChange_ = std::move(c);
  extendingChange_ = inserting;
}

void Handler::noteSearchOperator(Model& m, const std::string& pattern, std::int64_t count,
                                 std::uint64_t changesBefore) {
  if (replaying_ > 0) return;
  const bool changed = m.TextChanges() != changesBefore;
  const bool inserting = m.Mode() == core::InsertMode;
  if (!changed && !inserting) return;
  Change c;
  c.Keys = commandKeys_;
  // The pattern goes in whole, as a paste onto the prompt.
  if (!pattern.empty()) c.Keys.emplace_back(tui::PasteEvent{pattern});
  c.Keys.emplace_back(tui::Key(tui::NamedKey::Enter));
  c.Count = count > 1 ? count : 0;
  lastChange_ = std::move(c);
  extendingChange_ = inserting;
}

void Handler::repeatLastChange(Model& m, std::int64_t count) {
  if (lastChange_.Keys.empty()) return;  // nothing changed yet
  ++replaying_;
  const Change& c = lastChange_;  // nothing records while replaying
  if (c.Visual != core::NormalMode) {
    // A region of the same size from the cursor.
    const Position at{m.CursorY(), m.CursorX()};
    m.SetAnchorY(at.Line);
    m.SetAnchorX(at.Col);
    std::int64_t y = core::SatAdd(at.Line, c.Lines);
    y = std::min(y, std::max<std::int64_t>(0, m.LineCount() - 1));
    std::int64_t x = at.Col;
    if (c.Visual == core::VisualBlockMode || c.Lines == 0) {
      x = core::SatAdd(at.Col, c.Cols);
    } else if (c.Visual == core::VisualMode) {
      x = c.Cols;
    }
    m.SetMode(c.Visual);
    m.SetCursorY(y);
    m.SetCursorX(x);
    m.ClampCursorX();
    // A block made after $ reaches every line's end again.
    m.SetBlockToLineEnds(c.Visual == core::VisualBlockMode && c.BlockToLineEnds);
  }
  // The count, typed before the keys (in a visual mode, before the
  // operator: V3> shifts three times).
  if (const std::int64_t n = count != 0 ? count : c.Count; n > 0) {
    for (char d : std::to_string(n)) handleSequence(m, [&] {
        KeySeq s;
        s.Push(tui::Key(static_cast<char32_t>(d)));
        return s;
      }());
  }
  // A key that fails (an object or a motion that finds nothing now) ends
  // the repeat there: the keys after it were typed for what it did.
  const std::uint64_t errors = errors_;
  for (std::size_t i = 0; i < c.Keys.size() && !m.QuitRequested() && errors_ == errors; ++i) {
    if (const auto* k = std::get_if<tui::Key>(&c.Keys[i])) {
      Handle(m, *k);
    } else {
      HandlePaste(m, std::get<tui::PasteEvent>(c.Keys[i]).Text);
    }
  }
  if (errors_ != errors) Reset();
  // A change recorded before its insert ended leaves no insert open.
  if (m.Mode() == core::InsertMode) m.ExitInsertMode();
  --replaying_;
  // The count given to . is the change's count from now on.
  if (count != 0) lastChange_.Count = count;
}

}  // namespace vell::input
