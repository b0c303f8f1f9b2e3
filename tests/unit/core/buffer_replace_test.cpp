// Replacing as many lines as it removes: over lines the buffer owns the
// new and the old lines trade places, over a file's lines they are taken
// and put; either way the text, the lines given back and the change log
// are the same.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/buffer.h"
#include "core/change_log.h"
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
    core::ChangeLog changes(b);
    const core::SharedLines removed = b.Replace(1, 3, core::NewLines{{"n1", "l2", "n3"}, nullptr, 0});
    EXPECT_EQ(b.ToVector(), (Lines{"l0", "n1", "l2", "n3", "l4"}));
    EXPECT_EQ(*removed, (Lines{"l1", "l2", "l3"}));
    EXPECT_EQ(b.Bytes(), 10);
    // A second change next to it merges into the same entry.
    b.Replace(3, 2, core::NewLines{{"m3", "m4"}, nullptr, 0});
    const std::vector<core::Change> log = changes.Take();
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
    core::ChangeLog changes(b);
    core::ChangeReader reader(b);
    std::vector<const core::LineEdits*> seen;
    auto read = [&] {
      reader.CatchUp([&](const core::ChangeRecord& r) {
        if (r.Rewritten != nullptr) seen.push_back(r.Rewritten.get());
      });
    };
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
    read();
    const std::vector<core::Change> log = changes.Take();
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0].First, 1);
    EXPECT_EQ(log[0].Rewritten, edits);
    EXPECT_TRUE(log[0].Removed->empty());
    EXPECT_EQ(log[0].Inserted, 0);
    EXPECT_EQ(log[1].Rewritten, nullptr);
    b.Rewrite(edits);
    EXPECT_EQ(b.ToVector(), (Lines{"l0", "l1", "l2", "l3", "m4"}));
    EXPECT_EQ((*edits)[1].Text, "longer n3");
    read();
    EXPECT_EQ(seen, (std::vector<const core::LineEdits*>{edits.get(), edits.get()}));
    // Nothing left to edit: no change at all.
    const std::uint64_t count = b.ChangeCount();
    b.Rewrite(std::make_shared<core::LineEdits>(core::LineEdits{{9, "x"}}));
    EXPECT_EQ(b.ChangeCount(), count);
  }
}

// Each reader sees every change once, in order, from where it began; the
// buffer keeps a change only until every reader has seen it. A copy or an
// assignment never carries readers: they follow one buffer object, and an
// assignment is a new text they are up to date with.
TEST(BufferChangeList, ReadersCatchUpFromTheLastVersionTheySaw) {
  core::Buffer b(Lines{"a", "b", "c"});
  auto spans = [](core::ChangeReader& r) {
    std::vector<std::string> out;
    r.CatchUp([&](const core::ChangeRecord& c) {
      const core::ChangeRecord::Lines s = c.Span();
      out.push_back(std::to_string(c.Version) + ":" + std::to_string(s.First) + "-" + std::to_string(s.Removed) +
                    "+" + std::to_string(s.Inserted));
    });
    return out;
  };
  b.Replace(0, 1, core::NewLines{{"A"}, nullptr, 0});  // before any reader: seen by none
  core::ChangeReader early(b);
  b.Replace(5, 9, core::NewLines{{"end"}, nullptr, 0});  // clamped: 3-0+1
  core::ChangeReader late(b);
  b.Rewrite(std::make_shared<core::LineEdits>(core::LineEdits{{0, "x"}, {2, "y"}}));
  b.Replace(1, 2, {});
  EXPECT_EQ(spans(early), (std::vector<std::string>{"2:3-0+1", "3:0-3+3", "4:1-2+0"}));
  EXPECT_TRUE(spans(early).empty()) << "each change is read once";
  EXPECT_EQ(spans(late), (std::vector<std::string>{"3:0-3+3", "4:1-2+0"}));
  {
    core::Buffer copy(b);
    copy.Replace(0, 1, {});
    EXPECT_TRUE(spans(early).empty()) << "a copy's changes are its own";
  }
  const std::uint64_t before = b.Version();
  b = core::Buffer(Lines{"new"});
  EXPECT_GT(b.Version(), before);
  EXPECT_TRUE(spans(early).empty()) << "readers are up to date with an assigned text";
  b.Replace(0, 0, core::NewLines{{"top"}, nullptr, 0});
  EXPECT_EQ(spans(late).size(), 1u);
  auto gone = std::make_unique<core::Buffer>(Lines{"z"});
  core::ChangeReader orphan(*gone);
  gone.reset();
  EXPECT_EQ(orphan.Source(), nullptr);
  EXPECT_TRUE(spans(orphan).empty());
}

}  // namespace
}  // namespace vell
