/*
 * Drives a history through tables of moves and compares the steps to revert and apply, the state
 * reached and the wording of the result. Rows run in order on one history, so each starts where
 * the one before it ended, and inserting or moving a row changes what later rows must expect.
 * State 0 is the start; a recorded change takes the next number and becomes a child of the state
 * it was made from. The last tests ask the history directly about the saved state, stored details
 * and messages.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <limits>

#include "history/history.h"
#include "support.h"

using namespace history_test;

namespace {

// Used as a count, a state number and a number of seconds. Added to a positive number it
// overflows, yet the rows expect an ordinary stop at the end or NotFound.
constexpr std::int64_t kHuge = std::numeric_limits<std::int64_t>::max();

// 1 -> 2 -> 3, then back to 1 and a new branch 1 -> 4 -> 5: six states,
// made in number order at seconds 10, 20, ... 50.
const std::vector<Row> kBranchy = {
    {Op::Record, 10, {}, {}, 1},
    {Op::Record, 20, {}, {}, 2},
    {Op::Record, 30, {}, {}, 3},
    {Op::Undo, 2, {3, 2}, {}, 1, Status::Moved, "before #2"},
    {Op::Record, 40, {}, {}, 4},
    {Op::Record, 50, {}, {}, 5},
};

// Both tables share one history, so the rows begin where the setup ended: after kBranchy that is
// state 5, with 2 and 4 both children of 1.
void runAfter(const std::vector<Row>& setup, const std::vector<Row>& rows) {
  H h;
  {
    SCOPED_TRACE("setup");
    RunRows(h, setup);
  }
  RunRows(h, rows);
}

}  // namespace

// Revert lists the newest step first and Apply the oldest first, the order in which the text has
// to be changed. From 2, a count of 5 finds only {2, 1} and stops at 0. That is still Moved:
// AtOldest and AtNewest are for a move that could take no step.
TEST(HistoryNavigation, UndoAndRedoAlongOneLine) {
  runAfter({}, {
                   {Op::Undo, 1, {}, {}, 0, Status::AtOldest},
                   {Op::Redo, 1, {}, {}, 0, Status::AtNewest},
                   {Op::Record, 1, {}, {}, 1},
                   {Op::Record, 2, {}, {}, 2},
                   {Op::Record, 3, {}, {}, 3},
                   {Op::Redo, 1, {}, {}, 3, Status::AtNewest},
                   {Op::Undo, 0, {3}, {}, 2, Status::Moved, "before #3"},  // a count below 1 is 1
                   {Op::Undo, 5, {2, 1}, {}, 0, Status::Moved, "before #1"},  // stops at the start
                   {Op::Undo, 1, {}, {}, 0, Status::AtOldest},
                   {Op::Redo, 2, {}, {1, 2}, 2, Status::Moved, "after #2"},
                   {Op::Redo, kHuge, {}, {3}, 3, Status::Moved, "after #3"},
                   {Op::Redo, kHuge, {}, {}, 3, Status::AtNewest},
                   {Op::Undo, -7, {3}, {}, 2, Status::Moved, "before #3"},
                   {Op::Undo, kHuge, {2, 1}, {}, 0, Status::Moved, "before #1"},
               });
}

// Earlier and Later follow the numbers, not the tree. From 4 to 3 the paths meet at 1, so 4 is
// reverted and {2, 3} applied. A larger count gives the direct route only: 5 to 0 is {5, 4, 1},
// without 2 and 3. The mark is "after" the state reached if anything was applied, otherwise
// "before" the last step reverted.
TEST(HistoryNavigation, StepsInTheOrderMadeAcrossBranches) {
  runAfter(kBranchy, {
                         {Op::Earlier, 1, {5}, {}, 4, Status::Moved, "before #5"},
                         {Op::Earlier, 1, {4}, {2, 3}, 3, Status::Moved, "after #3"},
                         {Op::Earlier, 1, {3}, {}, 2, Status::Moved, "before #3"},
                         {Op::Earlier, 1, {2}, {}, 1, Status::Moved, "before #2"},
                         {Op::Earlier, 1, {1}, {}, 0, Status::Moved, "before #1"},
                         {Op::Earlier, 1, {}, {}, 0, Status::AtOldest},
                         {Op::Later, 1, {}, {1}, 1, Status::Moved, "after #1"},
                         {Op::Later, 1, {}, {2}, 2, Status::Moved, "after #2"},
                         {Op::Later, 1, {}, {3}, 3, Status::Moved, "after #3"},
                         {Op::Later, 1, {3, 2}, {4}, 4, Status::Moved, "after #4"},
                         {Op::Later, 1, {}, {5}, 5, Status::Moved, "after #5"},
                         {Op::Later, 1, {}, {}, 5, Status::AtNewest},
                         // Counts past either end stop there.
                         {Op::Earlier, kHuge, {5, 4, 1}, {}, 0, Status::Moved, "before #1"},
                         {Op::Later, 3, {}, {1, 2, 3}, 3, Status::Moved, "after #3"},
                         {Op::Later, kHuge, {3, 2}, {4, 5}, 5, Status::Moved, "after #5"},
                         {Op::Earlier, 2, {5, 4}, {2, 3}, 3, Status::Moved, "after #3"},
                     });
}

// State 1 has two children, and redo takes the one on the path last visited. Going to 3 makes that
// 2; going to 5 makes it 4, and the choice survives an undo to 0. Recording 6 from 1 counts as a
// visit too.
TEST(HistoryNavigation, RedoFollowsTheBranchLastVisited) {
  runAfter(kBranchy, {
                         {Op::GoTo, 3, {5, 4}, {2, 3}, 3, Status::Moved, "after #3"},
                         {Op::Undo, 2, {3, 2}, {}, 1, Status::Moved, "before #2"},
                         {Op::Redo, 5, {}, {2, 3}, 3, Status::Moved, "after #3"},  // not the newer 4
                         {Op::Redo, 1, {}, {}, 3, Status::AtNewest},  // 3 has no child, 5 is elsewhere
                         {Op::GoTo, 5, {3, 2}, {4, 5}, 5, Status::Moved, "after #5"},
                         {Op::Undo, 9, {5, 4, 1}, {}, 0, Status::Moved, "before #1"},
                         {Op::Redo, 1, {}, {1}, 1, Status::Moved, "after #1"},
                         {Op::Redo, 9, {}, {4, 5}, 5, Status::Moved, "after #5"},
                         // After a new change, redo goes to that change.
                         {Op::Undo, 2, {5, 4}, {}, 1, Status::Moved, "before #4"},
                         {Op::Record, 60, {}, {}, 6},
                         {Op::Undo, 1, {6}, {}, 1, Status::Moved, "before #6"},
                         {Op::Redo, 1, {}, {6}, 6, Status::Moved, "after #6"},
                     });
}

// Going to the current state is Moved with both lists empty, not an error. Numbers outside 0 to 5
// give NotFound and leave the history at 1, so the last row needs only {4, 5} to reach 5.
TEST(HistoryNavigation, GoToAnyNumberAcrossBranches) {
  runAfter(kBranchy, {
                         {Op::GoTo, 0, {5, 4, 1}, {}, 0, Status::Moved, "before #1"},
                         {Op::GoTo, 3, {}, {1, 2, 3}, 3, Status::Moved, "after #3"},
                         {Op::GoTo, 3, {}, {}, 3, Status::Moved, "after #3"},
                         {Op::GoTo, 4, {3, 2}, {4}, 4, Status::Moved, "after #4"},
                         {Op::GoTo, 2, {4}, {2}, 2, Status::Moved, "after #2"},
                         {Op::GoTo, 1, {2}, {}, 1, Status::Moved, "before #2"},
                         {Op::GoTo, 6, {}, {}, 1, Status::NotFound},
                         {Op::GoTo, -1, {}, {}, 1, Status::NotFound},
                         {Op::GoTo, kHuge, {}, {}, 1, Status::NotFound},
                         {Op::GoTo, 5, {}, {4, 5}, 5, Status::Moved, "after #5"},
                     });
}

// States made at 0 (the start), 10, 20, 30 on one branch, then from 2 at
// 100 and 160.
TEST(HistoryNavigation, ByTime) {
  // Seconds count from the time of the current state, and the move lands on the last state made by
  // the resulting time. From 4, 100 - 15 = 85 gives 3, made at 30. From 1, 10 + 25 = 35 also gives
  // 3. From 3, 30 + 1 = 31 would stay at 3, so the minimum of one state takes it to 4.
  runAfter({{Op::Record, 10, {}, {}, 1},
            {Op::Record, 20, {}, {}, 2},
            {Op::Record, 30, {}, {}, 3},
            {Op::Undo, 1, {3}, {}, 2, Status::Moved, "before #3"},
            {Op::Record, 100, {}, {}, 4},
            {Op::Record, 160, {}, {}, 5}},
           {
               // 160 - 60 = 100: the state made at 100 is the text then.
               {Op::EarlierTime, 60, {5}, {}, 4, Status::Moved, "before #5"},
               {Op::EarlierTime, 15, {4}, {3}, 3, Status::Moved, "after #3"},
               // Always at least one state back.
               {Op::EarlierTime, 0, {3}, {}, 2, Status::Moved, "before #3"},
               {Op::EarlierTime, -5, {2}, {}, 1, Status::Moved, "before #2"},
               {Op::Redo, 1, {}, {2}, 2, Status::Moved, "after #2"},
               {Op::EarlierTime, 1000, {2, 1}, {}, 0, Status::Moved, "before #1"},
               {Op::EarlierTime, 5, {}, {}, 0, Status::AtOldest},
               // Always at least one state forward, then up to the time.
               {Op::LaterTime, 0, {}, {1}, 1, Status::Moved, "after #1"},
               {Op::LaterTime, 25, {}, {2, 3}, 3, Status::Moved, "after #3"},
               {Op::LaterTime, 1, {3}, {4}, 4, Status::Moved, "after #4"},
               {Op::LaterTime, kHuge, {}, {5}, 5, Status::Moved, "after #5"},
               {Op::LaterTime, 1, {}, {}, 5, Status::AtNewest},
               // Counts of seconds too large for the clock saturate.
               {Op::EarlierTime, kHuge, {5, 4, 2, 1}, {}, 0, Status::Moved, "before #1"},
               // By time means in the order made: 4 (at 100) is the text at 140
               // and 2 (at 20) the text at 25, whatever the branches.
               {Op::LaterTime, 140, {}, {1, 2, 4}, 4, Status::Moved, "after #4"},
               {Op::EarlierTime, 75, {4}, {}, 2, Status::Moved, "before #4"},
           });
}

// The start is at 100, so the limit is 125: 110 and 120 are in, 200 is out. Counted from zero, 25
// seconds would reach only the first change.
TEST(HistoryNavigation, LaterTimeFromTheStartCountsFromTheStartTime) {
  H h(At(100));
  RecordAt(h, 110);
  RecordAt(h, 120);
  RecordAt(h, 200);
  h.Undo(3);
  Move m = h.LaterTime(std::chrono::seconds{25});
  EXPECT_EQ(m.Apply, (std::vector<std::int64_t>{1, 2}));
}

TEST(HistorySaved, FollowsTheWrittenStateAcrossBranches) {
  H h;
  EXPECT_TRUE(h.AtSaved());  // the start is the file as read
  RunRows(h, kBranchy);
  EXPECT_FALSE(h.AtSaved());
  h.Undo(3);
  EXPECT_TRUE(h.AtSaved());

  h.GoToSeq(3);
  h.MarkSaved();
  struct Visit {
    Op Do;
    std::int64_t Arg;
    bool Saved;
  };
  // The visits run on from state 3. Redo from 0 ends at 5, not 3, because 5 was visited later, so
  // 3 then has to be reached by its number.
  for (const Visit& v : std::vector<Visit>{{Op::Earlier, 1, false},  // 2
                                           {Op::Later, 1, true},     // 3
                                           {Op::Later, 1, false},    // 4: 3's sibling branch
                                           {Op::Later, 1, false},    // 5
                                           {Op::GoTo, 0, false},
                                           {Op::Redo, 3, false},  // 1 4 5: the branch last visited
                                           {Op::GoTo, 3, true},
                                           {Op::Undo, 1, false},
                                           {Op::Redo, 1, true}}) {
    Perform(h, v.Do, v.Arg);
    EXPECT_EQ(h.AtSaved(), v.Saved) << "at " << h.Current();
  }
  // A change made after an undo is not the written state, even though the
  // state it starts from was.
  h.Undo(1);
  // Becomes 6, a sibling of 3 under 2, so the written state stays in the history and can be
  // reached again below.
  RecordAt(h, 70);
  EXPECT_FALSE(h.AtSaved());
  h.GoToSeq(3);
  EXPECT_TRUE(h.AtSaved());
}

TEST(HistoryStep, KeepsWhatTheCallerGave) {
  H h(At(5));
  h.Record(std::make_shared<const Step>(Step{1}), At(7), {3, 4}, 99);
  const auto* info = h.Find(1);
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(info->Seq, 1);
  EXPECT_EQ(info->Time, At(7));
  EXPECT_EQ(info->CursorBefore, (vell::core::Position{3, 4}));
  EXPECT_EQ(info->CostBytes, 99);
  EXPECT_EQ(h.Content(1)->Seq, 1);
  // State 0 is known and has a time, so a null Content alone does not mean an unknown number; for
  // 2, both lookups give null.
  ASSERT_NE(h.Find(0), nullptr);
  EXPECT_EQ(h.Find(0)->Time, At(5));
  EXPECT_EQ(h.Content(0), nullptr);  // the start has no step
  EXPECT_EQ(h.Find(2), nullptr);
  EXPECT_EQ(h.Content(2), nullptr);
  EXPECT_EQ(h.Newest(), 1);
  EXPECT_EQ(h.CostBytes(), 99);
}

TEST(HistoryStatus, MessagesForTheEnds) {
  EXPECT_STREQ(vell::history::StatusMessage(Status::AtOldest), "Already at oldest change");
  EXPECT_STREQ(vell::history::StatusMessage(Status::AtNewest), "Already at newest change");
  EXPECT_STREQ(vell::history::StatusMessage(Status::OldestDropped),
               "Oldest changes were dropped (memory limit)");
  EXPECT_STREQ(vell::history::StatusMessage(Status::Moved), "");
}
