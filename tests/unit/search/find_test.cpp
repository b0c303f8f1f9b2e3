// Finding: direction, counts, wrapping and its messages, the budget, long
// lines searched in pieces, highlighting windows and :g's line marking.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "search/find.h"
#include "search_test_util.h"

namespace vell::search {
namespace {

using core::Position;

// One Find call and what it must give back. An empty message also says that the search must not
// wrap, because the test derives the expected Wrapped from it.
struct FindCase {
  std::string name;
  std::vector<std::string> lines;
  std::string pattern;
  Position from;
  Direction direction;
  std::int64_t count;
  Position want;
  std::string message;
};

class FindTest : public testing::TestWithParam<FindCase> {};

// Found is asserted first since the next check dereferences it. Only the start of the match is
// compared here; the window test further down checks ends too.
TEST_P(FindTest, LandsOnTheMatch) {
  const FindCase& c = GetParam();
  const core::VectorLines text(c.lines);
  const FindResult r = Find(MustCompile(c.pattern), text, c.from, c.direction, c.count);
  ASSERT_TRUE(r.Found) << r.Message;
  EXPECT_EQ(r.Found->Start, c.want);
  EXPECT_EQ(r.Message, c.message);
  EXPECT_EQ(r.Wrapped, !c.message.empty());
  EXPECT_FALSE(r.Stopped);
}

// "two" starts at {0, 4}, {1, 0} and {3, 6}, three matches in all, with an empty line in between
// that a search has to step over. The counts and wraps in the table below follow from these three
// places.
const std::vector<std::string> kTwos = {"one two", "two three", "", "three two"};
constexpr auto kFwd = Direction::Forward;
constexpr auto kBack = Direction::Backward;
const std::string kBottom(kHitBottom);
const std::string kTop(kHitTop);

// A match at the cursor itself is skipped, so a lone match is reached again only by wrapping. From
// {0, 0}, count 4 passes all three matches and comes round to {0, 4}. The huge count leaves 2 when
// divided by 3, so it ends on the second match, {1, 0}; stepping through it one by one would never
// finish in practice. Column -1 lets a match at column 0 count as ahead, and INT64_MAX would
// overflow if one were added to it. The names may hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    All, FindTest,
    testing::Values(
        FindCase{"forward", kTwos, "two", {0, 0}, kFwd, 1, {0, 4}, ""},
        FindCase{"forward_skips_match_at_cursor", kTwos, "two", {0, 4}, kFwd, 1, {1, 0}, ""},
        FindCase{"forward_wraps", kTwos, "two", {3, 6}, kFwd, 1, {0, 4}, kBottom},
        FindCase{"forward_count", kTwos, "two", {0, 0}, kFwd, 2, {1, 0}, ""},
        FindCase{"forward_count_wraps", kTwos, "two", {0, 0}, kFwd, 4, {0, 4}, kBottom},
        FindCase{"huge_count_goes_round", kTwos, "two", {0, 0}, kFwd, 1'000'000'000'001,
                 {1, 0}, kBottom},
        FindCase{"backward", kTwos, "two", {1, 0}, kBack, 1, {0, 4}, ""},
        FindCase{"backward_wraps", kTwos, "two", {0, 4}, kBack, 1, {3, 6}, kTop},
        FindCase{"backward_count", kTwos, "two", {3, 6}, kBack, 2, {0, 4}, ""},
        FindCase{"backward_same_line", {"aXaXa"}, "a", {0, 4}, kBack, 1, {0, 2}, ""},
        FindCase{"only_match_is_at_cursor", {"abc"}, "b", {0, 1}, kFwd, 1, {0, 1}, kBottom},
        FindCase{"only_match_is_at_cursor_back", {"abc"}, "b", {0, 1}, kBack, 1, {0, 1}, kTop},
        FindCase{"overlapping_starts", {"aaaa"}, "aa", {0, 0}, kFwd, 1, {0, 1}, ""},
        FindCase{"overlapping_starts_back", {"aaaa"}, "aa", {0, 3}, kBack, 1, {0, 2}, ""},
        FindCase{"empty_match_next_line", {"ab", "c"}, "^", {0, 0}, kFwd, 1, {1, 0}, ""},
        FindCase{"empty_match_line_end", {"ab", "c"}, "$", {0, 0}, kFwd, 1, {0, 2}, ""},
        FindCase{"empty_line", {"a", "", "b"}, "^$", {0, 0}, kFwd, 1, {1, 0}, ""},
        FindCase{"col_minus_one_takes_line_start", {"ab"}, "a", {0, -1}, kFwd, 1, {0, 0}, ""},
        FindCase{"cursor_past_line_end", {"ab", "ab"}, "b", {0, 9}, kFwd, 1, {1, 1}, ""},
        FindCase{"cursor_far_past_line_end", {"ab", "ab"}, "b", {0, INT64_MAX}, kFwd, 1, {1, 1},
                 ""},
        FindCase{"cursor_far_past_line_end_back", {"ab", "ab"}, "b", {1, INT64_MAX}, kBack, 1,
                 {1, 1}, ""},
        FindCase{"whole_word", {"foo food foo"}, WholeWordPattern("foo"), {0, 0}, kFwd, 1,
                 {0, 9}, ""}),
    [](const auto& info) { return info.param.name; });

TEST(FindTest, NoMatchAnywhere) {
  for (const auto& lines : {kTwos, std::vector<std::string>{}}) {
    const core::VectorLines text(lines);
    for (const Direction d : {kFwd, kBack}) {
      const FindResult r = Find(MustCompile("zzz"), text, {0, 0}, d, 3);
      EXPECT_FALSE(r.Found);
      EXPECT_FALSE(r.Wrapped);
      EXPECT_EQ(r.Message, "Pattern not found: zzz");
    }
  }
}

// n must be at least 1, because the last line is overwritten through back(). The other lines are
// 43 bytes each and do not contain "needle", so a search has to read everything before the end.
std::vector<std::string> manyLines(std::int64_t n, const std::string& last) {
  std::vector<std::string> lines(static_cast<std::size_t>(n),
                                 "the quick brown fox jumps over the lazy dog");
  lines.back() = last;
  return lines;
}

// At 43 bytes a line, a budget of 1000 bytes runs out after some two dozen lines, while 1,000,000
// covers the whole 430,000. A stopped search leaves Message empty, so that a caller can tell "not
// reached yet" from "not there".
TEST(FindTest, BudgetStopsBeforeFinding) {
  const auto lines = manyLines(10'000, "needle");
  const core::VectorLines text(lines);
  const Pattern p = MustCompile("needle");
  const FindResult stopped = Find(p, text, {0, 0}, kFwd, 1, SearchBudget{1000, std::nullopt});
  EXPECT_TRUE(stopped.Stopped);
  EXPECT_FALSE(stopped.Found);
  EXPECT_TRUE(stopped.Message.empty());
  const FindResult found = Find(p, text, {0, 0}, kFwd, 1, SearchBudget{1'000'000, std::nullopt});
  ASSERT_TRUE(found.Found);
  EXPECT_EQ(found.Found->Start, (Position{9'999, 0}));
  // A deadline already past stops a search of 4 MB after the first 256 KiB.
  const auto big = manyLines(100'000, "needle");
  const core::VectorLines bigText(big);
  const FindResult late = Find(p, bigText, {0, 0}, kFwd, 1,
                               SearchBudget{0, std::chrono::steady_clock::now()});
  EXPECT_TRUE(late.Stopped);
}

// The match at kMiB - 3 has three bytes on each side of the 1 MiB mark, so pieces searched without
// an overlap would miss it.
TEST(FindTest, LongLineIsSearchedInPiecesAndExactly) {
  constexpr std::int64_t kMiB = 1 << 20;
  std::vector<std::string> lines{std::string(3 * kMiB, 'a')};
  // Across the first piece's end, and far on; a near one for going back.
  lines[0].replace(kMiB - 3, 6, "needle");
  lines[0].replace(2 * kMiB + 5, 6, "needle");
  lines[0].replace(100, 6, "needle");
  const core::VectorLines text(lines);
  const Pattern p = MustCompile("needle");
  // Gives the column alone, as there is just one line, and -1 when nothing is found, which no
  // expected column equals.
  const auto at = [&](Position from, Direction d) {
    const FindResult r = Find(p, text, from, d);
    return r.Found ? r.Found->Start.Col : -1;
  };
  EXPECT_EQ(at({0, 100}, kFwd), kMiB - 3);
  // The match across the mark began three bytes before this cursor, so it is behind it and the far
  // one is next.
  EXPECT_EQ(at({0, kMiB}, kFwd), 2 * kMiB + 5);
  EXPECT_EQ(at({0, 3 * kMiB}, kBack), 2 * kMiB + 5);
  EXPECT_EQ(at({0, 2 * kMiB}, kBack), kMiB - 3);
  EXPECT_EQ(at({0, kMiB - 3}, kBack), 100);
  // The budget holds inside the one line.
  const FindResult r = Find(MustCompile("zzz"), text, {0, 0}, kFwd, 1, SearchBudget{kMiB, {}});
  // Only a third of the line fits the budget, so the result has to be "stopped" and not "not
  // found".
  EXPECT_TRUE(r.Stopped);
}

// The long line is 1000 blocks of 1000 bytes, each ending in "ab", so matches start at 998, 1998
// and so on. The window takes in the two that start at 500,998 and 501,998. The one that ends at
// exactly 500,000 only touches the left edge and is left out, as ends are exclusive.
TEST(FindTest, MatchesInAWindowOfAHugeLine) {
  std::string line;
  for (int i = 0; i < 1000; ++i) line += std::string(998, '.') + "ab";
  const std::vector<std::string> lines{"ab", line, "xab"};
  const core::VectorLines text(lines);
  const Pattern p = MustCompile("ab");
  const auto got = MatchesIn(p, text, 1, 1, 500'000, 502'000);
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[0], (Match{{1, 500'998}, {1, 501'000}}));
  EXPECT_EQ(got[1], (Match{{1, 501'998}, {1, 502'000}}));
  // A match reaching into the window from its left counts.
  EXPECT_EQ(MatchesIn(p, text, 1, 1, 999, 1000).size(), 1u);
  // Lines are clipped to the text.
  const auto ends = MatchesIn(p, text, -5, 50, 0, 3);
  // Lines -5 to 50 become 0 to 2. The long line adds nothing, since its first three bytes are
  // dots.
  ASSERT_EQ(ends.size(), 2u);
  EXPECT_EQ(ends[0].Start, (Position{0, 0}));
  EXPECT_EQ(ends[1].Start, (Position{2, 1}));
}

// Both ends of the range are included, and a last line of 9 is cut to 3. The final argument turns
// the choice round to the lines without a match, still in ascending order.
TEST(FindTest, LinesMatchingAndNot) {
  const std::vector<std::string> lines{"TODO a", "b", "c TODO", "d"};
  const core::VectorLines text(lines);
  const Pattern p = MustCompile("TODO");
  EXPECT_EQ(LinesMatching(p, text, 0, 3, false), (std::vector<std::int64_t>{0, 2}));
  EXPECT_EQ(LinesMatching(p, text, 1, 9, true), (std::vector<std::int64_t>{1, 3}));
}

}  // namespace
}  // namespace vell::search
