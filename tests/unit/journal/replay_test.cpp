/*
 * Applies changes to plain vectors of lines, first one at a time, then as a list, then through
 * recovery from a whole journal. A change that does not fit is refused before the text is touched,
 * and a list stops there, keeping what was applied earlier. Recovery begins with the snapshot if
 * the journal has one and with the given base if not.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "journal/replay.h"

using namespace vell::journal;
using Lines = std::vector<std::string>;

TEST(Replay, AppliesEachKindOfChange) {
  struct Row {
    const char* what;
    Lines before;
    Change change;
    Lines after;
  };
  for (const Row& r : std::vector<Row>{
           {"replace a line", {"a", "b", "c"}, {1, 1, {"B"}, 1}, {"a", "B", "c"}},
           {"insert before", {"a"}, {0, 0, {"x", "y"}, 1}, {"x", "y", "a"}},
           {"append at end", {"a"}, {1, 0, {"z"}, 1}, {"a", "z"}},
           {"delete", {"a", "b", "c", "d"}, {1, 2, {}, 1}, {"a", "d"}},
           {"delete all", {"a", "b"}, {0, 2, {}, 1}, {}},
           {"repeat a block", {"a", "b"}, {1, 0, {"p", "q"}, 3}, {"a", "p", "q", "p", "q", "p", "q", "b"}},
           {"count zero inserts nothing", {"a"}, {0, 1, {"x"}, 0}, {}},
           {"into nothing", {}, {0, 0, {""}, 1}, {""}},
       }) {
    Lines lines = r.before;
    ASSERT_TRUE(ApplyChange(lines, r.change)) << r.what;
    EXPECT_EQ(r.after, lines) << r.what;
  }
}

TEST(Replay, ChangesThatDoNotFitLeaveTheTextAlone) {
  const Lines text = {"a", "b", "c"};
  for (const Change& c : std::vector<Change>{{4, 0, {"x"}, 1},
                                             {2, 2, {}, 1},
                                             {-1, 0, {}, 1},
                                             {0, -1, {}, 1},
                                             {0, 0, {"x"}, -1},
                                             {0, 0, {"x", "y"}, 1LL << 62}}) {
    Lines lines = text;
    Status s = ApplyChange(lines, c);
    EXPECT_FALSE(s) << c.FirstLine << " " << c.Removed;
    EXPECT_FALSE(s.Message().empty());
    EXPECT_EQ(text, lines);
  }
}

TEST(Replay, StopsAtTheFirstMisfitSayingWhich) {
  Lines lines = {"a"};
  // The third change would fit, yet it must not be applied, since its line numbers assume that the
  // second one happened. The message counts from 1, so the misfit at index 1 is "change 2 of 3".
  std::vector<Change> changes = {{1, 0, {"b"}, 1}, {5, 0, {"c"}, 1}, {0, 0, {"d"}, 1}};
  Status s = Replay(lines, changes);
  EXPECT_FALSE(s);
  EXPECT_NE(std::string::npos, s.Message().find("change 2 of 3")) << s.Message();
  EXPECT_EQ((Lines{"a", "b"}), lines);
}

TEST(Replay, RecoverStartsFromTheSnapshotOrTheBase) {
  Journal j;
  j.Changes = {{0, 1, {"new"}, 1}};
  auto fromBase = Recover(j, {"old", "rest"});
  ASSERT_TRUE(fromBase);
  EXPECT_EQ((Lines{"new", "rest"}), fromBase.Value());

  auto block = std::make_shared<const std::string>("snapped");
  // The lines are views into the shared block, which has to stay alive as long as they do.
  // "snapped" splits into "snap" and "ped", and the change then replaces "snap".
  j.Snapshot = SnapshotText{block, {std::string_view(*block).substr(0, 4), std::string_view(*block).substr(4)}};
  auto fromSnapshot = Recover(j, {"old", "rest"});
  ASSERT_TRUE(fromSnapshot);
  EXPECT_EQ((Lines{"new", "ped"}), fromSnapshot.Value());

  // The snapshot is still set, so the text has two lines and position 9 is out of range. Recover
  // passes that failure on.
  j.Changes = {{9, 0, {}, 1}};
  EXPECT_FALSE(Recover(j, {}));
}
