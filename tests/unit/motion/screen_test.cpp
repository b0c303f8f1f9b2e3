// H M L, the page and line scrolls, and zt zz zb, over a view onto a
// hundred-line buffer ten rows high unless a case says otherwise.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <string>

#include "motion/screen.h"

namespace vell::motion {
namespace {

// Two tables drive the screen functions with plain numbers: a View and a cursor line go in, and a
// line or a ViewPlace comes out, so no model is needed. The first table covers the lines H, M and
// L pick inside a view that stays put. The second covers commands that move the view, where the
// cursor may have to follow.
constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();

// With ten rows over a hundred lines, a top of 90 puts the last line, 99, on the bottom row. The
// scrolling cases stop there.
View view(std::int64_t top, std::int64_t scrollOff = 0) { return View{top, 10, 100, scrollOff}; }

struct ScreenLineCase {
  std::string name;
  View v;
  char key;  // H, M or L
  std::int64_t count;
  std::int64_t want;
};

class ScreenLineTest : public testing::TestWithParam<ScreenLineCase> {};

TEST_P(ScreenLineTest, LandsOnTheLine) {
  const ScreenLineCase& c = GetParam();
  // M takes no count, so its rows carry a 1 that is not read. A key other than the three would
  // leave got at 0.
  std::int64_t got = 0;
  if (c.key == 'H') got = ScreenTopLine(c.v, c.count);
  if (c.key == 'M') got = ScreenMiddleLine(c.v);
  if (c.key == 'L') got = ScreenBottomLine(c.v, c.count);
  EXPECT_EQ(got, c.want);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ScreenLineTest,
    testing::Values(ScreenLineCase{"H", view(20), 'H', 1, 20}, ScreenLineCase{"H_count", view(20), 'H', 3, 22},
                    ScreenLineCase{"H_count_past_view", view(20), 'H', 50, 29},
                    ScreenLineCase{"H_huge_count", view(20), 'H', kMax, 29},
                    ScreenLineCase{"H_keeps_margin", view(20, 2), 'H', 1, 22},
                    ScreenLineCase{"H_no_margin_at_buffer_start", view(0, 2), 'H', 1, 0},
                    ScreenLineCase{"L", view(20), 'L', 1, 29}, ScreenLineCase{"L_count", view(20), 'L', 3, 27},
                    ScreenLineCase{"L_keeps_margin", view(20, 2), 'L', 1, 27},
                    ScreenLineCase{"L_no_margin_at_buffer_end", view(90, 2), 'L', 1, 99},
                    ScreenLineCase{"L_huge_count", view(20), 'L', kMax, 20},
                    ScreenLineCase{"M", view(20), 'M', 1, 24},
                    ScreenLineCase{"M_of_short_buffer", View{0, 10, 5, 0}, 'M', 1, 2},
                    ScreenLineCase{"L_of_short_buffer", View{0, 10, 5, 0}, 'L', 1, 4},
                    ScreenLineCase{"degenerate_view", View{-5, 0, 0, -3}, 'L', 1, 0},
                    ScreenLineCase{"margin_larger_than_half_view", View{20, 4, 100, 50}, 'H', 1, 21}),
    [](const auto& info) { return info.param.name; });

enum class Scroll { PageDown, PageUp, Lines, Top, Middle, Bottom };

struct ScrollCase {
  std::string name;
  View v;
  std::int64_t cursor;
  Scroll scroll;
  std::int64_t amount;  // the count, or the lines for Scroll::Lines
  // Empty means the command fails, as a page scroll does at either end. A line scroll at its limit
  // gives back the unchanged place instead.
  std::optional<ViewPlace> want;
};

class ScrollTest : public testing::TestWithParam<ScrollCase> {};

TEST_P(ScrollTest, MovesViewAndCursor) {
  const ScrollCase& c = GetParam();
  std::optional<ViewPlace> got;
  switch (c.scroll) {
    case Scroll::PageDown: got = PageForward(c.v, c.cursor, c.amount); break;
    case Scroll::PageUp: got = PageBackward(c.v, c.cursor, c.amount); break;
    // A positive amount moves the view down and a negative one up. A top already past 90 is not
    // pulled back by scrolling down.
    case Scroll::Lines: got = ScrollView(c.v, c.cursor, c.amount); break;
    case Scroll::Top: got = Reposition(c.v, c.cursor, ViewAnchor::Top); break;
    case Scroll::Middle: got = Reposition(c.v, c.cursor, ViewAnchor::Middle); break;
    case Scroll::Bottom: got = Reposition(c.v, c.cursor, ViewAnchor::Bottom); break;
  }
  // ASSERT ends the test on a mismatch, so below it a filled got guarantees that c.want can be
  // dereferenced too.
  ASSERT_EQ(got.has_value(), c.want.has_value());
  if (got) {
    EXPECT_EQ(got->Top, c.want->Top);
    EXPECT_EQ(got->CursorLine, c.want->CursorLine);
  }
}

// ViewPlace lists the cursor line first and the top second, so {9, 8} is a cursor on 9 in a view
// from 8. A height of 2 would make a page of no lines, so a page is at least one. The kMax rows
// must end at the limit although 20 + kMax does not fit in 64 bits.
INSTANTIATE_TEST_SUITE_P(
    Table, ScrollTest,
    testing::Values(
        // A page is the height less two lines.
        ScrollCase{"page_down", view(0), 0, Scroll::PageDown, 1, ViewPlace{8, 8}},
        ScrollCase{"page_down_cursor_still_visible", view(0), 9, Scroll::PageDown, 1, ViewPlace{9, 8}},
        ScrollCase{"page_down_margin", view(0, 2), 0, Scroll::PageDown, 1, ViewPlace{10, 8}},
        ScrollCase{"page_down_count", view(0), 0, Scroll::PageDown, 2, ViewPlace{16, 16}},
        ScrollCase{"page_down_stops_with_last_line_at_bottom", view(85), 85, Scroll::PageDown, 1,
                   ViewPlace{90, 90}},
        ScrollCase{"page_down_huge_count", view(0), 0, Scroll::PageDown, kMax, ViewPlace{90, 90}},
        ScrollCase{"page_down_at_end_fails", view(90), 95, Scroll::PageDown, 1, std::nullopt},
        ScrollCase{"page_up", view(20), 25, Scroll::PageUp, 1, ViewPlace{21, 12}},
        ScrollCase{"page_up_to_start", view(5), 14, Scroll::PageUp, 1, ViewPlace{9, 0}},
        ScrollCase{"page_up_huge_count", view(50), 55, Scroll::PageUp, kMax, ViewPlace{9, 0}},
        ScrollCase{"page_up_at_start_fails", view(0), 3, Scroll::PageUp, 1, std::nullopt},
        ScrollCase{"tiny_view_pages_by_one", View{10, 2, 100, 0}, 10, Scroll::PageDown, 1, ViewPlace{11, 11}},
        // ctrl+e and ctrl+y: the cursor keeps its line while it can.
        ScrollCase{"ctrl_e_cursor_stays", view(20), 25, Scroll::Lines, 1, ViewPlace{25, 21}},
        ScrollCase{"ctrl_e_cursor_pushed", view(20), 20, Scroll::Lines, 1, ViewPlace{21, 21}},
        ScrollCase{"ctrl_e_margin", view(20, 2), 22, Scroll::Lines, 1, ViewPlace{23, 21}},
        ScrollCase{"ctrl_e_count", view(20), 20, Scroll::Lines, 5, ViewPlace{25, 25}},
        ScrollCase{"ctrl_e_at_end_does_nothing", view(90), 95, Scroll::Lines, 1, ViewPlace{95, 90}},
        ScrollCase{"ctrl_e_huge", view(20), 20, Scroll::Lines, kMax, ViewPlace{90, 90}},
        ScrollCase{"ctrl_e_past_limit_is_left", view(95), 97, Scroll::Lines, 1, ViewPlace{97, 95}},
        ScrollCase{"ctrl_y_cursor_pushed", view(20), 29, Scroll::Lines, -1, ViewPlace{28, 19}},
        ScrollCase{"ctrl_y_at_start_does_nothing", view(0), 3, Scroll::Lines, -1, ViewPlace{3, 0}},
        ScrollCase{"ctrl_y_huge", view(20), 29, Scroll::Lines, kMin, ViewPlace{9, 0}},
        // zt zz zb.
        ScrollCase{"zt", view(0), 50, Scroll::Top, 0, ViewPlace{50, 50}},
        ScrollCase{"zt_margin", view(0, 2), 50, Scroll::Top, 0, ViewPlace{50, 48}},
        ScrollCase{"zt_last_line", view(0), 99, Scroll::Top, 0, ViewPlace{99, 99}},
        ScrollCase{"zz", view(0), 50, Scroll::Middle, 0, ViewPlace{50, 46}},
        ScrollCase{"zz_near_start", view(30), 2, Scroll::Middle, 0, ViewPlace{2, 0}},
        ScrollCase{"zb", view(0), 50, Scroll::Bottom, 0, ViewPlace{50, 41}},
        ScrollCase{"zb_margin", view(0, 2), 50, Scroll::Bottom, 0, ViewPlace{50, 43}},
        ScrollCase{"zb_near_start", view(30), 3, Scroll::Bottom, 0, ViewPlace{3, 0}},
        ScrollCase{"z_cursor_out_of_range", view(0), 500, Scroll::Top, 0, ViewPlace{99, 99}}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace vell::motion
