// Motions by character, line, line position, column and buffer end, run on
// a real model.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "core/model.h"
#include "editor/model.h"
#include "motion/basic.h"
#include "motion/jump.h"
#include "unit/step.h"

namespace vell::motion {
namespace {

using core::Position;
using testsupport::Step;

// Counts of this size check that a motion limits its target and does not simply add: the target
// wanted on "abc" is still column 3 for l and column 2 for the bar.
constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
// The smallest value has no positive counterpart in its type. Working out 2 - kMin for h from
// column 2, or kMin - 1 for the bar, would overflow a signed integer, so a count below one has to
// be dealt with before the arithmetic.
constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();

// Sixteen bytes, so that columns 8 and 9 in the vertical cases lie inside it, while the lines of
// 0, 2 and 3 bytes set beside it force the column to be clamped.
const std::string kLong = "0123456789abcdef";

// Positions are written row first, then column, both from 0: {1, 3} is the fourth column of the
// second line.
struct MoveCase {
  std::string name;
  std::vector<std::string> lines;
  Position start;
  // All steps share one model, so the second starts where the first ended. A false as a step's
  // third value marks a motion run without a count of its own: Step{MoveToBottom, 1, false} wants
  // the last line, while Step{MoveToBottom, 3} wants row 2.
  std::vector<Step> steps;  // executed one after the other
  // The column may equal the line's length, one past its last byte, as in {0, 3} on "abc".
  Position want;
};

class LineMotionTest : public testing::TestWithParam<MoveCase> {};

// The model is built inside the body, so no case sees a cursor left behind by another and the
// cases can run in any order.
TEST_P(LineMotionTest, EndsWhereExpected) {
  const MoveCase& c = GetParam();
  auto m = editor::NewModel(c.lines, c.start);
  // A step hands back an optional error, and std::nullopt means none. A motion that cannot move,
  // such as l at the end of a line, must therefore stay silent. EXPECT_EQ does not end the test,
  // so the cursor is still compared after a step that fails.
  for (const auto& s : c.steps) EXPECT_EQ(s(*m), std::nullopt);
  EXPECT_EQ(m->GetCursorPosition(), c.want);
  // No motion touches the text, the mode or the anchor.
  EXPECT_EQ(m->Text().ToVector(), c.lines);
  EXPECT_EQ(m->Mode(), core::NormalMode);
  // The case passes no anchor to NewModel, and 0 is expected wherever the cursor starts. A motion
  // that dragged the anchor along would fail here in any case that ends away from the origin.
  EXPECT_EQ(m->AnchorX(), 0);
  EXPECT_EQ(m->AnchorY(), 0);
}

// The right-hand limit differs by motion. On "abc" both l and the dollar motion may rest at column
// 3, one past the last byte, but the bar stops on the last byte: count 5 asks for index 4 and gets
// 2. The caret skips leading blanks, so "  \tabc" gives 3, yet on four spaces it stops at 3 and
// not at 4.
INSTANTIATE_TEST_SUITE_P(
    Horizontal, LineMotionTest,
    testing::Values(
        MoveCase{"l_reaches_one_past_end", {"abc"}, {0, 2}, {Step{MoveRight, 1}}, {0, 3}},
        MoveCase{"l_past_end_stays", {"abc"}, {0, 2}, {Step{MoveRight, 1}, Step{MoveRight, 1}}, {0, 3}},
        MoveCase{"l_count_stops_at_end", {"abcdef"}, {0, 1}, {Step{MoveRight, 3}}, {0, 4}},
        MoveCase{"l_huge_count", {"abc"}, {0, 0}, {Step{MoveRight, kMax}}, {0, 3}},
        MoveCase{"l_empty_line", {""}, {0, 0}, {Step{MoveRight, 1}}, {0, 0}},
        MoveCase{"l_negative_count_stays", {"abc"}, {0, 1}, {Step{MoveRight, -4}}, {0, 1}},
        MoveCase{"h_count_to_zero", {"abc"}, {0, 3}, {Step{MoveLeft, 5}}, {0, 0}},
        MoveCase{"h_one", {"abc"}, {0, 2}, {Step{MoveLeft, 1}}, {0, 1}},
        MoveCase{"h_at_zero_stays", {"abc"}, {0, 0}, {Step{MoveLeft, 1}}, {0, 0}},
        MoveCase{"h_huge_count", {"abc"}, {0, 2}, {Step{MoveLeft, kMax}}, {0, 0}},
        MoveCase{"h_negative_count_stays", {"abc"}, {0, 2}, {Step{MoveLeft, kMin}}, {0, 2}},
        MoveCase{"zero_to_start", {"  abc"}, {0, 4}, {Step{MoveToLineStart}}, {0, 0}},
        MoveCase{"dollar_one_past_end", {"abc"}, {0, 0}, {Step{MoveToLineEnd}}, {0, 3}},
        MoveCase{"dollar_empty_line", {""}, {0, 0}, {Step{MoveToLineEnd}}, {0, 0}},
        MoveCase{"caret_past_spaces_and_tab", {"  \tabc"}, {0, 5}, {Step{MoveToLineContentStart}},
                 {0, 3}},
        MoveCase{"caret_all_blanks_last_blank", {"    "}, {0, 0}, {Step{MoveToLineContentStart}},
                 {0, 3}},
        MoveCase{"caret_empty_line", {""}, {0, 0}, {Step{MoveToLineContentStart}}, {0, 0}},
        MoveCase{"caret_no_blanks", {"abc"}, {0, 2}, {Step{MoveToLineContentStart}}, {0, 0}},
        // Only space and tab are blank: other white space is content.
        MoveCase{"caret_newline_byte_is_content", {" \rx"}, {0, 2}, {Step{MoveToLineContentStart}},
                 {0, 1}},
        MoveCase{"bar_count_one", {"abcdefg"}, {0, 5}, {Step{MoveToColumn, 1}}, {0, 0}},
        MoveCase{"bar_count_five", {"abcdefg"}, {0, 0}, {Step{MoveToColumn, 5}}, {0, 4}},
        MoveCase{"bar_count_past_line", {"abc"}, {0, 0}, {Step{MoveToColumn, 5}}, {0, 2}},
        MoveCase{"bar_empty_line", {""}, {0, 0}, {Step{MoveToColumn, 5}}, {0, 0}},
        MoveCase{"bar_huge_count", {"abc"}, {0, 0}, {Step{MoveToColumn, kMax}}, {0, 2}},
        // The stored row's count never reaches the motion through the
        // handler, but run as it is it must not put the cursor before the
        // line.
        MoveCase{"bar_count_zero", {"abc"}, {0, 2}, {Step{MoveToColumn, 0}}, {0, 0}},
        MoveCase{"bar_most_negative_count", {"abc"}, {0, 2}, {Step{MoveToColumn, kMin}}, {0, 0}}),
    [](const auto& info) { return info.param.name; });

// The row is settled first and the column is then cut to the length of the line reached. From
// column 8 of kLong, one j onto "abc" gives 3 and a second j keeps 3, whereas a single 2j never
// consults "abc" and keeps 8. Counts for G and gg are line numbers from 1, so count 3 means row 2.
INSTANTIATE_TEST_SUITE_P(
    Vertical, LineMotionTest,
    testing::Values(
        MoveCase{"j_last_line_stays", {"a", "b"}, {1, 0}, {Step{MoveDown, 1}}, {1, 0}},
        MoveCase{"j_count_stops_at_last", {"a", "b"}, {0, 0}, {Step{MoveDown, 3}}, {1, 0}},
        MoveCase{"j_count", {"a", "b", "c", "d"}, {0, 0}, {Step{MoveDown, 2}}, {2, 0}},
        MoveCase{"j_huge_count", {"a", "b", "c"}, {0, 0}, {Step{MoveDown, kMax}}, {2, 0}},
        MoveCase{"j_negative_count_stays", {"a", "b"}, {0, 0}, {Step{MoveDown, -1}}, {0, 0}},
        MoveCase{"j_onto_short_line_clamps", {kLong, "abc"}, {0, 8}, {Step{MoveDown, 1}}, {1, 3}},
        // No wanted column is remembered: the clamped column is kept.
        MoveCase{"j_j_keeps_clamped_column", {kLong, "abc", kLong}, {0, 8},
                 {Step{MoveDown, 1}, Step{MoveDown, 1}}, {2, 3}},
        // The column is clamped once, at the end.
        MoveCase{"2j_over_short_line", {kLong, "abc", kLong}, {0, 8}, {Step{MoveDown, 2}}, {2, 8}},
        MoveCase{"j_onto_empty_line", {kLong, ""}, {0, 8}, {Step{MoveDown, 1}}, {1, 0}},
        MoveCase{"k_first_line_stays", {"a", "b"}, {0, 0}, {Step{MoveUp, 1}}, {0, 0}},
        MoveCase{"k_count", {"a", "b", "c", "d"}, {3, 0}, {Step{MoveUp, 2}}, {1, 0}},
        MoveCase{"k_huge_count", {"a", "b", "c"}, {2, 0}, {Step{MoveUp, kMax}}, {0, 0}},
        MoveCase{"2k_over_short_line", {kLong, "abc", kLong}, {2, 9}, {Step{MoveUp, 2}}, {0, 9}},
        MoveCase{"k_onto_short_line_clamps", {"ab", kLong}, {1, 9}, {Step{MoveUp, 1}}, {0, 2}},
        MoveCase{"G_last_line", {"a", "b", "c", "d", "e", "f", "g", "h", "i", "j"}, {2, 0},
                 {Step{MoveToBottom, 1, false}}, {9, 0}},
        MoveCase{"G_keeps_column_if_it_fits", {"abcdef", "x", "abcdef"}, {0, 4},
                 {Step{MoveToBottom, 1, false}}, {2, 4}},
        MoveCase{"G_clamps_column", {"abcdef", "xy"}, {0, 4}, {Step{MoveToBottom, 1, false}}, {1, 2}},
        // A count names the line, from 1, kept inside the buffer.
        MoveCase{"count_G_goes_to_line", {"a", "b", "c", "d"}, {0, 0}, {Step{MoveToBottom, 3}}, {2, 0}},
        MoveCase{"count_gg_goes_to_line", {"a", "b", "c", "d"}, {3, 0}, {Step{MoveToTop, 2}}, {1, 0}},
        MoveCase{"count_G_past_the_end", {"a", "b", "c"}, {0, 0}, {Step{MoveToBottom, kMax}}, {2, 0}},
        MoveCase{"count_gg_below_one", {"a", "b", "c"}, {2, 0}, {Step{MoveToTop, kMin}}, {0, 0}},
        MoveCase{"count_G_clamps_column", {"abcdef", "xy", "z"}, {0, 4}, {Step{MoveToBottom, 2}}, {1, 2}},
        MoveCase{"gg_first_line", {"abc", "b", "c"}, {2, 0}, {Step{MoveToTop, 1, false}}, {0, 0}},
        MoveCase{"gg_clamps_column", {"ab", "abcdef"}, {1, 5}, {Step{MoveToTop, 1, false}}, {0, 2}},
        MoveCase{"gg_keeps_column_if_it_fits", {"abcdef", "abcdef"}, {1, 5}, {Step{MoveToTop, 1, false}},
                 {0, 5}}),
    [](const auto& info) { return info.param.name; });

// Every motion on a buffer of one empty line, and on a buffer that has lost
// all its lines, leaves the cursor at the origin.
TEST(LineMotionEmpty, EveryMotionStaysAtOrigin) {
  // The last two entries scroll by half a page, which is why the loop below also sets a window
  // height.
  const std::vector<Step> all = {
      Step{MoveDown, 1},         Step{MoveUp, 1},          Step{MoveLeft, 1},
      Step{MoveRight, 1},        Step{MoveDown, kMax},     Step{MoveRight, kMax},
      Step{MoveToTop, 1, false},         Step{MoveToBottom, 1, false},     Step{MoveToLineStart},
      Step{MoveToLineEnd},     Step{MoveToLineContentStart}, Step{MoveToColumn, 3},
      Step{ScrollDownHalfPage}, Step{ScrollUpHalfPage}};
  for (const std::vector<std::string>& lines :
       {std::vector<std::string>{""}, std::vector<std::string>{}}) {
    for (std::size_t i = 0; i < all.size(); ++i) {
      // A new model for every motion keeps a cursor moved wrongly by one entry from spoiling the
      // result of the next.
      auto m = editor::NewModel(lines, {0, 0});
      // Set explicitly so that the scrolls do not depend on the height a new model starts with.
      m->ActiveWindow().Height = 22;
      EXPECT_EQ(all[i](*m), std::nullopt);
      // With no lines the expected row is still 0, not the -1 that "size minus one" would give for
      // a last row.
      EXPECT_EQ(m->GetCursorPosition(), (Position{0, 0}))
          << "motion " << i << " on " << lines.size() << " lines";
    }
  }
}

// A huge count answers at once: the vertical motions do not step line by
// line.
TEST(LineMotionCount, HugeCountOnLargeBufferIsImmediate) {
  std::vector<std::string> lines(200000, "x");
  auto m = editor::NewModel(lines, {0, 0});
  // No clock is read. A loop that ran once per count would not finish in any useful time, so
  // reaching the next line is itself the check on speed.
  MoveDown(*m, testsupport::CountParams(kMax));
  EXPECT_EQ(m->CursorY(), 199999);
  // This count is far above the 199999 rows there are to climb, so the row must stop at 0 and not
  // go negative.
  MoveUp(*m, testsupport::CountParams(999999999));
  EXPECT_EQ(m->CursorY(), 0);
}

}  // namespace
}  // namespace vell::motion
