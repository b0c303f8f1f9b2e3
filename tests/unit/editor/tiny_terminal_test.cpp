// Terminals of width or height 0, 1 and 2, and a resize before every key
// of an editing session: the invariants hold after every event, the screen
// never has more rows than the terminal (status and command bar aside),
// the painter never writes outside it, and the sizes change nothing of the
// editing itself.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "unit/editor/hostile_drive.h"
#include "tui/painter.h"

namespace vell::hostile {
namespace {

struct Size {
  std::int64_t w, h;
};
void PrintTo(const Size& s, std::ostream* os) { *os << s.w << "x" << s.h; }

// An editing session that touches every mode and the command line, with
// no key whose effect depends on the terminal's size (the half-page
// scrolls), so that it ends the same on every terminal.
const char* kSession =
    "ihello world<enter>second line<enter>third<esc>"
    "ggyyGp0wdwkx$a!<esc>vjd"
    "Vky3Pctrl<esc><ctrl+v>jlx"
    "3ofoo<esc>:set ts=3 so=0 nonu<enter>i<tab>x<esc>"
    ":reg 0<enter>:nosuch<enter>:set rnu!<enter>gg"
    "Otop<esc>2ddu:<esc>";

struct Outcome {
  std::vector<std::string> lines;
  std::int64_t cx, cy;
  std::string mode, command;
  std::vector<std::string> reg0, reg1;
};

Outcome outcome(Driven& d) {
  Outcome o;
  for (std::int64_t i = 0; i < d.M().LineCount(); ++i) o.lines.emplace_back(d.M().Line(i));
  o.cx = d.M().CursorX();
  o.cy = d.M().CursorY();
  o.mode = std::to_string(static_cast<int>(d.M().Mode()));
  o.command = d.M().Command();
  o.reg0 = d.M().GetRegister(U'0').first.Content;
  o.reg1 = d.M().GetRegister(U'1').first.Content;
  return o;
}

void expectSame(const Outcome& a, const Outcome& b) {
  EXPECT_EQ(a.lines, b.lines);
  EXPECT_EQ(a.cx, b.cx);
  EXPECT_EQ(a.cy, b.cy);
  EXPECT_EQ(a.mode, b.mode);
  EXPECT_EQ(a.command, b.command);
  EXPECT_EQ(a.reg0, b.reg0);
  EXPECT_EQ(a.reg1, b.reg1);
}

// The painter's frame for the screen stays inside the terminal: it moves
// to rows 1..h only, and draws nothing at all on a terminal without cells.
void expectPaintInside(const editor::Model& m, std::int64_t w, std::int64_t h) {
  tui::Painter painter(false);
  const std::string frame = painter.Paint(m.View(), w, h);
  if (w <= 0 || h <= 0) {
    EXPECT_EQ(frame.find("H"), std::string::npos) << "moves on a terminal of " << w << "x" << h;
    return;
  }
  static const std::regex move("\x1b\\[([0-9]+);1H");
  for (std::sregex_iterator it(frame.begin(), frame.end(), move), end; it != end; ++it)
    EXPECT_LE(std::stoll((*it)[1]), h) << "row outside a terminal of " << w << "x" << h;
}

class TinyTerminal : public ::testing::TestWithParam<Size> {};

TEST_P(TinyTerminal, SessionRunsAndEndsAsOnAnOrdinaryTerminal) {
  const Size s = GetParam();
  Driven normal({""});
  normal.Keys(kSession);
  Driven tiny({""}, s.w, s.h);
  for (const auto& ev : SplitKeys(kSession)) {
    tiny.Send(ev);
    expectPaintInside(tiny.M(), s.w, s.h);
  }
  expectSame(outcome(tiny), outcome(normal));
  EXPECT_EQ(tiny.M().WinW(), s.w);
  EXPECT_EQ(tiny.M().WinH(), s.h);
}

INSTANTIATE_TEST_SUITE_P(Hostile, TinyTerminal,
                         ::testing::Values(Size{0, 0}, Size{1, 1}, Size{2, 2}, Size{0, 24},
                                           Size{80, 0}, Size{1, 24}, Size{80, 1}, Size{2, 24},
                                           Size{80, 2}, Size{3, 3}, Size{-1, -1},
                                           Size{-9223372036854775807 - 1, 9223372036854775807}),
                         [](const auto& info) {
                           auto n = [](std::int64_t v) {
                             return v < 0 ? "minus" + std::to_string(-(v + 1)) : std::to_string(v);
                           };
                           return n(info.param.w) + "x" + n(info.param.h);
                         });

// A resize before every key, cycling through tiny, huge and ordinary
// sizes: the invariants hold after each event and the session ends as it
// does on one steady terminal.
TEST(ResizeBetweenKeys, SessionEndsAsWithoutResizes) {
  const std::vector<Size> sizes = {{80, 24}, {1, 1}, {0, 0},   {2, 2},  {3, 3},  {200, 5},
                                   {10, 100}, {1, 50}, {50, 1}, {0, 24}, {80, 0}, {2, 80}};
  Driven steady({""});
  steady.Keys(kSession);
  Driven resized({""});
  std::size_t i = 0;
  for (const auto& ev : SplitKeys(kSession)) {
    const Size s = sizes[i++ % sizes.size()];
    const std::string k = Shown(ev);
    resized.Resize(s.w, s.h);
    expectPaintInside(resized.M(), s.w, s.h);
    resized.Send(ev);
    expectPaintInside(resized.M(), s.w, s.h);
    // The cursor line is on screen whenever there is a text area.
    if (s.h > 2) {
      const std::int64_t y = resized.M().CursorY(), top = resized.M().ScrollY();
      if (resized.M().Settings().ScrollOff >= 0) {
        EXPECT_GE(y, top) << "after " << k << " at " << s.w << "x" << s.h;
        EXPECT_LT(y, top + s.h - 2) << "after " << k << " at " << s.w << "x" << s.h;
      }
    }
  }
  expectSame(outcome(resized), outcome(steady));
}

// The same with the half-page scrolls, whose effect depends on the size:
// here only the invariants after every event are checked.
TEST(ResizeBetweenKeys, HalfPageScrollsOnEverySize) {
  std::vector<std::string> lines;
  for (int i = 0; i < 300; ++i) lines.push_back(std::to_string(i));
  Driven d(lines);
  const std::vector<Size> sizes = {{1, 1}, {0, 0}, {2, 2}, {3, 3}, {80, 24}, {4, 1000}, {1, 4}};
  const std::string keys = "<ctrl+d><ctrl+d>G<ctrl+u>j<ctrl+u><ctrl+d>gg<ctrl+d>kk<ctrl+u>";
  for (int round = 0; round < 5; ++round) {
    std::size_t i = static_cast<std::size_t>(round);
    for (const auto& ev : SplitKeys(keys)) {
      const Size s = sizes[i++ % sizes.size()];
      d.Resize(s.w, s.h);
      d.Send(ev);
      expectPaintInside(d.M(), s.w, s.h);
    }
  }
}

}  // namespace
}  // namespace vell::hostile
