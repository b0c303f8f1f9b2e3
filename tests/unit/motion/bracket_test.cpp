// % between brackets, and N% to a line by percentage.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "core/line_source.h"
#include "motion/bracket.h"

namespace vell::motion {
namespace {

using core::Position;

const std::vector<std::string> kCode = {
    "if (a[1] == b) {",  // ( 3, [ 5, ] 7, ) 13, { 15
    "  x = (y);",        // ( 6, ) 8
    "}",
};

// start and want are line and column, both counted from 0. An empty want means that there is no
// bracket to start from or that it has no partner.
struct MatchCase {
  std::string name;
  std::vector<std::string> lines;
  Position start;
  std::optional<Position> want;
};

class MatchBracketTest : public testing::TestWithParam<MatchCase> {};

TEST_P(MatchBracketTest, FindsThePartner) {
  const MatchCase& c = GetParam();
  const core::VectorLines text(c.lines);
  EXPECT_EQ(MatchBracket(text, c.start), c.want);
}

INSTANTIATE_TEST_SUITE_P(
    Table, MatchBracketTest,
    testing::Values(MatchCase{"first_bracket_after_cursor", kCode, {0, 0}, Position{0, 13}},
                    MatchCase{"on_open", kCode, {0, 3}, Position{0, 13}},
                    MatchCase{"on_close", kCode, {0, 13}, Position{0, 3}},
                    MatchCase{"nested_other_kind", kCode, {0, 5}, Position{0, 7}},
                    MatchCase{"brace_across_lines_forward", kCode, {0, 15}, Position{2, 0}},
                    MatchCase{"brace_across_lines_backward", kCode, {2, 0}, Position{0, 15}},
                    MatchCase{"second_line", kCode, {1, 0}, Position{1, 8}},
                    MatchCase{"nothing_after_cursor", kCode, {1, 9}, std::nullopt},
                    MatchCase{"same_kind_nesting", {"((a)(b))"}, {0, 0}, Position{0, 7}},
                    MatchCase{"same_kind_nesting_back", {"((a)(b))"}, {0, 6}, Position{0, 4}},
                    MatchCase{"unmatched", {"((("}, {0, 0}, std::nullopt},
                    MatchCase{"unmatched_close", {"a)"}, {0, 0}, std::nullopt},
                    MatchCase{"empty_lines_between", {"(", "", "", ")"}, {0, 0}, Position{3, 0}},
                    MatchCase{"line_out_of_range", kCode, {7, 0}, std::nullopt},
                    MatchCase{"negative_col", kCode, {0, -4}, Position{0, 13}}),
    [](const auto& info) { return info.param.name; });

// want is a line counted from 0, so 100% of 10 lines is 9.
struct PercentCase {
  std::int64_t lines;
  std::int64_t percent;
  std::optional<std::int64_t> want;
};

class LineAtPercentTest : public testing::TestWithParam<PercentCase> {};

// The share is rounded up to a whole line and then counted from 0. 34% of 3 lines is 1.02, so the
// second line, index 1; 33% is 0.99, so the first, index 0.
TEST_P(LineAtPercentTest, RoundsUp) {
  const PercentCase& c = GetParam();
  EXPECT_EQ(LineAtPercent(c.lines, c.percent), c.want) << c.percent << "% of " << c.lines;
}

constexpr std::int64_t kMaxLines = std::numeric_limits<std::int64_t>::max();

// Multiplying kMaxLines by the percentage would overflow 64 bits, so those two rows need a result
// found another way. kMaxLines is odd: half of it rounds up, and counting from 0 takes one off,
// which leaves kMaxLines / 2. Percentages outside 1 to 100 and a buffer without lines give
// nothing.
INSTANTIATE_TEST_SUITE_P(Table, LineAtPercentTest,
                         testing::Values(PercentCase{10, 50, 4}, PercentCase{10, 1, 0}, PercentCase{10, 100, 9},
                                         PercentCase{3, 50, 1}, PercentCase{3, 34, 1}, PercentCase{3, 33, 0},
                                         PercentCase{1, 100, 0}, PercentCase{200, 1, 1},
                                         PercentCase{kMaxLines, 100, kMaxLines - 1},
                                         PercentCase{kMaxLines, 50, kMaxLines / 2},
                                         PercentCase{10, 0, std::nullopt}, PercentCase{10, 101, std::nullopt},
                                         PercentCase{10, 999999999, std::nullopt},
                                         PercentCase{0, 50, std::nullopt}));

}  // namespace
}  // namespace vell::motion
