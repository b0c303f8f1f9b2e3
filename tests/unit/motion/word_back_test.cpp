// B, ge and gE: each step back, over a few texts.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/line_source.h"
#include "motion/word_back.h"

namespace vell::motion {
namespace {

using core::Position;
using Step = Position (*)(const core::LineSource&, Position, std::int64_t);

struct BackCase {
  std::string name;
  Step step;
  std::vector<std::string> lines;
  Position start;
  std::vector<Position> stops;  // where each further single step ends
};

class WordBackTest : public testing::TestWithParam<BackCase> {};

TEST_P(WordBackTest, EachStepEndsWhereExpected) {
  const BackCase& c = GetParam();
  const core::VectorLines text(c.lines);
  Position p = c.start;
  for (std::size_t i = 0; i < c.stops.size(); ++i) {
    p = c.step(text, p, 1);
    EXPECT_EQ(p, c.stops[i]) << "after step " << i + 1;
  }
  // A count is the same as that many steps.
  EXPECT_EQ(c.step(text, c.start, static_cast<std::int64_t>(c.stops.size())), c.stops.back());
}

const std::vector<std::string> kFooBar = {"foo.bar baz"};
const std::vector<std::string> kLines = {"ab", "", "  cd"};

INSTANTIATE_TEST_SUITE_P(
    Table, WordBackTest,
    testing::Values(
        BackCase{"B", BackWORDStart, kFooBar, {0, 10}, {{0, 8}, {0, 0}, {0, 0}}},
        BackCase{"ge", BackWordEnd, kFooBar, {0, 10}, {{0, 6}, {0, 3}, {0, 2}, {0, 0}, {0, 0}}},
        BackCase{"gE", BackWORDEnd, kFooBar, {0, 10}, {{0, 6}, {0, 0}}},
        BackCase{"ge_from_word_start", BackWordEnd, kFooBar, {0, 8}, {{0, 6}}},
        BackCase{"ge_from_blank", BackWordEnd, {"ab   c"}, {0, 3}, {{0, 1}}},
        // An empty line is a stop of its own.
        BackCase{"B_across_lines", BackWORDStart, kLines, {2, 3}, {{2, 2}, {1, 0}, {0, 0}}},
        BackCase{"ge_across_lines", BackWordEnd, kLines, {2, 2}, {{1, 0}, {0, 1}, {0, 0}}},
        BackCase{"gE_across_lines", BackWORDEnd, kLines, {2, 3}, {{1, 0}, {0, 1}}},
        // A line of blanks is not.
        BackCase{"ge_over_blank_line", BackWordEnd, {"ab", "   ", "cd"}, {2, 0}, {{0, 1}}},
        BackCase{"B_over_blank_line", BackWORDStart, {"ab", "   ", "cd"}, {2, 0}, {{0, 0}}},
        // A word end of several bytes puts the cursor on the character's start.
        BackCase{"ge_multibyte_end", BackWordEnd, {"a\xC3\xA9 x"}, {0, 4}, {{0, 1}, {0, 0}}},
        BackCase{"B_invalid_bytes", BackWORDStart, {"\xFF\xFE \x80"}, {0, 3}, {{0, 0}}},
        BackCase{"col_past_end", BackWordEnd, {"ab cd"}, {0, 99}, {{0, 4}, {0, 1}}},
        BackCase{"line_past_end", BackWORDStart, {"ab cd"}, {9, 4}, {{0, 3}, {0, 0}}}),
    [](const auto& info) { return info.param.name; });

TEST(WordBackHugeCountTest, StopsAtTheStart) {
  const core::VectorLines text(kLines);
  EXPECT_EQ(BackWordEnd(text, {2, 3}, 999999999), (Position{0, 0}));
  EXPECT_EQ(BackWORDStart(text, {2, 3}, 999999999), (Position{0, 0}));
}

}  // namespace
}  // namespace vell::motion
