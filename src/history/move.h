// The answer to a move through the history: which steps the editor must
// revert and then re-apply to reach the new state, and what to tell the
// user about it.
#pragma once

#include <cstdint>
#include <vector>

namespace vell::history {

enum class Status {
  Moved,          // Revert then Apply reach the new state (both may be empty)
  AtOldest,       // nothing left to undo: the state is the start of the text
  OldestDropped,  // nothing left to undo because older steps were dropped
  AtNewest,       // nothing left to redo, or no later state
  NotFound,       // no change was ever made with that number
  Dropped,        // that change was made but dropped to stay within the budget
};

struct Move {
  Status Outcome = Status::Moved;
  // Steps to revert, in this order (each the newest still applied).
  std::vector<std::int64_t> Revert;
  // Then steps to re-apply, in this order (each a child of the state reached).
  std::vector<std::int64_t> Apply;
  // For the message: the state reached is "after #Seq" or, with Before set,
  // "before #Seq". After is the last step applied; else before the last
  // step reverted; for an empty move, after the current state's own number.
  std::int64_t Seq = 0;
  bool Before = false;

  bool Ok() const { return Outcome == Status::Moved; }
};

// What the command bar says when a move did not happen; empty for Moved.
const char* StatusMessage(Status s);

}  // namespace vell::history
