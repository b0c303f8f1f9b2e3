// Moves through the history beyond one step: counts, branches in the
// order made, change numbers, times; what is not a step; what undo leaves
// alone; the memory it keeps.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "editor_session.h"
#include "history/tree.h"

namespace undo_test {
namespace {

TEST(NoStep, CommandsThatChangeNothingMakeNoStep) {
  for (const char* keys : {"yy", "jw", "v$y", "ia<backspace><esc>", "x", "ddu", ":set nu<enter>"}) {
    // One empty line: x deletes nothing there, dd leaves it as it was.
    Session s("");
    s.Type(keys);
    s.Type("u");
    EXPECT_EQ(s.Bar(), "Already at oldest change") << keys;
    EXPECT_EQ(s.Model().History().States().LastSeq(), 0) << keys;
  }
}

TEST(NoStep, UndoAndRedoAreNotSteps) {
  Session s("a|bc");
  s.Type("xu<ctrl+r>uu<ctrl+r>");
  EXPECT_EQ(s.Model().History().States().LastSeq(), 1);
  EXPECT_EQ(s.Text(), "ac");
}

TEST(NoStep, APasteOfKeysIsOneEventButEachCommandItsStep) {
  Session s("a|bcd");
  // In normal mode each piece between line breaks is a key: x, u, x.
  s.Type("<[x\nu\nx]>");
  EXPECT_EQ(s.Text(), "acd");
  EXPECT_EQ(s.Model().History().States().LastSeq(), 2);
  s.Type("u");
  EXPECT_EQ(s.Text(), "abcd");
  EXPECT_EQ(s.Cursor(), (Position{0, 1}));
  // The first x, undone by the paste, is a branch of its own.
  s.Type("g+");
  EXPECT_EQ(s.Bar(), "1 change; after #1");
  s.Type("g+");
  EXPECT_EQ(s.Bar(), "2 changes; after #2");
  EXPECT_EQ(s.Text(), "acd");
}

TEST(Counts, UndoAndRedoTakeACountAndStopAtTheEnds) {
  Session s("|abcd");
  s.Type("xxx");
  ASSERT_EQ(s.Text(), "d");
  s.Type("2u");
  EXPECT_EQ(s.Text(), "bcd");
  EXPECT_EQ(s.Bar(), "2 changes; before #2");
  s.Type("5u");
  EXPECT_EQ(s.Text(), "abcd");
  EXPECT_EQ(s.Bar(), "1 change; before #1");
  s.Type("u");
  EXPECT_EQ(s.Bar(), "Already at oldest change");
  s.Type("9<ctrl+r>");
  EXPECT_EQ(s.Text(), "d");
  EXPECT_EQ(s.Bar(), "3 changes; after #3");
  s.Type("<ctrl+r>");
  EXPECT_EQ(s.Bar(), "Already at newest change");
  EXPECT_EQ(s.Text(), "d");
}

TEST(Counts, TheLineCountOfAWholeMove) {
  Session s("|a\nb\nc\nd");
  s.Type("ddddyyp");  // 2 lines less, then 1 more
  ASSERT_EQ(s.Text(), "c\nc\nd");
  s.Type("3u");
  EXPECT_EQ(s.Bar(), "1 more line; before #1");
  s.Type("2<ctrl+r>");
  EXPECT_EQ(s.Bar(), "2 fewer lines; after #2");
}

// abc --x--> bc --x--> c; back to bc, then a new branch: Zbc.
Session branched() {
  Session s("|abc");
  s.Type("xxuiZ<esc>");
  return s;
}

TEST(Branches, EveryStateInTheOrderMade) {
  Session s = branched();
  ASSERT_EQ(s.Text(), "Zbc");
  struct Want {
    const char* Keys;
    const char* Text;
    const char* Bar;
  };
  const Want walk[] = {
      {"g-", "c", "2 changes; after #2"},  // back to #2 crosses #3 and #2
      {"g-", "bc", "1 change; before #2"},
      {"g-", "abc", "1 change; before #1"},
      {"g-", "abc", "Already at oldest change"},
      {"g+", "bc", "1 change; after #1"},
      {"g+", "c", "1 change; after #2"},
      {"g+", "Zbc", "2 changes; after #3"},
      {"g+", "Zbc", "Already at newest change"},
      {"3g-", "abc", "2 changes; before #1"},
      {"2g+", "c", "2 changes; after #2"},
      // u and ctrl+r follow the branch last visited: now the old one.
      {"u", "bc", "1 change; before #2"},
      {"<ctrl+r>", "c", "1 change; after #2"},
  };
  for (const auto& w : walk) {
    s.Type(w.Keys);
    EXPECT_EQ(s.Text(), w.Text) << w.Keys << " then " << w.Bar;
    EXPECT_EQ(s.Bar(), w.Bar) << w.Keys;
  }
}

TEST(Branches, ColonCommandsByNumberAndBySteps) {
  Session s = branched();
  struct Want {
    const char* Keys;
    const char* Text;
    const char* Bar;
  };
  const Want walk[] = {
      {":undo 2<enter>", "c", "2 changes; after #2"},
      {":undo 0<enter>", "abc", "2 changes; before #1"},
      {":u 3<enter>", "Zbc", "2 changes; after #3"},
      {":undo 3<enter>", "Zbc", "0 changes; after #3"},
      {":undo 4<enter>", "Zbc", "No change with that number"},
      {":undo two<enter>", "Zbc", "Invalid argument: two (a change number)"},
      {":u<enter>", "bc", "1 change; before #3"},
      {":red<enter>", "Zbc", "1 change; after #3"},
      {":redo<enter>", "Zbc", "Already at newest change"},
      // #3 was made from #1: two states back in the order made, one step.
      {":earlier 2<enter>", "bc", "1 change; before #3"},
      {":later<enter>", "c", "1 change; after #2"},
      {":ea<enter>", "bc", "1 change; before #2"},
      {":lat 5<enter>", "Zbc", "1 change; after #3"},
      {":earlier 2x<enter>", "Zbc", "Invalid argument: 2x (a count, or a time such as 10s, 2m, 1h, 1d)"},
      {":earlier 1 2<enter>", "Zbc", "Too many arguments"},
      {":redo 1<enter>", "Zbc", "Too many arguments"},
  };
  for (const auto& w : walk) {
    s.Type(w.Keys);
    EXPECT_EQ(s.Text(), w.Text) << w.Keys;
    EXPECT_EQ(s.Bar(), w.Bar) << w.Keys;
  }
}

TEST(Branches, ByTime) {
  Session s("|abcdef");
  std::int64_t now = 0;
  s.Model().SetHistoryClock([&now] { return vell::history::TimePoint{} + std::chrono::seconds{now}; });
  // #1 at 10 s, #2 at 100 s, #3 at 4000 s, #4 a day and more later.
  for (std::int64_t t : {10, 100, 4000, 90000}) {
    now = t;
    s.Type("x");
  }
  ASSERT_EQ(s.Text(), "ef");
  s.Type(":earlier 1d<enter>");  // the newest made by 90000 - 86400: #2
  EXPECT_EQ(s.Text(), "cdef");
  s.Type(":later 1h<enter>");  // none more by 100 + 3600, but one state on: #3
  EXPECT_EQ(s.Text(), "def");
  s.Type(":later 1d<enter>");  // by 4000 + 86400: #4
  EXPECT_EQ(s.Text(), "ef");
  s.Type(":earlier 100s<enter>");  // by 89900: #3
  EXPECT_EQ(s.Text(), "def");
  s.Type(":earlier 99999d<enter>");
  EXPECT_EQ(s.Text(), "abcdef");
  s.Type(":later 95s<enter>");  // from the start, made at 0: #1 at 10 s
  EXPECT_EQ(s.Text(), "bcdef");
  s.Type(":later 2m<enter>");
  EXPECT_EQ(s.Text(), "cdef");
  s.Type(":earlier 0s<enter>");  // still at least one state back
  EXPECT_EQ(s.Text(), "bcdef");
}

TEST(Leaves, RegistersAndSettingsAreNotUndone) {
  Session s("|one\ntwo");
  s.Type("dd:set nu<enter>u");
  EXPECT_EQ(s.Text(), "one\ntwo");
  EXPECT_EQ(s.Model().GetRegister(U'"').first.Content, std::vector<std::string>{"one"});
  EXPECT_TRUE(s.Model().Settings().Number);
}

TEST(Leaves, TheViewFollowsTheCursor) {
  std::string text;
  for (int i = 0; i < 100; ++i) text += "line " + std::to_string(i) + (i < 99 ? "\n" : "");
  Session s(text);
  s.Type("Gddgg");
  ASSERT_EQ(s.Model().ScrollY(), 0);
  s.Type("u");
  EXPECT_EQ(s.Cursor(), (Position{99, 0}));
  EXPECT_GT(s.Model().ScrollY(), 70);
}

TEST(Saved, TheSavedStateFollowsUndo) {
  Session s("|abc");
  EXPECT_TRUE(s.Model().AtSavedState());
  s.Type("x");
  EXPECT_FALSE(s.Model().AtSavedState());
  s.Model().MarkSaved();
  s.Type("x");
  EXPECT_FALSE(s.Model().AtSavedState());
  s.Type("u");
  EXPECT_TRUE(s.Model().AtSavedState());
  s.Type("u");
  EXPECT_FALSE(s.Model().AtSavedState());
}

TEST(Memory, LinesARegisterHoldsAreNotCharged) {
  constexpr int kLines = 1000;
  std::string text;
  for (int i = 0; i < kLines; ++i) text += "the quick brown fox\n";
  text.pop_back();
  Session s(text);
  s.Type("1000dd");
  // Only the empty line the deletion left is the history's own.
  const auto& tree = s.Model().History().States();
  EXPECT_EQ(tree.CostBytes(), 32);
  // A put's lines are the step's own: it holds them once undone.
  s.Type("u1000dd");
  s.Type("p");
  EXPECT_EQ(s.Model().LineCount(), kLines + 1);
  EXPECT_EQ(tree.CostBytes(), 32 + 32 + kLines * (19 + 32));
  s.Type("uu");
  EXPECT_EQ(s.Model().LineCount(), kLines);
  s.Type("3<ctrl+r>");
  EXPECT_EQ(s.Model().LineCount(), kLines + 1);
}

// A change alone over the budget can be undone all the same: a
// substitution over every line, a delete of every line that no register
// keeps, and an insert session typing more than the budget.
TEST(Memory, AChangeAloneOverTheBudgetIsUndoneWhole) {
  const std::string start = "|alpha beta\ngamma delta\nepsilon zeta\neta theta";
  for (const char* keys : {":%s/a/A/g<enter>", "\"_dG", "A and a long tail typed in one go<esc>",
                           ":%s/e/\\r/g<enter>"}) {
    SCOPED_TRACE(keys);
    Session s(start);
    s.Model().History().SetBudgetBytes(16);
    s.Type("x");  // an older step, dropped for the new one
    s.Type(keys);
    ASSERT_NE(s.Text(), "lpha beta\ngamma delta\nepsilon zeta\neta theta");
    s.Type("u");
    EXPECT_EQ(s.Text(), "lpha beta\ngamma delta\nepsilon zeta\neta theta");
    s.Type("u");
    EXPECT_EQ(s.Bar(), "Oldest changes were dropped (memory limit)");
    s.Type("<ctrl+r>");
    EXPECT_NE(s.Text(), "lpha beta\ngamma delta\nepsilon zeta\neta theta");
  }
}

TEST(Memory, PastTheBudgetTheOldestStepsGo) {
  Session s("|abcdefgh");
  // Each x is charged its old line (x saves no register) and its new
  // one, each its bytes and 32: 79, 78, 77, 76, 75. Room for three.
  s.Model().History().SetBudgetBytes(240);
  s.Type("xxxxx");
  ASSERT_EQ(s.Text(), "fgh");
  s.Type("9u");
  EXPECT_EQ(s.Text(), "cdefgh");
  s.Type("u");
  EXPECT_EQ(s.Bar(), "Oldest changes were dropped (memory limit)");
  s.Type(":undo 1<enter>");
  EXPECT_EQ(s.Bar(), "That change was dropped (memory limit)");
  s.Type("9<ctrl+r>");
  EXPECT_EQ(s.Text(), "fgh");
}

}  // namespace
}  // namespace undo_test
