// The half-page scrolls and the command-line cursor motions.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "core/params.h"
#include "editor/model.h"
#include "motion/cmdline_cursor.h"
#include "motion/jump.h"

namespace vell::motion {
namespace {

// Both halves build a small model, put it in a known state, run one command on it and read the
// state back. The half-page cases watch the scroll offset and the cursor line together, because
// the scroll is settled first and the margins then bound the cursor. The command-line cases watch
// a byte offset into the command text.
constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();

struct ScrollCase {
  std::string name;
  std::int64_t lines;
  std::int64_t viewH;  // text rows; the window is two rows taller
  std::int64_t scrollOff;
  std::int64_t scrollY;
  std::int64_t cursorY;
  bool down;
  std::int64_t wantScrollY;
  std::int64_t wantCursorY;
};

class HalfPageTest : public testing::TestWithParam<ScrollCase> {};

TEST_P(HalfPageTest, MovesScrollAndCursor) {
  const ScrollCase& c = GetParam();
  auto m = editor::NewModel(std::vector<std::string>(static_cast<std::size_t>(c.lines), "text"),
                            {c.cursorY, 0});
  // A viewH of 0 leaves only the two extra rows, and -2 makes the height 0. Both rows expect
  // scroll and cursor to stay where they are.
  m->ActiveWindow().Height = c.viewH + 2;
  // auto makes s a copy, so the new scroll-off reaches the model only through SetSettings.
  auto s = m->Settings();
  s.ScrollOff = c.scrollOff;
  m->SetSettings(s);
  m->SetScrollY(c.scrollY);
  if (c.down) {
    EXPECT_EQ(ScrollDownHalfPage(*m, core::Params{}), std::nullopt);
  } else {
    EXPECT_EQ(ScrollUpHalfPage(*m, core::Params{}), std::nullopt);
  }
  EXPECT_EQ(m->ScrollY(), c.wantScrollY);
  EXPECT_EQ(m->CursorY(), c.wantCursorY);
}

// In down_from_top half of 20 rows is 10, so the scroll goes to 10 and the cursor to 10, then on
// to 10 + 8 = 18 for the top margin. From row 15 the cursor would reach 25, but the bottom margin
// holds it at 10 + 20 - 1 - 8 = 21. Near the end the cursor moves only as far as the scroll did:
// 75 to 80 takes 85 to 90. A negative scroll-off counts as 0.
INSTANTIATE_TEST_SUITE_P(
    Examples, HalfPageTest,
    testing::Values(
        ScrollCase{"down_from_top", 100, 20, 8, 0, 0, true, 10, 18},
        ScrollCase{"up_back_to_top", 100, 20, 8, 10, 18, false, 0, 8},
        ScrollCase{"down_to_limit_keeps_row", 100, 20, 8, 75, 85, true, 80, 90},
        ScrollCase{"down_keeps_row_in_middle", 100, 20, 8, 30, 40, true, 40, 50},
        ScrollCase{"up_keeps_row_in_middle", 100, 20, 8, 40, 50, false, 30, 40},
        ScrollCase{"down_row_below_margin", 100, 20, 8, 0, 15, true, 10, 21},
        ScrollCase{"down_short_buffer_to_last_line", 5, 20, 8, 0, 0, true, 0, 4},
        ScrollCase{"up_short_buffer_held_at_last_line", 5, 20, 8, 0, 4, false, 0, 4},
        ScrollCase{"down_at_end_moves_only_to_margin", 100, 20, 8, 80, 99, true, 80, 91},
        // The margins cross (10 - 8 - 1 = 1): the bottom one wins.
        ScrollCase{"down_margins_cross", 100, 10, 8, 0, 0, true, 5, 6},
        ScrollCase{"up_margins_cross", 100, 10, 8, 20, 25, false, 15, 16},
        ScrollCase{"odd_height_rounds_half_down", 100, 21, 0, 0, 0, true, 10, 10},
        ScrollCase{"no_size_yet_down", 100, 0, 8, 0, 3, true, 0, 3},
        ScrollCase{"no_size_yet_up", 100, -2, 8, 5, 6, false, 5, 6},
        // Scroll-off as the user may set it: nothing overflows, the cursor
        // stays inside the buffer.
        ScrollCase{"huge_scrolloff", 100, 20, kMax, 0, 3, true, 10, 0},
        ScrollCase{"most_negative_scrolloff", 100, 20, kMin, 0, 3, true, 10, 13},
        ScrollCase{"negative_scrolloff_up", 100, 20, -5, 50, 52, false, 40, 42}),
    [](const auto& info) { return info.param.name; });

TEST(HalfPage, ClampsColumnOnTheNewLine) {
  std::vector<std::string> lines(100, "0123456789");
  lines[18] = "ab";
  auto m = editor::NewModel(lines, {0, 7});
  m->ActiveWindow().Height = 22;
  EXPECT_EQ(ScrollDownHalfPage(*m, core::Params{}), std::nullopt);
  EXPECT_EQ(m->GetCursorPosition(), (core::Position{18, 2}));
}

struct CommandCursorCase {
  std::string name;
  std::string text;
  // A byte offset from 0 up to the text's size; 3 in "set" is the place after the last byte.
  std::int64_t cursor;
  bool right;
  std::int64_t want;
};

class CommandCursorTest : public testing::TestWithParam<CommandCursorCase> {};

TEST_P(CommandCursorTest, MovesOneByteWithinText) {
  const CommandCursorCase& c = GetParam();
  auto m = editor::NewModel({""}, {0, 0});
  m->SetCommand(c.text);
  m->SetCommandCursor(c.cursor);
  if (c.right) {
    EXPECT_EQ(MoveCommandRight(*m, core::Params{}), std::nullopt);
  } else {
    EXPECT_EQ(MoveCommandLeft(*m, core::Params{}), std::nullopt);
  }
  EXPECT_EQ(m->CommandCursor(), c.want);
  // Moving the command cursor must leave both the command text and the buffer's cursor alone.
  EXPECT_EQ(m->Command(), c.text);
  EXPECT_EQ(m->GetCursorPosition(), (core::Position{0, 0}));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CommandCursorTest,
    testing::Values(CommandCursorCase{"left_at_start_stays", "set", 0, false, 0},
                    CommandCursorCase{"left", "set", 2, false, 1},
                    CommandCursorCase{"right", "set", 1, true, 2},
                    CommandCursorCase{"right_at_end_stays", "set", 3, true, 3},
                    CommandCursorCase{"right_on_empty_text", "", 0, true, 0}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace vell::motion
