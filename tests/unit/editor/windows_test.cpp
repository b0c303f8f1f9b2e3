// Windows: the layout's geometry, and windows on the editor: splits and
// closes, edits in one window seen from another on the same buffer, the
// quit commands, the dump. Driven checks the invariants (the windows tile
// the screen) after every key.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/layout.h"
#include "unit/editor/hostile_drive.h"

namespace vell::hostile {
namespace {

using editor::Layout;
using editor::Rect;

struct LayoutCase {
  const char* name;
  std::int64_t w, h;
  std::function<void(Layout&)> ops;
  std::vector<std::pair<std::int64_t, Rect>> rects;  // window, its place
};

TEST(Layout, PlacesTheWindows) {
  const std::vector<LayoutCase> cases = {
      {"one window fills the room", 80, 23, [](Layout&) {}, {{1, {0, 0, 80, 23}}}},
      {"a split puts the new window above, half the rows", 80, 23,
       [](Layout& l) { ASSERT_TRUE(l.Split(1, 2, false, false, 0)); },
       {{2, {0, 0, 80, 11}}, {1, {11, 0, 80, 12}}}},
      {"a side-by-side split leaves a separator column", 80, 23,
       [](Layout& l) { ASSERT_TRUE(l.Split(1, 2, true, false, 0)); },
       {{2, {0, 0, 39, 23}}, {1, {0, 40, 40, 23}}}},
      {"a split of a given size", 80, 23,
       [](Layout& l) { ASSERT_TRUE(l.Split(1, 2, false, false, 5)); },
       {{2, {0, 0, 80, 5}}, {1, {5, 0, 80, 18}}}},
      {"a resize keeps the proportions", 80, 23,
       [](Layout& l) {
         ASSERT_TRUE(l.Split(1, 2, false, false, 5));
         l.Arrange(80, 46);
       },
       {{2, {0, 0, 80, 10}}, {1, {10, 0, 80, 36}}}},
      {"and back again", 80, 23,
       [](Layout& l) {
         ASSERT_TRUE(l.Split(1, 2, false, false, 5));
         l.Arrange(80, 46);
         l.Arrange(80, 23);
       },
       {{2, {0, 0, 80, 5}}, {1, {5, 0, 80, 18}}}},
      {"never fewer than a text row and the status line", 80, 23,
       [](Layout& l) {
         ASSERT_TRUE(l.Split(1, 2, false, false, 20));
         l.Arrange(80, 6);
       },
       {{2, {0, 0, 80, 4}}, {1, {4, 0, 80, 2}}}},
      {"no room for both: the one that fits takes it all", 80, 23,
       [](Layout& l) {
         ASSERT_TRUE(l.Split(1, 2, false, false, 0));
         l.Arrange(80, 3);
       },
       {{2, {0, 0, 80, 3}}, {1, {0, 0, 0, 0}}}},
      {"side by side on too few rows: neither gets a text row", 80, 23,
       [](Layout& l) {
         ASSERT_TRUE(l.Split(1, 2, true, false, 0));
         l.Arrange(80, 1);
       },
       {{2, {0, 0, 0, 0}}, {1, {0, 0, 0, 0}}}},
      {"a closed window's room goes to the one after it", 80, 23,
       [](Layout& l) {
         ASSERT_TRUE(l.Split(1, 2, false, false, 0));
         ASSERT_TRUE(l.Split(1, 3, false, true, 0));
         l.Remove(1);
       },
       {{2, {0, 0, 80, 11}}, {3, {11, 0, 80, 12}}}},
      {"splits across splits nest", 80, 23,
       [](Layout& l) {
         ASSERT_TRUE(l.Split(1, 2, false, false, 0));
         ASSERT_TRUE(l.Split(2, 3, true, false, 0));
       },
       {{3, {0, 0, 39, 11}}, {2, {0, 40, 40, 11}}, {1, {11, 0, 80, 12}}}},
      {"grow takes from the neighbour", 80, 23,
       [](Layout& l) {
         ASSERT_TRUE(l.Split(1, 2, false, false, 0));
         l.Resize(2, false, 3);
       },
       {{2, {0, 0, 80, 14}}, {1, {14, 0, 80, 9}}}},
      {"as far as the neighbour can give", 80, 23,
       [](Layout& l) {
         ASSERT_TRUE(l.Split(1, 2, false, false, 0));
         l.SetSize(2, false, 1000);
       },
       {{2, {0, 0, 80, 21}}, {1, {21, 0, 80, 2}}}},
      {"equal sizes", 80, 23,
       [](Layout& l) {
         ASSERT_TRUE(l.Split(1, 2, true, false, 10));
         l.Equalize();
       },
       {{2, {0, 0, 40, 23}}, {1, {0, 41, 39, 23}}}},
      {"only one left", 80, 23,
       [](Layout& l) {
         ASSERT_TRUE(l.Split(1, 2, true, false, 10));
         l.Only(2);
       },
       {{2, {0, 0, 80, 23}}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Layout l(1);
    l.Arrange(c.w, c.h);
    c.ops(l);
    ASSERT_EQ(l.Count(), static_cast<std::int64_t>(c.rects.size()));
    for (const auto& [id, want] : c.rects) {
      SCOPED_TRACE(id);
      EXPECT_EQ(l.RectOf(id), want);
    }
  }
}

TEST(Layout, RefusesASplitWithoutRoom) {
  Layout l(1);
  l.Arrange(80, 3);
  EXPECT_FALSE(l.Split(1, 2, false, false, 0));  // two windows need four rows
  l.Arrange(2, 23);
  EXPECT_FALSE(l.Split(1, 2, true, false, 0));  // and three columns side by side
  // Too low a terminal for any window's least height: side by side would
  // make two windows below it, and one above the other two too narrow.
  l.Arrange(80, 1);
  EXPECT_FALSE(l.Split(1, 2, true, false, 0));
  l.Arrange(0, 23);
  EXPECT_FALSE(l.Split(1, 2, false, false, 0));
  EXPECT_EQ(l.Count(), 1);
}

std::vector<std::string> letters() {
  std::vector<std::string> out;
  for (char c = 'a'; c <= 'j'; ++c) out.emplace_back(1, c);
  return out;
}

// The top window's cursor stays on its line's text whatever the bottom
// window does to the buffer they share.
TEST(Windows, AnEditInOneKeepsTheOthersCursorOnItsText) {
  struct Case {
    const char* name;
    const char* keys;    // typed in the bottom window, its cursor on line 0
    std::string under;   // the line under the top window's cursor afterwards
  };
  const std::vector<Case> cases = {
      {"lines deleted above", "3dd", "f"},
      {"a line opened above", "Onew<esc>", "f"},
      {"lines put above", "yy4P", "f"},
      {"an edit below", "8jdd", "f"},
      {"the cursor's own line deleted", "5jdd", "g"},
      {"undo of a delete above", "3ddu", "f"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Driven d(letters(), 80, 24);
    d.Keys("5j:sp<enter>");  // both windows on line 5 ("f")
    d.Keys("<ctrl+w>jgg");
    d.Keys(c.keys);
    d.Keys("<ctrl+w>k");
    EXPECT_EQ(d.M().Line(d.M().CursorY()), c.under);
  }
}

TEST(Windows, QuitClosesAWindowUntilTheLast) {
  Driven d({"x"}, 80, 24);
  d.Keys(":sp<enter>:vs<enter>");
  EXPECT_EQ(d.M().WindowList().size(), 3u);
  for (const char* quit : {":q<enter>", "ZQ", "<ctrl+w>c"}) {
    SCOPED_TRACE(quit);
    const auto before = d.M().WindowList().size();
    if (before == 1) break;
    EXPECT_EQ(d.Keys(quit), tui::Cmd::None);
    EXPECT_EQ(d.M().WindowList().size(), before - 1);
  }
  ASSERT_EQ(d.M().WindowList().size(), 1u);
  EXPECT_EQ(d.Keys(":close<enter>"), tui::Cmd::None);
  ASSERT_TRUE(d.M().CommandError().has_value());
  EXPECT_EQ(d.M().CommandError()->message, "Cannot close last window");
  EXPECT_EQ(d.Keys(":q<enter>"), tui::Cmd::Quit);
}

TEST(Windows, EachHasItsOwnCursorAndTheDumpListsThemAll) {
  Driven d(letters(), 80, 24);
  d.Keys(":vs<enter>3j<ctrl+w>l7j");
  const auto& ws = d.M().WindowList();
  ASSERT_EQ(ws.size(), 2u);
  EXPECT_EQ(ws[0]->Cursor.Line, 7);  // the first window, now on the right
  EXPECT_EQ(ws[1]->Cursor.Line, 3);
  const std::string dump = editor::Dump(d.M());
  EXPECT_EQ(dump.find("PRINTING WINDOWS: [0x"), 0u) << dump;
  EXPECT_NE(dump.find(" 0x"), std::string::npos) << "two addresses in the list: " << dump;
  // One buffer line a window.
  EXPECT_EQ(std::count(dump.begin(), dump.end(), '\t'), 2);
}

// Both status lines count the cursor's column in screen cells, the
// inactive one too: after a wide character and a tab the byte column is
// another number.
TEST(Windows, EveryStatusLineShowsTheScreenColumn) {
  Driven d({"\xe6\x97\xa5\xe6\x9c\xac\tx"}, 80, 24);  // two wide characters, a tab, x
  d.Keys("fx:vs<enter>");
  const std::vector<std::string> rows = ScreenRows(d.M());
  ASSERT_GE(rows.size(), 23u);
  const std::string& status = rows[22];
  const std::size_t sep = status.find('|');
  ASSERT_NE(sep, std::string::npos) << status;
  // On the x: byte column 7, screen column 6 (4 cells, the tab to 6).
  EXPECT_NE(status.substr(0, sep).find("0:6"), std::string::npos) << status;
  EXPECT_NE(status.substr(sep).find("0:6"), std::string::npos) << status;
}

TEST(Windows, CtrlWMovesBetweenThemByPlace) {
  Driven d({"x"}, 80, 24);
  // Three windows: two side by side on top, one across the bottom.
  d.Keys(":sp<enter>:vs<enter>");
  const std::int64_t topLeft = d.M().ActiveWindowId();
  d.Keys("<ctrl+w>l");
  const std::int64_t topRight = d.M().ActiveWindowId();
  EXPECT_NE(topRight, topLeft);
  d.Keys("<ctrl+w>j");
  const std::int64_t bottom = d.M().ActiveWindowId();
  EXPECT_NE(bottom, topRight);
  d.Keys("<ctrl+w>k");
  EXPECT_NE(d.M().ActiveWindowId(), bottom);
  d.Keys("<ctrl+w>t");
  EXPECT_EQ(d.M().ActiveWindowId(), topLeft);
  d.Keys("<ctrl+w>b");
  EXPECT_EQ(d.M().ActiveWindowId(), bottom);
  d.Keys("<ctrl+w>p");
  EXPECT_EQ(d.M().ActiveWindowId(), topLeft);
  d.Keys("<ctrl+w>w<ctrl+w>w");
  EXPECT_EQ(d.M().ActiveWindowId(), bottom);
  d.Keys("<ctrl+w>o");
  EXPECT_EQ(d.M().WindowList().size(), 1u);
}

// Resizes of every kind, with windows that no longer fit: the invariants
// (checked after every event) keep the windows tiling the screen, and a
// window with no room is closed (none here is the last view of a
// modified buffer), so every window left is shown.
TEST(Windows, ResizesKeepTheTiling) {
  Driven d(letters(), 80, 24);
  d.Keys(":sp<enter>:vs<enter>:sp<enter>:vs<enter>");
  std::size_t last = d.M().WindowList().size();
  for (auto [w, h] : std::vector<std::pair<int, int>>{{40, 12}, {10, 5}, {3, 3}, {1, 1}, {0, 0}, {200, 60}, {80, 24}}) {
    SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
    d.Resize(w, h);
    EXPECT_LE(d.M().WindowList().size(), last);
    last = d.M().WindowList().size();
    if (w > 0 && h > 1) {
      for (const auto& win : d.M().WindowList()) EXPECT_TRUE(win->Width > 0 && win->Height > 2) << win->Id;
    }
    d.Keys("<ctrl+w>w<ctrl+w>+<ctrl+w><lt>x");
  }
  d.Keys("<ctrl+w>=");
  // The terminal of three cells had room for two windows at most.
  EXPECT_LE(d.M().WindowList().size(), 2u);
}

}  // namespace
}  // namespace vell::hostile
