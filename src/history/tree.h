// The undo history as a tree of text states.
//
// State 0 is the text as it started; state N is the text right after step
// N, steps being numbered 1, 2, 3... in the order they were made. Every
// step goes from its parent state to its own; a step made after an undo
// starts a new branch and the old branch stays. The tree never touches the
// text: each move answers which steps the editor reverts and re-applies,
// in order, to get from the current state to the one asked for.
//
// This class keeps each step's content type-erased; History<Payload>
// (history/history.h) is the typed face the editor uses.
//
// Memory: each step costs the bytes its caller says it keeps alive. Past
// the budget the oldest steps are dropped, oldest number first, but never
// the step into the current state: a step alone over the budget is kept
// (its cost over the budget) until the next one is made. The oldest
// kept step always leaves the oldest kept state (the root). If it lies on
// the way to the current state, the root moves onto it: the old root and
// its other branches become unreachable and go too. Otherwise it goes
// with the whole branch it starts, which nothing else needs. Either way
// the current state always stays reachable from the root, and undoing
// back to the root then says that older changes were dropped.
//
// Costs: recording is O(1) amortised (dropping frees each step once);
// every move is O(the steps it walks).
#pragma once

#include <chrono>
#include <cstdint>
#include <deque>
#include <memory>
#include <unordered_map>

#include "core/position.h"
#include "history/move.h"

namespace vell::history {

using Clock = std::chrono::system_clock;
using TimePoint = Clock::time_point;

// The default budget: bytes of text that only the history keeps alive.
constexpr std::int64_t kHistoryBudgetBytes = std::int64_t{512} << 20;

// "No such step/state".
constexpr std::int64_t kNoSeq = -1;

// What is known about a kept state or step.
struct StepInfo {
  std::int64_t Seq = 0;
  TimePoint Time{};             // when the step was made (the start: given to the tree)
  core::Position CursorBefore;  // where the cursor was before the step
  std::int64_t CostBytes = 0;   // 0 for the root, whose step can no longer be reverted
};

struct RecordResult {
  std::int64_t Seq = 0;      // the number given to the new step
  std::int64_t Dropped = 0;  // steps dropped to stay within the budget
  // False when the step cannot be undone (the new state is the root);
  // the budget never does that to the step just made.
  bool Undoable = true;
};

class Tree {
 public:
  explicit Tree(TimePoint start = {});

  // Navigation. A count below 1 counts as 1; counts past the ends stop there.
  Move Undo(std::int64_t count);  // back along the parent chain
  Move Redo(std::int64_t count);  // forward along the branch last visited
  // The state right after step seq (0: the start). NotFound for a number
  // never given, Dropped for a state no longer kept (the start included).
  Move GoToSeq(std::int64_t seq);
  // Through every kept state in the order made, across branches.
  Move Earlier(std::int64_t count);
  Move Later(std::int64_t count);
  // By time, from the time the current state was made: Earlier goes to the
  // newest state made at or before that time minus the given time, Later to
  // the newest state made at or before that time plus the given time. Both
  // move at least one state when there is one that way. Negative counts as 0.
  Move EarlierTime(std::chrono::seconds by);
  Move LaterTime(std::chrono::seconds by);

  std::int64_t Current() const { return current_; }
  std::int64_t Root() const { return root_; }  // the oldest kept state
  std::int64_t Newest() const { return liveTail_; }  // the newest kept state
  std::int64_t LastSeq() const { return lastSeq_; }  // the last number given
  // Whether seq is a kept state; info about it, or nullptr.
  const StepInfo* Find(std::int64_t seq) const;

  // The state last written to the file. The start counts as written until
  // told otherwise; a dropped written state is written no more.
  void MarkSaved() { saved_ = current_; }
  // No state is the file's (the text was recovered from elsewhere).
  void ForgetSaved() { saved_ = kNoSeq; }
  bool AtSaved() const { return saved_ == current_; }
  // The state last written, or kNoSeq when none is kept.
  std::int64_t Saved() const { return saved_ != kNoSeq && kept(saved_) ? saved_ : kNoSeq; }
  // The steps a move from the current state to the kept state target
  // would revert and apply, in order, without moving.
  Move PathTo(std::int64_t target) const;

  // Bytes kept by the steps, and the budget in force (clamped to [0, 2^61]).
  // Lowering the budget drops at once; the number of steps dropped returns.
  std::int64_t CostBytes() const { return cost_; }
  std::int64_t BudgetBytes() const { return budget_; }
  std::int64_t SetBudgetBytes(std::int64_t bytes);

 protected:
  RecordResult RecordErased(std::shared_ptr<const void> content, TimePoint time,
                            core::Position cursorBefore, std::int64_t costBytes);
  // The content of a kept step; null for the root or an unknown seq.
  std::shared_ptr<const void> ContentErased(std::int64_t seq) const;

 private:
  struct Node {
    StepInfo Info;
    std::shared_ptr<const void> Content;
    std::int64_t Parent = kNoSeq;
    std::int64_t FirstChild = kNoSeq;   // children newest first
    std::int64_t NextSibling = kNoSeq;  // the next older child of Parent
    std::int64_t PrevSibling = kNoSeq;
    std::int64_t LastChild = kNoSeq;  // the branch redo follows
    std::int64_t PrevLive = kNoSeq;   // kept states in number order
    std::int64_t NextLive = kNoSeq;
    bool OnPath = false;  // the root and every state up to the current one
  };

  Node& node(std::int64_t seq) { return nodes_.find(seq)->second; }
  const Node& node(std::int64_t seq) const { return nodes_.find(seq)->second; }
  bool kept(std::int64_t seq) const { return nodes_.count(seq) != 0; }

  Status oldestStatus() const;
  void enter(std::int64_t seq);  // apply a child of the current state
  void leave();                  // revert the current step
  Move moveTo(std::int64_t target);
  static void finish(Move& m, std::int64_t current);

  // Each returns the number of steps dropped.
  std::int64_t enforceBudget();
  std::int64_t rerootAt(std::int64_t seq);
  std::int64_t dropBranch(std::int64_t seq);
  void forget(std::int64_t seq);  // out of the live list and the map

  std::unordered_map<std::int64_t, Node> nodes_;
  std::deque<std::int64_t> path_;  // steps from the root to the current state
  std::int64_t root_ = 0;
  std::int64_t current_ = 0;
  std::int64_t saved_ = 0;
  std::int64_t lastSeq_ = 0;
  std::int64_t liveTail_ = 0;
  std::int64_t cost_ = 0;
  std::int64_t budget_ = kHistoryBudgetBytes;
};

}  // namespace vell::history
