// A merged log of a buffer's changes: a reader of its change list that
// folds each change touching the lines of the last entry (or lines next
// to them) into that entry, so the entry holds the text before the first
// of them. Typing or a repeat that edits one line a thousand times holds
// one old line, not a thousand; a change elsewhere starts a new entry, so
// edits far apart never copy the lines between them. Undoing the entries
// last first restores the text. The undo history keeps one for the step
// it is making.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/buffer.h"

namespace vell::core {

class ChangeLog {
 public:
  // Logs the changes made from now on.
  explicit ChangeLog(const Buffer& b) : reader_(b) {}

  // Folds in the changes made since the last call.
  void CatchUp();
  // The entries logged, in the order made (none if nothing changed); the
  // log is empty afterwards. Catches up first.
  std::vector<Change> Take();
  // Forgets what is logged and what was made since (the text's own moves
  // through its history, which are no new change).
  void Drop();
  // Whether anything is logged.
  bool Empty() const { return pending_.empty(); }
  const Buffer* Source() const { return reader_.Source(); }

 private:
  ChangeReader reader_;
  struct Pending {
    std::int64_t First = 0;
    // Old lines before Removed, the last first: a run of edits moving
    // upwards (lines deleted from the bottom up, joins) adds each in
    // constant time.
    std::vector<std::string> Front;
    // The old lines of the first change, shared and never changed.
    SharedLines Removed;
    // Old lines after Removed, in order.
    std::vector<std::string> Back;
    std::int64_t Inserted = 0;
    // A Rewrite's entry, which stands alone.
    std::shared_ptr<LineEdits> Rewritten;
  };
  std::vector<Pending> pending_;

  void fold(const ChangeRecord& r);
};

}  // namespace vell::core
