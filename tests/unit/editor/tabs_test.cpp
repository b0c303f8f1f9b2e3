// Tabs on screen: blanks up to the next multiple of the tab size, counted
// from the line's start; the cursor on a tab's last cell, or its first
// while typing text.
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "screen.h"

namespace vell::viewtest {
namespace {

constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();

std::unique_ptr<editor::Model> withTabs(std::vector<std::string> lines, core::Position cur,
                                        std::int64_t tabSize, std::int64_t width = 40) {
  auto m = Sized(std::move(lines), cur, width, 5);
  SetGutter(*m, false, false);
  auto s = m->Settings();
  s.TabSize = tabSize;
  m->SetSettings(s);
  return m;
}

std::string blanks(std::int64_t n) { return std::string(static_cast<std::size_t>(n), ' '); }

TEST(Tabs, ReachTheNextStopFromEveryColumn) {
  for (std::int64_t tab : {1, 4, 8}) {
    // From every column up to one past the second stop, so a tab right on a
    // stop (which takes a whole stop) is among them.
    for (std::int64_t before = 0; before <= 2 * tab + 1; ++before) {
      SCOPED_TRACE(::testing::Message() << "tab size " << tab << ", " << before << " cells before");
      const std::string head(static_cast<std::size_t>(before), 'x');
      // The cursor on the line below, so the row has no styled cell.
      auto m = withTabs({head + "\ty\tz", "below"}, {1, 0}, tab);
      const std::int64_t first = tab - before % tab;
      const std::int64_t second = tab - (before + first + 1) % tab;
      EXPECT_EQ(Rows(*m)[0], head + blanks(first) + "y" + blanks(second) + "z");
    }
  }
}

TEST(Tabs, CountCellsOfOtherCharacters) {
  struct Case {
    const char* name;
    std::string line;
    std::string row;
  };
  const std::vector<Case> cases = {
      // A wide character takes two cells, a control symbol one, a
      // combining mark none, an invalid byte one.
      {"after a wide character", "\xe4\xb8\xad\tz", "\xe4\xb8\xad  z"},
      {"after a control", "\x01\tz", "\xe2\x90\x81   z"},
      {"after a combining mark", "e\xcc\x81\tz", "e\xcc\x81   z"},
      {"after an invalid byte", "\xff\tz", "\xef\xbf\xbd   z"},
      {"two in a row", "\t\tz", blanks(8) + "z"},
      {"at the end", "ab\t", "ab  "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto m = withTabs({c.line, ""}, {1, 0}, 4);
    EXPECT_EQ(Rows(*m)[0], c.row);
  }
}

TEST(Tabs, CursorOnATab) {
  struct Case {
    const char* name;
    std::int64_t tab;
    core::Mode mode;
    core::Position anchor;
    std::int64_t cx;
    std::string row;
  };
  const auto N = core::NormalMode, I = core::InsertMode, V = core::VisualMode;
  // "ab\tc": with tab size 4 the tab covers cells 2 and 3.
  const std::vector<Case> cases = {
      {"normal: the last cell", 4, N, {0, 0}, 2, "ab " + Cur(" ") + "c"},
      {"insert: the first cell", 4, I, {0, 0}, 2, "ab" + Under(" ") + " c"},
      {"command line: as normal", 4, core::CommandMode, {0, 0}, 2, "ab " + Cur(" ") + "c"},
      {"visual: the last cell, the rest selected", 4, V, {0, 0}, 2,
       Anc("a") + Hi("b ") + Cur(" ") + "c"},
      {"visual: the anchor on the last cell", 4, V, {0, 2}, 3, "ab" + Hi(" ") + Anc(" ") + Cur("c")},
      {"one-cell tab in normal mode", 1, N, {0, 0}, 2, "ab" + Cur(" ") + "c"},
      {"one-cell tab in insert mode", 1, I, {0, 0}, 2, "ab" + Under(" ") + "c"},
      {"after the tab", 4, N, {0, 0}, 3, "ab  " + Cur("c")},
      {"line break after a tab", 4, I, {0, 0}, 4, "ab  c" + Under(" ")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto m = withTabs({"ab\tc"}, {0, c.cx}, c.tab);
    m->SetMode(c.mode);
    m->SetAnchorY(c.anchor.Line);
    m->SetAnchorX(c.anchor.Col);
    EXPECT_EQ(Rows(*m)[0], c.row);
  }
}

TEST(Tabs, SizeBelowOneIsOneCell) {
  for (std::int64_t tab : {std::int64_t{0}, std::int64_t{-3}, std::numeric_limits<std::int64_t>::min()}) {
    SCOPED_TRACE(tab);
    auto m = withTabs({"a\t\tb", ""}, {1, 0}, tab);
    EXPECT_EQ(Rows(*m)[0], "a  b");
  }
}

// A tab stop far past any terminal's width: the row is cut at the window's
// width, and the view scrolls to the text after the tab.
TEST(Tabs, HugeTabStop) {
  constexpr std::int64_t kStop = 1000000;
  auto m = withTabs({"ab\tc"}, {0, 0}, kStop);
  EXPECT_EQ(Rows(*m)[0], Cur("a") + "b" + blanks(38));

  m->SetCursorX(3);
  m->AdjustScroll();
  // Steps of 20 (half of 40 cells) until "c", at cell 1000000, shows.
  EXPECT_EQ(m->ActiveWindow().ScrollX, 999980);
  EXPECT_EQ(Rows(*m)[0], blanks(20) + Cur("c"));

  // While typing text the cursor on the tab stands on its first cell.
  m->SetCursorX(2);
  m->SetMode(core::InsertMode);
  m->AdjustScroll();
  EXPECT_EQ(m->ActiveWindow().ScrollX, 0);
  EXPECT_EQ(Rows(*m)[0], "ab" + Under(" ") + blanks(37));
  // In normal mode it stands on the tab's last cell, cell 999999: the
  // fewest steps bring it to the last of the 40 columns ("c" follows past
  // the edge, where the row ends).
  m->SetMode(core::NormalMode);
  m->AdjustScroll();
  EXPECT_EQ(m->ActiveWindow().ScrollX, 999960);
  EXPECT_EQ(Rows(*m)[0], blanks(39) + Cur(" "));

  // At the 64-bit limit nothing overflows and the screen stays small.
  auto s = m->Settings();
  s.TabSize = kMax;
  m->SetSettings(s);
  for (std::int64_t cx : {0, 2, 3, 4}) {
    SCOPED_TRACE(cx);
    m->SetCursorX(cx);
    m->AdjustScroll();
    EXPECT_GE(m->ActiveWindow().ScrollX, 0);
    EXPECT_LT(m->View().size(), 70000u);
  }
}

}  // namespace
}  // namespace vell::viewtest
