// The undo history of one buffer's text: the tree of states (tree.h)
// holding what each command did to the lines (text_step.h), recorded from
// the buffer's change log and applied back through the model's one edit
// point.
//
// The editor calls Begin before each event and Close after every event
// that ends a command (any event after which the editor is not in insert
// mode), so everything one command changed, an insert session from its
// entry to esc included, is one step: the buffer keeps merging its change
// log while a step is open, and Close takes the one merged entry.
//
//   h.Begin(buffer, cursor);          // each event, first
//   ... the event changes the text through Model::Replace ...
//   if (!inInsertMode) h.Close(buffer);
//   auto r = h.Go({HistoryMove::Kind::Undo, 1}, model, buffer);  // for u
//
// Memory: each step is charged, once when it is made, the bytes only it
// may keep alive, by the growth budget's measure (each line's bytes plus
// kLineCostBytes): the lines it replaced unless a register shares them
// then (the lines of dd are the register's), plus the lines it made (it
// holds those after an undo). A register letting go of shared lines later
// is not counted again: the figure is an estimate made in constant time
// per line of the smaller side of the change.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>
#include <string>

#include "core/buffer.h"
#include "core/change_log.h"
#include "core/history_move.h"
#include "core/model.h"
#include "core/position.h"
#include "history/history.h"
#include "history/text_step.h"

namespace vell::history {

class TextHistory {
 public:
  using ClockFn = std::function<TimePoint()>;

  // The history of text from the state it is in now. clock tells when
  // each step is made (for :earlier and :later by time); empty means the
  // system clock.
  explicit TextHistory(const core::Buffer& text, ClockFn clock = {});

  // Folds the changes made since the last call into the step being made
  // (the history is a reader of the buffer's change list).
  void CatchUp() { log_.CatchUp(); }

  // Before an event: while no step is open, notes where the next one
  // would begin (the cursor, and the text's size to charge the step).
  void Begin(const core::Buffer& text, core::Position cursor);
  // After an event that ends a command: the buffer's change log becomes
  // one step, unless the text is as it was (a command that changed
  // nothing makes no step). Whether a step was made.
  bool Close(core::Buffer& text);

  struct Result {
    bool Moved = false;
    // The command bar's text: what the move did, or why it did not happen.
    std::string Message;
    // Where the cursor goes: the first line of the last step crossed, at
    // the column the cursor had before that step, clamped to the line.
    core::Position Cursor;
  };
  // Closes any open step, then moves: reverts and re-applies whole steps
  // through m.Replace (m edits text), and lets go of the change log those
  // edits made, so a move never records itself.
  Result Go(core::HistoryMove move, core::Model& m, core::Buffer& text);

  // The state last written (see Tree::MarkSaved).
  void MarkSaved() { tree_.MarkSaved(); }
  void ForgetSaved() { tree_.ForgetSaved(); }
  bool AtSaved() const { return tree_.AtSaved(); }

  // The budget of bytes only the history keeps alive (kHistoryBudgetBytes
  // unless changed); lowering it drops the oldest steps at once.
  std::int64_t SetBudgetBytes(std::int64_t bytes) { return tree_.SetBudgetBytes(bytes); }
  // Whether the text changed since the last step closed.
  bool StepOpen(const core::Buffer& text) const { return text.ChangeCount() != closedAt_; }
  // The text at the kept state seq, worked out on a copy of text's lines
  // (text at the current state, no step open) from the steps between,
  // leaving the history and the text as they are: for the invariant
  // checks. None when the steps cannot give it.
  std::optional<std::vector<std::string>> TextAt(std::int64_t seq, const core::Buffer& text) const;

  // The tree, for reading (tests, listings).
  const Tree& States() const { return tree_; }

 private:
  ClockFn clock_;
  core::ChangeLog log_;
  History<TextStep> tree_;
  // The buffer's change count when the last step closed: a different
  // count means a step is open.
  std::uint64_t closedAt_ = 0;
  core::Position startCursor_;
  std::int64_t startBytes_ = 0;

  TimePoint now() const;
  std::int64_t costOf(const core::Change& c, const core::Buffer& text) const;
};

// What the command bar says after a move that happened: the change in the
// number of lines ("1 more line", "3 more lines", "1 line less", "3 fewer
// lines"), or, when the count of lines is the same, the number of steps
// crossed ("1 change", "3 changes"); then where the text now stands
// ("; before #7" or "; after #4").
std::string MoveMessage(std::int64_t lineDelta, std::int64_t steps, const Move& move);

}  // namespace vell::history
