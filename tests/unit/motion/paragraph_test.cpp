// { and } over paragraphs that empty lines separate.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/line_source.h"
#include "motion/paragraph.h"

namespace vell::motion {
namespace {

using core::Position;

// Each table row runs one paragraph motion over its own lines and compares the position it
// returns. Most rows share kText, whose empty lines are 2, 3 and 6, so it holds both a run of
// empty lines and a single one. The remaining rows bring small buffers for the edges.
const std::vector<std::string> kText = {"a", "bc", "", "", "d", "e", "", "fgh"};

struct ParagraphCase {
  std::string name;
  std::vector<std::string> lines;
  Position start;
  bool forward;
  std::int64_t count;
  Position want;
};

class ParagraphTest : public testing::TestWithParam<ParagraphCase> {};

TEST_P(ParagraphTest, StopsAtEmptyLines) {
  const ParagraphCase& c = GetParam();
  const core::VectorLines text(c.lines);
  const Position got =
      c.forward ? ParagraphForward(text, c.start, c.count) : ParagraphBackward(text, c.start, c.count);
  EXPECT_EQ(got, c.want);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ParagraphTest,
    testing::Values(ParagraphCase{"fwd_one", kText, {0, 0}, true, 1, {2, 0}},
                    ParagraphCase{"fwd_from_empty_skips_the_run", kText, {2, 0}, true, 1, {6, 0}},
                    ParagraphCase{"fwd_two", kText, {1, 1}, true, 2, {6, 0}},
                    ParagraphCase{"fwd_past_last_goes_to_end", kText, {0, 0}, true, 3, {7, 3}},
                    ParagraphCase{"fwd_huge_count", kText, {0, 0}, true, 999999999, {7, 3}},
                    ParagraphCase{"fwd_at_end_stays", kText, {7, 1}, true, 1, {7, 3}},
                    ParagraphCase{"fwd_ends_on_trailing_empty", {"a", ""}, {0, 0}, true, 5, {1, 0}},
                    ParagraphCase{"back_one", kText, {5, 0}, false, 1, {3, 0}},
                    ParagraphCase{"back_from_empty_skips_the_run", kText, {3, 0}, false, 1, {0, 0}},
                    ParagraphCase{"back_two", kText, {7, 2}, false, 2, {3, 0}},
                    ParagraphCase{"back_huge_count", kText, {7, 2}, false, 999999999, {0, 0}},
                    // A line of blanks is part of its paragraph.
                    ParagraphCase{"blank_line_is_not_a_boundary", {"a", "  ", "b"}, {0, 0}, true, 1, {2, 1}},
                    ParagraphCase{"line_out_of_range", kText, {100, 0}, false, 1, {6, 0}},
                    ParagraphCase{"empty_buffer", {}, {0, 0}, true, 1, {0, 0}}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace vell::motion
