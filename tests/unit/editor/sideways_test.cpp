// Sideways scrolling: the first text column shown (the window's ScrollX)
// moves by half the text width whenever the cursor leaves the text area,
// the gutter stays, and every row shows the same columns of its line.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "screen.h"
#include "tui/painter.h"

namespace vell::viewtest {
namespace {

const std::string kLine = "0123456789abcdefghijklmnopqrstuvwxyz";  // 36 cells

// What a terminal of width cells shows of a screen row (without the
// attribute reset the painter ends a styled row with).
std::string painted(const std::string& row, std::int64_t width) {
  std::int64_t cells = 0;
  std::string out = tui::Painter::RenderRow(row, width, true, cells);
  if (out.ends_with("\x1b[0m")) out.resize(out.size() - 4);
  return Annotate(out);
}

std::string rawRow(const editor::Model& m, std::size_t r) {
  const std::string screen = m.View();
  std::size_t at = 0;
  for (std::size_t k = 0; k < r; ++k) at = screen.find('\n', at) + 1;
  return screen.substr(at, screen.find('\n', at) - at);
}

void moveTo(editor::Model& m, std::int64_t col) {
  m.SetCursorX(col);
  m.AdjustScroll();
}

// The same walk along the line with and without the gutter: 20 text cells
// either way, so steps of 10.
TEST(Sideways, RightAndBackByHalfTheTextWidth) {
  struct Step {
    std::int64_t col;
    std::int64_t scroll;
    std::string text;  // the cursor row's 20 cells from the first one shown
  };
  const std::vector<Step> steps = {
      {19, 0, "0123456789abcdefghi" + Cur("j")},
      {20, 10, "abcdefghij" + Cur("k") + "lmnopqrst"},
      {29, 10, "abcdefghijklmnopqrs" + Cur("t")},
      {35, 20, "klmnopqrstuvwxy" + Cur("z")},
      {20, 20, Cur("k") + "lmnopqrstuvwxyz"},
      {19, 10, "abcdefghi" + Cur("j") + "klmnopqrst"},
      {0, 0, Cur("0") + "123456789abcdefghij"},
      // A jump takes as many steps as it needs at once.
      {35, 20, "klmnopqrstuvwxy" + Cur("z")},
      {5, 0, "01234" + Cur("5") + "6789abcdefghij"},
  };
  for (bool gutter : {false, true}) {
    SCOPED_TRACE(gutter ? "gutter" : "no gutter");
    const std::int64_t width = gutter ? 25 : 20;
    auto m = Sized({kLine, "ABCDEFGHIJKLMNOPQRSTUVWXYZ!@#$%^&*()", "short"}, {0, 0}, width, 6);
    SetGutter(*m, gutter, false);
    for (const auto& st : steps) {
      SCOPED_TRACE(st.col);
      moveTo(*m, st.col);
      EXPECT_EQ(m->ActiveWindow().ScrollX, st.scroll);
      const auto rows = Rows(*m);
      const std::string g0 = gutter ? Gut("   1 ", true) : "";
      EXPECT_EQ(rows[0], g0 + st.text);
      // The other rows show the same columns, a short line nothing.
      const std::string g1 = gutter ? Gut("   2 ", false) : "";
      EXPECT_EQ(rows[1], g1 + std::string("ABCDEFGHIJKLMNOPQRSTUVWXYZ!@#$%^&*()").substr(
                                 static_cast<std::size_t>(st.scroll), 20));
      EXPECT_EQ(rows[2], (gutter ? Gut("   3 ", false) : "") +
                             std::string("short").substr(std::min<std::size_t>(5, static_cast<std::size_t>(st.scroll))));
      // The row is what the terminal shows: the gutter and 20 cells.
      EXPECT_EQ(painted(rawRow(*m, 1), width),
                g1 + std::string("ABCDEFGHIJKLMNOPQRSTUVWXYZ!@#$%^&*()").substr(static_cast<std::size_t>(st.scroll), 20));
    }
  }
}

TEST(Sideways, LineBreakCellAndInsertMode) {
  auto m = Sized({kLine}, {0, 0}, 20, 4);
  SetGutter(*m, false, false);
  m->SetMode(core::InsertMode);
  moveTo(*m, 36);  // just past the end, where typed text goes
  EXPECT_EQ(m->ActiveWindow().ScrollX, 20);
  EXPECT_EQ(Rows(*m)[0], "klmnopqrstuvwxyz" + Under(" "));
}

// A view scrolled further than the cursor line needs moves back by the
// same steps: the window was widened, or the line got shorter.
TEST(Sideways, ScrollsBackWhenTheRestOfTheLineFits) {
  auto m = Sized({kLine}, {0, 0}, 20, 4);
  SetGutter(*m, false, false);
  moveTo(*m, 35);
  ASSERT_EQ(m->ActiveWindow().ScrollX, 20);
  m->Update(tui::WindowSizeEvent{30, 4});  // steps of 15; all 36 cells need 37
  EXPECT_EQ(m->ActiveWindow().ScrollX, 20);
  m->Update(tui::WindowSizeEvent{40, 4});
  EXPECT_EQ(m->ActiveWindow().ScrollX, 0);

  m->Update(tui::WindowSizeEvent{20, 4});
  moveTo(*m, 35);
  moveTo(*m, 25);  // in view: no change
  ASSERT_EQ(m->ActiveWindow().ScrollX, 20);
  m->Update(tui::KeyEvent{tui::Key(U'D')});  // the line keeps 25 cells
  EXPECT_EQ(m->Line(0), kLine.substr(0, 25));
  EXPECT_EQ(m->CursorX(), 24);
  EXPECT_EQ(m->ActiveWindow().ScrollX, 10);
  EXPECT_EQ(Rows(*m)[0], "abcdefghijklmn" + Cur("o"));
}

TEST(Sideways, CharactersCutByTheEdges) {
  // Wide characters after one narrow one: cells 1-2, 3-4, ... so with
  // steps of 5 an edge falls inside one of them.
  const std::string wide = "a\xe4\xb8\xad\xe6\x96\x87\xe5\xad\x97\xe4\xb8\xad\xe6\x96\x87\xe5\xad\x97"
                           "\xe4\xb8\xad\xe6\x96\x87\xe5\xad\x97";  // a + (中文字) x 3
  struct Case {
    const char* name;
    std::string line;
    std::int64_t tab, width;
    std::int64_t col;     // where the cursor goes
    std::int64_t scroll;  // the first column shown afterwards
    std::string row;      // the row as drawn: its cells from there, cut at the width
    std::string shown;    // what a terminal of that width shows of it
  };
  const std::vector<Case> cases = {
      // The cursor on the last 文, cells 15-16 (bytes 22-24): two steps of
      // 5; the 文 at 9-10 is cut by the edge at 10.
      {"a wide character cut by the left edge is a blank", wide, 2, 10, 22, 10,
       " \xe5\xad\x97\xe4\xb8\xad" + Cur("\xe6\x96\x87") + "\xe5\xad\x97",
       " \xe5\xad\x97\xe4\xb8\xad" + Cur("\xe6\x96\x87") + "\xe5\xad\x97"},
      // The cursor on 字 at cells 11-12: its second cell is past the edge
      // at 10, so one step; 字 at 5-6 then starts the row whole.
      {"a wide character starting at the edge shows whole", wide, 2, 10, 16, 5,
       "\xe5\xad\x97\xe4\xb8\xad\xe6\x96\x87" + Cur("\xe5\xad\x97") + "\xe4\xb8\xad",
       "\xe5\xad\x97\xe4\xb8\xad\xe6\x96\x87" + Cur("\xe5\xad\x97") + "\xe4\xb8\xad"},
      // A tab of 8 cells, the cursor on "c" at cell 10: with the edge at 5
      // the tab's last three cells show.
      {"a tab cut by the left edge", "\tabcdefghijklmn", 8, 10, 3, 5,
       "   ab" + Cur("c") + "defg", "   ab" + Cur("c") + "defg"},
      // é written as e and a combining mark (cells 5 and, with no width, 6);
      // the cursor on "l" at cell 12 with steps of 6: the mark goes with
      // the cut "e".
      {"a combining mark after the edge goes with its character",
       "01234e\xcc\x81" "fghijklmnop", 2, 12, 14, 6, "fghijk" + Cur("l") + "mnop",
       "fghijk" + Cur("l") + "mnop"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto m = Sized({c.line}, {0, 0}, c.width, 4);
    SetGutter(*m, false, false);
    auto s = m->Settings();
    s.TabSize = c.tab;
    m->SetSettings(s);
    moveTo(*m, c.col);
    EXPECT_EQ(m->ActiveWindow().ScrollX, c.scroll);
    EXPECT_EQ(Rows(*m)[0], c.row);
    EXPECT_EQ(painted(rawRow(*m, 0), c.width), c.shown);
  }

  // Set from outside, the first column shown may cut the cursor's own
  // character: its visible cell still shows the cursor.
  auto m = Sized({wide}, {0, 1}, 10, 4);
  SetGutter(*m, false, false);
  m->ActiveWindow().ScrollX = 2;
  EXPECT_EQ(Rows(*m)[0], Cur(" ") + "\xe6\x96\x87\xe5\xad\x97\xe4\xb8\xad\xe6\x96\x87 ");
}

TEST(Sideways, SelectionInAScrolledView) {
  auto m = Sized({kLine, kLine}, {1, 30}, 20, 5);
  SetGutter(*m, false, false);
  m->SetMode(core::VisualMode);
  m->SetAnchorY(0);
  m->SetAnchorX(28);
  m->AdjustScroll();
  ASSERT_EQ(m->ActiveWindow().ScrollX, 20);
  const auto rows = Rows(*m);
  EXPECT_EQ(rows[0], "klmnopqr" + Anc("s") + Hi("tuvwxyz "));
  EXPECT_EQ(rows[1], Hi("klmnopqrst") + Cur("u") + "vwxyz");
}

// Lines of a hundred megabytes scrolled far right: each row costs the
// bytes before its first visible cell, walked once, and what it shows; the
// screen stays small and every row shows the same columns.
TEST(Sideways, AHundredMegabyteLine) {
  constexpr std::size_t kLong = 100u << 20;
  auto pattern = [](std::string_view unit) {
    std::string l;
    l.reserve(kLong);
    while (l.size() < kLong) l += unit;
    l.resize(kLong);
    return l;
  };
  const std::string digits = pattern("0123456789");
  const std::string letters = pattern("abcdefghij");
  auto m = Sized({digits, letters}, {0, 0}, 80, 5);
  SetGutter(*m, true, false);
  constexpr std::int64_t kText = 75, kStep = 37;  // 80 cells less the gutter
  const auto len = static_cast<std::int64_t>(kLong);
  std::int64_t before = 0;
  for (std::int64_t col : {std::int64_t{50000000}, len - 1, len - 1000, std::int64_t{3}, len}) {
    SCOPED_TRACE(col);
    moveTo(*m, col);
    const std::string screen = m->View();
    EXPECT_LT(screen.size(), std::size_t{1} << 20);
    const std::int64_t x = m->ActiveWindow().ScrollX;
    // In whole steps, the fewest that show the cursor.
    EXPECT_EQ(x % kStep, 0);
    EXPECT_LE(x, col);
    EXPECT_LT(col, x + kText);
    if (x > before) {
      EXPECT_GE(col, x - kStep + kText);
    } else if (x < before) {
      EXPECT_LT(col, x + kStep);
    }
    before = x;
    const auto from = static_cast<std::size_t>(x);
    const std::size_t at = static_cast<std::size_t>(col - x);
    const std::string row0 = digits.substr(from, kText);
    std::string want0 = Gut("   1 ", true) + row0.substr(0, at);
    want0 += at < row0.size() ? Cur(row0.substr(at, 1)) + row0.substr(at + 1) : Cur(" ");
    EXPECT_EQ(painted(rawRow(*m, 0), 80), want0);
    EXPECT_EQ(painted(rawRow(*m, 1), 80), Gut("   2 ", false) + letters.substr(from, kText));
  }
}

// The text width is what the gutter on the cursor's row leaves, however
// wide that gutter is drawn: the cursor scrolls the view exactly when it
// passes the terminal's last column.
TEST(Sideways, TextWidthIsWhatTheGutterLeaves) {
  struct Case {
    const char* name;
    std::int64_t gutterSize;
    bool number, relative;
    std::int64_t line;   // the cursor's line
    std::int64_t cells;  // the gutter as drawn there
  };
  const std::vector<Case> cases = {
      {"default", 5, true, true, 0, 5},
      {"no gutter", 5, false, false, 0, 0},
      {"size 0 still draws a number and a blank", 0, true, false, 0, 2},
      {"size 1", 1, true, false, 0, 2},
      {"relative only: 0 on the cursor's row", 3, false, true, 0, 3},
      {"size 1, relative only: \"0 \"", 1, false, true, 0, 2},
      {"a number wider than the gutter", 5, true, false, 123455, 7},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> lines(static_cast<std::size_t>(c.line + 1));
    lines.back() = kLine;
    auto m = Sized(std::move(lines), {c.line, 0}, 30, 4);
    SetGutter(*m, c.number, c.relative);
    auto s = m->Settings();
    s.GutterSize = c.gutterSize;
    m->SetSettings(s);
    m->AdjustScroll();
    const std::int64_t text = 30 - c.cells;
    moveTo(*m, text - 1);
    EXPECT_EQ(m->ActiveWindow().ScrollX, 0);
    // The terminal shows the cursor cell, in its last column.
    const auto row = static_cast<std::size_t>(c.line - m->ActiveWindow().ScrollY);
    const std::string shown = painted(rawRow(*m, row), 30);
    EXPECT_TRUE(shown.ends_with(Cur(kLine.substr(static_cast<std::size_t>(text - 1), 1)))) << shown;
    moveTo(*m, text);
    EXPECT_EQ(m->ActiveWindow().ScrollX, text / 2);
  }
}

// The cursor's cells are remembered between keys; a change of the text,
// the tab size or the mode under a cursor that stays where it is must
// still move the view.
TEST(Sideways, FollowsChangesUnderACursorThatStays) {
  auto m = Sized({"0123456789abcdef\tz"}, {0, 15}, 20, 4);
  SetGutter(*m, false, false);
  m->AdjustScroll();
  ASSERT_EQ(m->ActiveWindow().ScrollX, 0);
  // Three tabs of 2 cells before the cursor's column: now at cell 18.
  core::NewLines lines;
  lines.Moved.push_back("\t\t\t3456789abcdef\tz");
  m->Replace(0, 1, std::move(lines));
  m->AdjustScroll();
  EXPECT_EQ(m->ActiveWindow().ScrollX, 0);
  lines = {};
  lines.Moved.push_back("\t\t\t\t\t\t\t\t\t\tabcdef\tz");
  m->Replace(0, 1, std::move(lines));
  m->AdjustScroll();  // the cursor on "f" at cell 25
  EXPECT_EQ(m->ActiveWindow().ScrollX, 10);
  // On the tab after it: its last cell is 27 with stops of 2.
  m->SetCursorX(16);
  m->AdjustScroll();
  EXPECT_EQ(m->ActiveWindow().ScrollX, 10);
  auto set = m->Settings();
  set.TabSize = 8;
  m->SetSettings(set);
  m->AdjustScroll();  // ten tabs of 8: "a" at 80, the tab after "f" is 86-87
  EXPECT_EQ(m->ActiveWindow().ScrollX, 70);
  // While typing text the cursor is on the tab's first cell, still in view.
  m->SetMode(core::InsertMode);
  m->AdjustScroll();
  EXPECT_EQ(m->ActiveWindow().ScrollX, 70);
  EXPECT_EQ(Rows(*m)[0], std::string(10, ' ') + "abcdef" + Under(" ") + " z");
  m->SetCursorX(0);
  m->AdjustScroll();
  EXPECT_EQ(m->ActiveWindow().ScrollX, 0);
}

}  // namespace
}  // namespace vell::viewtest
