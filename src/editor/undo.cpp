// The model's side of undo: each buffer's history, where an event's
// changes become a step (Update), and the moves the keys and colon
// commands ask for.
#include <algorithm>
#include <memory>
#include <utility>

#include "core/span_text.h"
#include "editor/model.h"

namespace vell::editor {

history::TextHistory& Model::historyOf(const core::Buffer& b) {
  auto& h = histories_[&b];
  if (!h) h = std::make_unique<history::TextHistory>(b);
  return *h;
}

Position Model::stepStart() {
  if (!core::IsVisualMode(mode_)) return ActiveWindow().Cursor;
  const core::Span sel = core::VisualSpan(*this);
  if (sel.Kind == core::SpanKind::Block) return {sel.From.Line, std::min(sel.From.Col, sel.To.Col)};
  return sel.From;
}

history::TextHistory& Model::History() { return historyOf(buf()); }

void Model::SetHistoryClock(history::TextHistory::ClockFn clock) {
  histories_[&buf()] = std::make_unique<history::TextHistory>(buf(), std::move(clock));
}

MaybeError Model::MoveInHistory(core::HistoryMove move) {
  history::TextHistory::Result r = historyOf(buf()).Go(move, *this, buf());
  if (!r.Moved) return core::Error{std::move(r.Message)};
  ActiveWindow().Cursor = r.Cursor;
  // A buffer with a file is modified unless this is the text last written.
  core::Buffer& b = buf();
  if (!b.Filename.empty()) b.Modified = !historyOf(b).AtSaved();
  commandError_ = std::nullopt;
  commandOutput_ = std::move(r.Message);
  return std::nullopt;
}

void Model::MarkSaved() { markSaved(buf()); }

void Model::markSaved(core::Buffer& b) {
  history::TextHistory& h = historyOf(b);
  // What this event changed before the write is part of the text written.
  if (mode_ != core::InsertMode) (void)h.Close(b);
  h.MarkSaved();
}
bool Model::AtSavedState() { return historyOf(buf()).AtSaved(); }

}  // namespace vell::editor
