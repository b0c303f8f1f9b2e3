// g_, + and - (enter is +), and the first non-blank they go to.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/line_source.h"
#include "motion/line_pos.h"

namespace vell::motion {
namespace {

using core::Position;

// A line of blanks only has no such character, and the last blank is taken: three spaces give 2.
// An empty line gives 0. Columns are bytes, so é after a tab starts at 1.
TEST(FirstNonBlankTest, Table) {
  struct Case {
    std::string line;
    std::int64_t want;
  };
  for (const Case& c : {Case{"abc", 0}, Case{"  \tx y", 3}, Case{"   ", 2}, Case{"", 0}, Case{"\t\xC3\xA9", 1}}) {
    EXPECT_EQ(FirstNonBlank(c.line), c.want) << '"' << c.line << '"';
  }
}

// In the last line the tab is at 0, "five" at 1 to 4, é at 5 and 6, then two blanks. Its last
// non-blank is therefore 5, the first byte of é.
const std::vector<std::string> kText = {"  one  ", "two", "", "   ", "\tfive\xC3\xA9 \t"};

enum class Which { LastNonBlank, Down, Up };

// count is passed on unchanged to the function which selects; an empty want means the motion
// fails.
struct LineCase {
  std::string name;
  Which which;
  Position start;
  std::int64_t count;
  std::optional<Position> want;
};

class LinePosTest : public testing::TestWithParam<LineCase> {};

TEST_P(LinePosTest, LandsWhereExpected) {
  const LineCase& c = GetParam();
  const core::VectorLines text(kText);
  std::optional<Position> got;
  switch (c.which) {
    case Which::LastNonBlank: got = LastNonBlank(text, c.start, c.count); break;
    case Which::Down: got = LineDownFirstNonBlank(text, c.start, c.count); break;
    case Which::Up: got = LineUpFirstNonBlank(text, c.start, c.count); break;
  }
  EXPECT_EQ(got, c.want);
}

INSTANTIATE_TEST_SUITE_P(
    Table, LinePosTest,
    testing::Values(LineCase{"g_trailing_blanks", Which::LastNonBlank, {0, 0}, 1, Position{0, 4}},
                    LineCase{"g_count_goes_down", Which::LastNonBlank, {0, 0}, 2, Position{1, 2}},
                    LineCase{"g_empty_line", Which::LastNonBlank, {2, 0}, 1, Position{2, 0}},
                    LineCase{"g_blank_line", Which::LastNonBlank, {3, 1}, 1, Position{3, 0}},
                    LineCase{"g_multibyte_last", Which::LastNonBlank, {4, 0}, 1, Position{4, 5}},
                    LineCase{"g_huge_count_clamps", Which::LastNonBlank, {0, 0}, 999999999, Position{4, 5}},
                    LineCase{"plus", Which::Down, {0, 3}, 1, Position{1, 0}},
                    LineCase{"plus_count", Which::Down, {0, 0}, 4, Position{4, 1}},
                    LineCase{"plus_to_blank_line", Which::Down, {2, 0}, 1, Position{3, 2}},
                    LineCase{"plus_huge_count_clamps", Which::Down, {1, 0}, 999999999, Position{4, 1}},
                    LineCase{"plus_on_last_line_fails", Which::Down, {4, 0}, 1, std::nullopt},
                    LineCase{"minus", Which::Up, {1, 0}, 1, Position{0, 2}},
                    LineCase{"minus_huge_count_clamps", Which::Up, {4, 0}, 999999999, Position{0, 2}},
                    LineCase{"minus_on_first_line_fails", Which::Up, {0, 0}, 1, std::nullopt},
                    LineCase{"line_out_of_range_is_clamped", Which::Up, {50, 0}, 1, Position{3, 2}}),
    [](const auto& info) { return info.param.name; });

// With no lines at all, the line motions fail as they do at an edge, but LastNonBlank still
// answers with the origin.
TEST(LinePosEmptyBufferTest, NothingToGoTo) {
  const std::vector<std::string> none;
  const core::VectorLines text(none);
  EXPECT_EQ(LineDownFirstNonBlank(text, {0, 0}, 1), std::nullopt);
  EXPECT_EQ(LineUpFirstNonBlank(text, {0, 0}, 1), std::nullopt);
  EXPECT_EQ(LastNonBlank(text, {0, 0}, 1), (Position{0, 0}));
}

}  // namespace
}  // namespace vell::motion
