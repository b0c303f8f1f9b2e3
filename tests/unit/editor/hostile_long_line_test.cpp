// A line far longer than any terminal is wide: the largest counted insert
// the growth budget allows, or a pasted line of a hundred megabytes. The
// screen costs what the terminal can show, not what the line holds, so
// every key still answers at once; the line itself stays whole.
#include <gtest/gtest.h>

#include <string>

#include "core/mode.h"
#include "unit/editor/hostile_drive.h"
#include "editor/view.h"
#include "tui/painter.h"

namespace vell::hostile {
namespace {

constexpr std::size_t kLong = 100u << 20;

// The painted text of row 0 on a width-column terminal, escapes removed.
std::string paintedRow0(const editor::Model& m, std::int64_t width) {
  tui::Painter p(false);
  const std::string frame = Unstyled(p.Paint(m.View(), width, 24));
  const auto a = frame.find("\x1b[1;1H");
  const auto b = frame.find("\x1b[2;1H");
  std::string row = frame.substr(a + 6, b - a - 6);
  if (row.ends_with("\x1b[K")) row.resize(row.size() - 3);
  return row;
}

TEST(LongLine, ScreenCostsWhatTheTerminalShows) {
  std::string line;
  line.reserve(kLong);
  while (line.size() < kLong) line += "0123456789";
  line.resize(kLong);
  Driven d({line, "next"});
  const auto len = static_cast<std::int64_t>(kLong);
  const struct {
    const char* keys;
    std::int64_t col;  // the cursor column afterwards
  } steps[] = {{"0", 0},       {"$", len},          {"50000000|", 49999999}, {"0v$", len},
               {"<esc>0<ctrl+v>j$", 4}, {"<esc>ggVj", 4}, {"<esc>gg0", 0}};
  for (const auto& st : steps) {
    d.Keys(st.keys);
    const std::string screen = d.M().View();
    EXPECT_LT(screen.size(), std::size_t{1} << 20) << st.keys;
    EXPECT_EQ(d.M().CursorX(), st.col) << st.keys;
  }
  // What a terminal shows of the row is its start, as from the whole line.
  d.Keys("<esc>gg0");
  EXPECT_EQ(paintedRow0(d.M(), 80), "   1 " + line.substr(0, 75));
  // The row is cut at the window's width, whatever the terminal could take.
  EXPECT_EQ(paintedRow0(d.M(), 65535), "   1 " + line.substr(0, 75));
  EXPECT_EQ(d.M().Line(0), line);
  EXPECT_EQ(editor::DrawStatusBar(d.M()).substr(76), "0:0 ");
}

// How fast it goes is the benchmarks' business; here, that it is built at
// once and the screen stays small.
TEST(LongLine, LargestCountedInsertKeepsTheEditorResponsive) {
  Driven d({""});
  d.Keys("99999999ix<esc>");  // a hundred million bytes, well inside the budget
  d.Keys("0$0ihi<esc>");
  EXPECT_EQ(d.M().Line(0).size(), 99999999u + 2);
  EXPECT_EQ(d.M().Line(0).substr(0, 4), "hixx");
  EXPECT_LT(d.M().View().size(), std::size_t{1} << 20);
}

// The command bar too: a register of a hundred megabytes shown by :reg, a
// command line of that size being typed, and the error that quotes it.
TEST(LongLine, CommandBarCostsWhatTheTerminalShows) {
  const std::string big(kLong, 'q');
  Driven d({big});
  d.Keys("yy:reg 0<enter>");
  EXPECT_EQ(d.M().CommandOutput().size(), kLong + 26);
  EXPECT_LT(d.M().View().size(), std::size_t{1} << 20);
  d.Keys(":");
  d.Paste(big);
  EXPECT_EQ(d.M().Command().size(), kLong);
  EXPECT_LT(d.M().View().size(), std::size_t{1} << 20);
  d.Keys("<left><left>");
  EXPECT_LT(d.M().View().size(), std::size_t{1} << 20);
  d.Keys("<enter>");
  ASSERT_TRUE(d.M().CommandError().has_value());
  EXPECT_EQ(d.M().CommandError()->message, "unknown command: " + big);
  EXPECT_LT(d.M().View().size(), std::size_t{1} << 20);
  tui::Painter p(false);
  const std::string frame = Unstyled(p.Paint(d.M().View(), 80, 24));
  // Longer than the screen: it pages from its start, over the whole screen.
  // It breaks at its blank.
  EXPECT_NE(frame.find("\x1b[1;1Hunknown command: "), std::string::npos);
  EXPECT_NE(frame.find("\x1b[2;1Hqqq"), std::string::npos);
  EXPECT_NE(frame.find("\x1b[24;1H-- More --"), std::string::npos);
  // The command text left after the error, shown once the error is gone.
  d.M().SetCommandError(std::nullopt);
  EXPECT_LT(d.M().View().size(), std::size_t{1} << 20);
}

}  // namespace
}  // namespace vell::hostile
