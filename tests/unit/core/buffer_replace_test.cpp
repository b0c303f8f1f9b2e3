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

}  // namespace
}  // namespace vell
