// The undo history the editor keeps per buffer: the tree of states
// (history/tree.h, with all its navigation) holding the editor's own
// record of each step.
//
// Payload is whatever the editor needs to revert and re-apply one step
// (typically the buffer's change records of one command). The history
// only keeps it alive and hands it back; costBytes is what the caller
// says the step alone keeps alive, counted against the budget.
//
//   History<Changes> h;
//   h.Record(std::make_shared<const Changes>(...), Clock::now(), cursor, bytes);
//   Move m = h.Undo(count);
//   for (auto s : m.Revert) revert(*h.Content(s));
//   for (auto s : m.Apply) apply(*h.Content(s));
//   if (!m.Ok()) say(StatusMessage(m.Outcome));
#pragma once

#include <memory>
#include <utility>

#include "history/tree.h"

namespace vell::history {

template <class Payload>
class History : public Tree {
 public:
  using Tree::Tree;

  // A new step from the current state; after an undo it starts a new
  // branch and the old one is kept.
  RecordResult Record(std::shared_ptr<const Payload> content, TimePoint time,
                      core::Position cursorBefore, std::int64_t costBytes) {
    return RecordErased(std::move(content), time, cursorBefore, costBytes);
  }

  // The content of a kept step (any seq in a Move's lists); null for the
  // root, a dropped step or an unknown seq.
  std::shared_ptr<const Payload> Content(std::int64_t seq) const {
    return std::static_pointer_cast<const Payload>(ContentErased(seq));
  }
};

}  // namespace vell::history
