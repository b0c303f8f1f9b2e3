#include <gtest/gtest.h>

#include <limits>
#include <memory>

#include "history/history.h"
#include "support.h"

using namespace history_test;
using vell::history::kHistoryBudgetBytes;

TEST(HistoryBudget, DefaultsToTheNamedValue) {
  H h;
  EXPECT_EQ(h.BudgetBytes(), kHistoryBudgetBytes);
  EXPECT_EQ(kHistoryBudgetBytes, std::int64_t{512} * 1024 * 1024);
}

TEST(HistoryBudget, OldestStepOnTheWayIsDroppedAndUndoSaysSo) {
  H h;
  h.SetBudgetBytes(10);
  auto first = std::make_shared<const Step>(Step{1});
  std::weak_ptr<const Step> firstAlive = first;
  EXPECT_EQ(h.Record(std::move(first), At(1), {}, 4).Dropped, 0);
  RecordAt(h, 2, 4);
  auto r = h.Record(std::make_shared<const Step>(Step{3}), At(3), {}, 4);
  EXPECT_EQ(r.Seq, 3);
  EXPECT_EQ(r.Dropped, 1);
  EXPECT_TRUE(r.Undoable);
  EXPECT_EQ(h.CostBytes(), 8);
  EXPECT_EQ(h.Root(), 1);
  EXPECT_TRUE(firstAlive.expired()) << "a dropped step's content must be freed";

  RunRows(h, {
                 {Op::Undo, 5, {3, 2}, {}, 1, Status::Moved, "before #2"},
                 {Op::Undo, 1, {}, {}, 1, Status::OldestDropped},
                 {Op::Earlier, 1, {}, {}, 1, Status::OldestDropped},
                 {Op::EarlierTime, 60, {}, {}, 1, Status::OldestDropped},
                 {Op::GoTo, 0, {}, {}, 1, Status::Dropped},
                 {Op::GoTo, 3, {}, {2, 3}, 3, Status::Moved, "after #3"},
                 {Op::GoTo, 1, {3, 2}, {}, 1, Status::Moved, "before #2"},
             });
  EXPECT_EQ(h.Content(1), nullptr);
  EXPECT_EQ(h.Find(0), nullptr);
}

// A branch off the start that the current state does not need goes whole;
// the start stays, so undoing back to it is the plain oldest change.
TEST(HistoryBudget, BranchOffTheWayGoesWhole) {
  H h;
  h.SetBudgetBytes(100);
  RecordAt(h, 1, 10);
  RecordAt(h, 2, 10);
  h.Undo(2);
  RecordAt(h, 3, 10);
  auto r = h.Record(std::make_shared<const Step>(Step{4}), At(4), {}, 75);
  EXPECT_EQ(r.Dropped, 2);
  EXPECT_EQ(h.CostBytes(), 85);
  EXPECT_EQ(h.Root(), 0);
  RunRows(h, {
                 {Op::Undo, 5, {4, 3}, {}, 0, Status::Moved, "before #3"},
                 {Op::Undo, 1, {}, {}, 0, Status::AtOldest},
                 {Op::Later, 1, {}, {3}, 3, Status::Moved, "after #3"},  // past the dropped 1 and 2
                 {Op::Earlier, 1, {3}, {}, 0, Status::Moved, "before #3"},
                 {Op::GoTo, 2, {}, {}, 0, Status::Dropped},
                 {Op::Redo, 9, {}, {3, 4}, 4, Status::Moved, "after #4"},
             });
}

// When the oldest step is on the way, the start goes, and with it every
// other branch from the start (nothing could reach them any more).
TEST(HistoryBudget, RerootingDropsTheOldRootsOtherBranches) {
  H h;
  h.SetBudgetBytes(100);
  for (int i = 1; i <= 3; ++i) {
    RecordAt(h, i, 10);
    h.Undo(1);
  }
  h.GoToSeq(1);
  auto r = h.Record(std::make_shared<const Step>(Step{4}), At(4), {}, 75);
  EXPECT_EQ(r.Dropped, 3);  // 1 (now the root), 2 and 3
  EXPECT_EQ(h.CostBytes(), 75);
  EXPECT_EQ(h.Root(), 1);
  RunRows(h, {
                 {Op::Later, 1, {}, {}, 4, Status::AtNewest},
                 {Op::Earlier, 9, {4}, {}, 1, Status::Moved, "before #4"},
                 {Op::Earlier, 1, {}, {}, 1, Status::OldestDropped},
                 {Op::GoTo, 2, {}, {}, 1, Status::Dropped},
                 {Op::GoTo, 3, {}, {}, 1, Status::Dropped},
                 {Op::GoTo, 5, {}, {}, 1, Status::NotFound},
                 {Op::Redo, 1, {}, {4}, 4, Status::Moved, "after #4"},
             });
}

