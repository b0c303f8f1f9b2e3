// J and gJ.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/line_source.h"
#include "transform/join.h"

namespace vell::transform {
namespace {

// Runs JoinLines over small texts in both styles and checks the joined line, how many lines it
// used up and where the cursor lands. Rows that cannot join expect an error instead. Lines are
// counted from 0 and the cursor is a byte offset in the joined line.
struct JoinCase {
  std::string name;
  std::vector<std::string> lines;
  std::int64_t first;
  // Lines to join, counting the first. Less than two still joins two, and a count past the end
  // takes what is left.
  std::int64_t count;
  JoinStyle style;
  Joined want;  // LineCount 0: the join fails
};

class JoinTest : public testing::TestWithParam<JoinCase> {};

TEST_P(JoinTest, JoinsOrRefuses) {
  const JoinCase& c = GetParam();
  const core::VectorLines text(c.lines);
  const Outcome<Joined> got = JoinLines(text, c.first, c.count, c.style);
  // Zero can mark failure because a join that works uses at least two lines.
  if (c.want.LineCount == 0) {
    EXPECT_FALSE(got);
    EXPECT_FALSE(got.Error.empty());
    return;
  }
  ASSERT_TRUE(got) << got.Error;
  EXPECT_EQ(got.Value->Line, c.want.Line);
  EXPECT_EQ(got.Value->LineCount, c.want.LineCount);
  EXPECT_EQ(got.Value->CursorCol, c.want.CursorCol);
}

// Spaced strips the next line's leading blanks and puts one space in their place; Plain appends
// the line as it is.
constexpr auto kJ = JoinStyle::Spaced;
constexpr auto kgJ = JoinStyle::Plain;
const std::vector<std::string> kAbc = {"a", "b", "c"};

// Spaced adds no space before a closing parenthesis, after a line that already ends in a blank, or
// when either side is empty. The cursor marks the last join: "a b c" gives 3, the second space. If
// the last line adds nothing, the cursor is on the last character, which for é alone is byte 0.
// Starting on the last line fails, as there is nothing below to join.
INSTANTIATE_TEST_SUITE_P(
    Table, JoinTest,
    testing::Values(JoinCase{"leading_blanks_give_way", {"foo", "  \tbar"}, 0, 2, kJ, {"foo bar", 2, 3}},
                    JoinCase{"no_space_before_paren", {"f(x", "  )"}, 0, 2, kJ, {"f(x)", 2, 3}},
                    JoinCase{"no_extra_space_after_blank", {"foo ", "bar"}, 0, 2, kJ, {"foo bar", 2, 4}},
                    JoinCase{"tab_at_end_is_blank_too", {"foo\t", "\tbar"}, 0, 2, kJ, {"foo\tbar", 2, 4}},
                    JoinCase{"empty_next_line", {"foo", ""}, 0, 2, kJ, {"foo", 2, 2}},
                    JoinCase{"blank_next_line", {"foo", "   "}, 0, 2, kJ, {"foo", 2, 2}},
                    JoinCase{"empty_first_line", {"", "  bar"}, 0, 2, kJ, {"bar", 2, 0}},
                    JoinCase{"count_joins_that_many", kAbc, 0, 3, kJ, {"a b c", 3, 3}},
                    JoinCase{"count_one_joins_two", kAbc, 0, 1, kJ, {"a b", 2, 1}},
                    JoinCase{"count_past_end_joins_what_there_is", kAbc, 1, 999999999, kJ, {"b c", 2, 1}},
                    JoinCase{"multibyte_last_char", {"\xC3\xA9", ""}, 0, 2, kJ, {"\xC3\xA9", 2, 0}},
                    JoinCase{"gJ_keeps_blanks", {"foo", "  bar"}, 0, 2, kgJ, {"foo  bar", 2, 3}},
                    JoinCase{"gJ_count", kAbc, 0, 3, kgJ, {"abc", 3, 2}},
                    JoinCase{"gJ_paren", {"a", ")"}, 0, 2, kgJ, {"a)", 2, 1}},
                    JoinCase{"last_line_fails", kAbc, 2, 2, kJ, {"", 0, 0}},
                    JoinCase{"line_out_of_range_fails", kAbc, 7, 2, kJ, {"", 0, 0}},
                    JoinCase{"negative_line_fails", kAbc, -1, 2, kJ, {"", 0, 0}}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace vell::transform
