#include "buffers/entry.h"

#include <utility>

namespace vell::buffers {

Entry::Entry() = default;
Entry::Entry(Entry&&) noexcept = default;
Entry& Entry::operator=(Entry&&) noexcept = default;
Entry::~Entry() {
  // The readers go before the buffer they read.
  Colours.reset();
  Journal.reset();
  History.reset();
  marksSeen_.reset();
}

void Entry::Start() {
  if (Buffer == nullptr) return;
  if (marksSeen_ == nullptr) marksSeen_ = std::make_unique<core::ChangeReader>(*Buffer);
  if (History == nullptr) History = std::make_unique<history::TextHistory>(*Buffer);
}

void Entry::StartHistory(history::TextHistory::ClockFn clock) {
  History = std::make_unique<history::TextHistory>(*Buffer, std::move(clock));
}

core::SharedLines Entry::Replace(std::int64_t first, std::int64_t n, core::NewLines lines) {
  // A buffer with a file now differs from it (the unnamed buffer of a run
  // without files never counts as modified: its text is only dumped).
  if (!Buffer->Filename.empty()) Buffer->Modified = true;
  core::SharedLines gone = Buffer->Replace(first, n, std::move(lines));
  CatchUp();
  return gone;
}

void Entry::Rewrite(const std::shared_ptr<core::LineEdits>& edits) {
  const std::uint64_t before = Buffer->Version();
  Buffer->Rewrite(edits);
  if (Buffer->Version() == before) return;
  if (!Buffer->Filename.empty()) Buffer->Modified = true;
  CatchUp();
}

void Entry::CatchUp() {
  // The journal reads the lines a change put in from the text: it is
  // never more than this one change behind.
  if (Journal != nullptr) Journal->CatchUp();
  if (History != nullptr) History->CatchUp();
  // The colours read the lines a change put in too.
  if (Colours != nullptr) Colours->CatchUp();
  if (marksSeen_ != nullptr) {
    marksSeen_->CatchUp([this](const core::ChangeRecord& r) {
      const core::ChangeRecord::Lines s = r.Span();
      Marks.Follow(s.First, s.Removed, s.Inserted);
    });
  }
}

void Entry::BeginStep(core::Position cursor) {
  if (History != nullptr) History->Begin(*Buffer, cursor);
}

bool Entry::CloseStep() {
  if (History == nullptr) return false;
  CatchUp();
  const bool made = History->Close(*Buffer);
  UpdateModified();
  return made;
}

void Entry::UpdateModified() {
  if (History != nullptr && !Buffer->Filename.empty()) Buffer->Modified = !History->AtSaved();
}

}  // namespace vell::buffers