TEST(HistoryBudget, RedoFromTheRootFindsANewBranchWhenItsOwnIsDropped) {
  H h;
  RecordAt(h, 1, 50);  // made first, so dropped first
  h.Undo(1);
  RecordAt(h, 2, 10);
  h.Undo(1);
  RecordAt(h, 3, 10);
  h.GoToSeq(1);
  h.Undo(1);  // redo from the start would now follow 1
  EXPECT_EQ(h.SetBudgetBytes(30), 1);
  EXPECT_EQ(h.CostBytes(), 20);
  RunRows(h, {{Op::Redo, 1, {}, {3}, 3, Status::Moved, "after #3"}});
}

// A step alone over the budget (a substitution over a whole large file)
// is kept: the older steps go, it can still be undone, and it goes when
// the next step is made.
TEST(HistoryBudget, AStepAloneOverTheBudgetIsKeptUntilTheNext) {
  H h;
  h.SetBudgetBytes(10);
  RecordAt(h, 1, 4);
  auto r = h.Record(std::make_shared<const Step>(Step{2}), At(2), {}, 11);
  EXPECT_EQ(r.Dropped, 1);
  EXPECT_TRUE(r.Undoable);
  EXPECT_EQ(h.CostBytes(), 11);
  EXPECT_EQ(h.Root(), 1);
  EXPECT_EQ(h.Current(), 2);
  RunRows(h, {{Op::Undo, 1, {2}, {}, 1, Status::Moved, "before #2"},
              {Op::Undo, 1, {}, {}, 1, Status::OldestDropped},
              {Op::Redo, 1, {}, {2}, 2, Status::Moved, "after #2"}});
  // The next step is within the budget only without it.
  RecordAt(h, 3, 4);
  EXPECT_EQ(h.CostBytes(), 4);
  RunRows(h, {{Op::Undo, 1, {3}, {}, 2, Status::Moved, "before #3"},
              {Op::Undo, 1, {}, {}, 2, Status::OldestDropped}});
  // Two steps each over it: only the newer stays.
  h.Redo(1);
  RecordAt(h, 4, 50);
  RecordAt(h, 5, 60);
  EXPECT_EQ(h.CostBytes(), 60);
  EXPECT_EQ(h.Root(), 4);
}

TEST(HistoryBudget, LoweringItDropsAtOnceAndTheWrittenStateWithIt) {
  H h;
  for (int i = 1; i <= 5; ++i) RecordAt(h, i, 10);
  h.GoToSeq(2);
  h.MarkSaved();
  h.GoToSeq(5);
  EXPECT_EQ(h.SetBudgetBytes(25), 3);  // 1, 2, 3 go; 4 and 5 (20 bytes) stay
  EXPECT_EQ(h.Root(), 3);
  h.Undo(9);
  EXPECT_EQ(h.Current(), 3);
  EXPECT_FALSE(h.AtSaved());
  for (int i = 0; i < 2; ++i) {
    h.Redo(1);
    EXPECT_FALSE(h.AtSaved());
  }
  // Even none at all keeps the step into the current state.
  EXPECT_EQ(h.SetBudgetBytes(0), 1);
  EXPECT_EQ(h.CostBytes(), 10);
  EXPECT_EQ(h.Root(), 4);
  EXPECT_EQ(h.Undo(1).Outcome, Status::Moved);
  EXPECT_EQ(h.Undo(1).Outcome, Status::OldestDropped);
  h.Redo(1);
  // Negative or absurd budgets are clamped, never overflow the sum.
  h.SetBudgetBytes(-1);
  EXPECT_EQ(h.BudgetBytes(), 0);
  h.SetBudgetBytes(std::numeric_limits<std::int64_t>::max());
  RecordAt(h, 6, std::numeric_limits<std::int64_t>::max());
  RecordAt(h, 7, std::numeric_limits<std::int64_t>::max());
  EXPECT_GE(h.CostBytes(), 0);
  EXPECT_LE(h.CostBytes(), h.BudgetBytes());
}

// Dropping a branch as deep as a long session of changes must not recurse
// or take long, and recording stays cheap however many steps there are.
TEST(HistoryBudget, DeepBranchDropsWithoutRecursion) {
  constexpr int kDepth = 200000;
  H h;
  for (int i = 1; i <= kDepth; ++i) RecordAt(h, i, 1);
  h.Undo(kDepth);
  auto r = h.Record(std::make_shared<const Step>(Step{kDepth + 1}), At(kDepth + 1), {}, 1);
  EXPECT_EQ(r.Dropped, 0);
  EXPECT_EQ(h.SetBudgetBytes(1), kDepth);
  EXPECT_EQ(h.Root(), 0);
  EXPECT_EQ(h.CostBytes(), 1);
  RunRows(h, {{Op::Earlier, 1, {kDepth + 1}, {}, 0, Status::Moved, "before #200001"}});
}
