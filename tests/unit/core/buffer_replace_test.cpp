// Replacing as many lines as it removes: over lines the buffer owns the
// new and the old lines trade places, over a file's lines they are taken
// and put; either way the text, the lines given back and the change log
// are the same.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/buffer.h"
#include "unit/core/stored_lines.h"

namespace vell {
namespace {

using Lines = std::vector<std::string>;

TEST(BufferReplace, SameCountInAndOutWhateverTheLinesAre) {
  const Lines start = {"l0", "l1", "l2", "l3", "l4"};
  struct Start {
    const char* name;
    core::Buffer (*make)(const Lines&);
  };
  const Start starts[] = {
      {"own lines", [](const Lines& l) { return core::Buffer(l); }},
      {"a file's lines", [](const Lines& l) { return core::Buffer(testsupport::Stored(l)); }},
  };
  for (const Start& s : starts) {
    SCOPED_TRACE(s.name);
    core::Buffer b = s.make(start);
    const core::SharedLines removed = b.Replace(1, 3, core::NewLines{{"n1", "l2", "n3"}, nullptr, 0});
    EXPECT_EQ(b.ToVector(), (Lines{"l0", "n1", "l2", "n3", "l4"}));
    EXPECT_EQ(*removed, (Lines{"l1", "l2", "l3"}));
    EXPECT_EQ(b.Bytes(), 10);
    // A second change next to it merges into the same entry.
    b.Replace(3, 2, core::NewLines{{"m3", "m4"}, nullptr, 0});
    const std::vector<core::Change> log = b.TakeChanges();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].First, 1);
    EXPECT_EQ(*log[0].Removed, (Lines{"l1", "l2", "l3", "l4"}));
    EXPECT_EQ(log[0].Inserted, 4);
    EXPECT_EQ(b.ToVector(), (Lines{"l0", "n1", "l2", "m3", "m4"}));
  }
}

// Lines edited in place: only they change and only their old texts are
// recorded, in one entry nothing merges into; the same edits again put
// the text back.
TEST(BufferRewrite, ExchangesTheEditedLinesAndRecordsOnlyThem) {
  const Lines start = {"l0", "l1", "l2", "l3", "l4"};
  struct Listener final : core::ReplaceListener {
    std::vector<const core::LineEdits*> Seen;
    void Replaced(const core::Buffer&, std::int64_t, const core::SharedLines&, std::int64_t, const core::SharedLines&,
                  std::int64_t) override {}
    void Rewritten(const core::Buffer&, const std::shared_ptr<core::LineEdits>& old) override { Seen.push_back(old.get()); }
  };
  struct Start {
    const char* name;
    core::Buffer (*make)(const Lines&);
  };
  const Start starts[] = {
      {"own lines", [](const Lines& l) { return core::Buffer(l); }},
      {"a file's lines", [](const Lines& l) { return core::Buffer(testsupport::Stored(l)); }},
  };
  for (const Start& s : starts) {
    SCOPED_TRACE(s.name);
    core::Buffer b = s.make(start);
    Listener listener;
    b.SetListener(&listener);
    // Out of the text, or not after the edit before: dropped.
    auto edits = std::make_shared<core::LineEdits>(
        core::LineEdits{{-1, "x"}, {1, "n1"}, {3, "longer n3"}, {3, "again"}, {2, "back"}, {5, "past"}});
    b.Rewrite(edits);
    EXPECT_EQ(b.ToVector(), (Lines{"l0", "n1", "l2", "longer n3", "l4"}));
    ASSERT_EQ(edits->size(), 2u);
    EXPECT_EQ((*edits)[0].Line, 1);
    EXPECT_EQ((*edits)[0].Text, "l1");
    EXPECT_EQ((*edits)[1].Text, "l3");
    EXPECT_EQ(b.Bytes(), 2 + 2 + 2 + 9 + 2);
    // A change next to it starts an entry of its own.
    b.Replace(4, 1, core::NewLines{{"m4"}, nullptr, 0});
    const std::vector<core::Change> log = b.TakeChanges();
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0].First, 1);
    EXPECT_EQ(log[0].Rewritten, edits);
    EXPECT_TRUE(log[0].Removed->empty());
    EXPECT_EQ(log[0].Inserted, 0);
    EXPECT_EQ(log[1].Rewritten, nullptr);
    b.Rewrite(edits);
    EXPECT_EQ(b.ToVector(), (Lines{"l0", "l1", "l2", "l3", "m4"}));
    EXPECT_EQ((*edits)[1].Text, "longer n3");
    EXPECT_EQ(listener.Seen, (std::vector<const core::LineEdits*>{edits.get(), edits.get()}));
    // Nothing left to edit: no change at all.
    const std::uint64_t changes = b.ChangeCount();
    b.Rewrite(std::make_shared<core::LineEdits>(core::LineEdits{{9, "x"}}));
    EXPECT_EQ(b.ChangeCount(), changes);
    b.SetListener(nullptr);
  }
}

// A copy of a buffer takes its change log with edits of its own: undoing
// the copy's rewrite leaves the original's record as it was.
TEST(BufferRewrite, ACopyHasEditsOfItsOwn) {
  core::Buffer b(Lines{"a", "b", "c"});
  b.Rewrite(std::make_shared<core::LineEdits>(core::LineEdits{{0, "A"}, {2, "C"}}));
  core::Buffer copy(b);
  const std::vector<core::Change> mine = b.TakeChanges();
  const std::vector<core::Change> theirs = copy.TakeChanges();
  ASSERT_EQ(mine.size(), 1u);
  ASSERT_EQ(theirs.size(), 1u);
  EXPECT_NE(mine[0].Rewritten, theirs[0].Rewritten);
  copy.Rewrite(theirs[0].Rewritten);
  EXPECT_EQ(copy.ToVector(), (Lines{"a", "b", "c"}));
  EXPECT_EQ((*mine[0].Rewritten)[0].Text, "a");
  b.Rewrite(mine[0].Rewritten);
  EXPECT_EQ(b.ToVector(), (Lines{"a", "b", "c"}));
}

}  // namespace
}  // namespace vell
