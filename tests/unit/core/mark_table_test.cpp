// Marks following the changes of lines: above, below, on the mark's line.
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "core/mark_table.h"

namespace vell::core {
namespace {

struct FollowCase {
  const char* what;
  std::int64_t first, removed, inserted;
  std::optional<std::int64_t> want;  // the line of a mark set on line 5
};

TEST(MarkTableTest, FollowsItsLineOrGoesWithIt) {
  const std::vector<FollowCase> table = {
      {"lines put above", 2, 0, 3, 8},
      {"lines put right at it push it down", 5, 0, 1, 6},
      {"lines deleted above", 1, 3, 0, 2},
      {"lines replaced above by fewer", 0, 4, 1, 2},
      {"its own line rewritten", 5, 1, 1, 5},
      {"a run rewritten in place through it", 3, 4, 4, 5},
      {"its own line deleted", 5, 1, 0, std::nullopt},
      {"a run over it deleted", 3, 4, 0, std::nullopt},
      {"a run over it replaced by fewer lines that end before it", 4, 3, 1, std::nullopt},
      {"lines below it", 6, 10, 0, 5},
      {"lines put below it", 6, 0, 4, 5},
  };
  for (const auto& c : table) {
    MarkTable t;
    t.Set(U'a', Position{5, 2});
    t.Follow(c.first, c.removed, c.inserted);
    const auto got = t.Get(U'a');
    // Presence must agree first, since the checks below dereference the wanted line.
    ASSERT_EQ(got.has_value(), c.want.has_value()) << c.what;
    if (got) {
      EXPECT_EQ(got->Line, *c.want) << c.what;
      EXPECT_EQ(got->Col, 2) << c.what;
    }
  }
}

TEST(MarkTableTest, NamesAndTheJumpMark) {
  MarkTable t;
  for (char32_t c : {U'a', U'z', U'\'', U'`'}) EXPECT_TRUE(MarkTable::IsMark(c));
  for (char32_t c : {U'A', U'0', U'"', U'\0', U'{'}) EXPECT_FALSE(MarkTable::IsMark(c));
  t.Set(U'`', Position{1, 1});
  ASSERT_TRUE(t.Get(U'\'').has_value());  // one mark, two names
  EXPECT_EQ(*t.Get(U'\''), (Position{1, 1}));
  t.Set(U'A', Position{2, 2});  // no such mark: nothing set
  EXPECT_FALSE(t.Get(U'A').has_value());
  std::vector<char32_t> names;
  t.Set(U'c', Position{0, 0});
  t.ForEach([&](char32_t n, Position) { names.push_back(n); });
  // The jump mark comes last though it was set first, and under the quote though it was set by the
  // backquote.
  EXPECT_EQ(names, (std::vector<char32_t>{U'c', U'\''}));
}

}  // namespace
}  // namespace vell::core
