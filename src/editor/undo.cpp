// The model's side of undo: the active buffer's history, edit scopes
// (where what a command changed becomes a step) and the moves the keys
// and colon commands ask for.
#include <algorithm>
#include <memory>
#include <utility>

#include "command/registry.h"
#include "core/span_text.h"
#include "editor/edit_scope.h"
#include "editor/model.h"

namespace vell::editor {

Position Model::stepStart() {
  if (!core::IsVisualMode(mode_)) return ActiveWindow().Cursor;
  const core::Span sel = core::VisualSpan(*this);
  if (sel.Kind == core::SpanKind::Block) return {sel.From.Line, std::min(sel.From.Col, sel.To.Col)};
  return sel.From;
}

history::TextHistory& Model::History() { return *active().History; }

void Model::SetHistoryClock(history::TextHistory::ClockFn clock) { active().StartHistory(std::move(clock)); }

void Model::OpenScope() {
  if (scopeDepth_++ == 0) active().BeginStep(stepStart());
}

void Model::CloseScope() {
  if (--scopeDepth_ > 0) return;
  scopeDepth_ = 0;
  // An insert stays open until esc, its counted repeat included: the
  // buffer's history keeps merging its changes in the meantime.
  if (mode_ == core::InsertMode) return;
  // A confirmed substitution's answers make one step with it.
  if (search_.Confirm) return;
  for (std::size_t i = 0; i < buffers_.Size(); ++i) (void)buffers_.At(i).CloseStep();
}

void Model::leavingBuffer() { (void)active().CloseStep(); }

void Model::enteredBuffer() {
  if (scopeDepth_ > 0) active().BeginStep(stepStart());
}

MaybeError Model::MoveInHistory(core::HistoryMove move) {
  buffers::Entry& e = active();
  history::TextHistory::Result r = e.History->Go(move, *this, *e.Buffer);
  if (!r.Moved) return core::Error{std::move(r.Message)};
  ActiveWindow().Cursor = r.Cursor;
  // A buffer with a file is modified unless this is the text last written.
  e.UpdateModified();
  bar_.Error = std::nullopt;
  bar_.Output = std::move(r.Message);
  return std::nullopt;
}

void Model::MarkSaved() { markSaved(active()); }

void Model::markSaved(buffers::Entry& e) {
  // What this scope changed before the write is part of the text written.
  if (mode_ != core::InsertMode) {
    (void)e.CloseStep();
    if (scopeDepth_ > 0 && &e == &active()) e.BeginStep(stepStart());
  }
  e.History->MarkSaved();
  e.UpdateModified();
}

bool Model::AtSavedState() { return active().History->AtSaved(); }

// ---- scopes ------------------------------------------------------------------

EditScope::EditScope(Model& m) : m_(m) { m_.OpenScope(); }
EditScope::~EditScope() { m_.CloseScope(); }

core::MaybeError RunCommandLine(Model& m, const std::string& cmd) {
  EditScope scope(m);
  return command::DefaultRegistry().Execute(m, cmd);
}

}  // namespace vell::editor
