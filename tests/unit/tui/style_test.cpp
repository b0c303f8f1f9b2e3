/*
 * Checks the strings that Style's Render builds and the cell counts from TextWidth. Setters are
 * chained on a temporary Style, and Render then puts all attributes and colours into one SGR
 * sequence, pads the text and closes with a reset. Padding is measured in cells, not bytes, which
 * is why TextWidth is tested alongside.
 */
#include "tui/style.h"

#include <gtest/gtest.h>

#include <string>

namespace vell::tui {
namespace {

// A colour is a palette number, a # with six hex digits in either case, or b with 0 to 15. The b
// form gives the classic codes: b2 is 30 + 2 = 32 as foreground, b12 is 90 + 4 = 94, and b15 as
// background is 100 + 7 = 107. A string that doesn't parse sets nothing, so the text comes back
// without even a reset.
TEST(Style, RendersAttributesAndColours) {
  struct {
    const char* name;
    Style style;
    std::string text;
    std::string want;
  } cases[] = {
      {"empty style adds nothing", Style(), "ab", "ab"},
      {"palette fg", Style().Foreground("243"), "x", "\x1b[38;5;243mx\x1b[0m"},
      {"palette bg", Style().Background("236"), "x", "\x1b[48;5;236mx\x1b[0m"},
      {"hex colours", Style().Foreground("#d69d00").Background("#7A6A00"), "x",
       "\x1b[38;2;214;157;0;48;2;122;106;0mx\x1b[0m"},
      {"reverse", Style().Reverse(), " ", "\x1b[7m \x1b[0m"},
      {"underline", Style().Underline(), "a", "\x1b[4ma\x1b[0m"},
      {"all together", Style().Reverse().Underline().Foreground("1"), "a",
       "\x1b[7;4;38;5;1ma\x1b[0m"},
      {"bad colours ignored", Style().Foreground("#12345").Background("256"), "a", "a"},
      {"not a number", Style().Foreground("12a").Background("#gg0000"), "a", "a"},
      {"basic colours: the eight", Style().Foreground("b2").Background("b0"), "x",
       "\x1b[32;40mx\x1b[0m"},
      {"basic colours: the bright eight", Style().Foreground("b12").Background("b15"), "x",
       "\x1b[94;107mx\x1b[0m"},
      {"basic colours: past 15 or not a number", Style().Foreground("b16").Background("b1x"), "a", "a"},
      {"width pads", Style().Width(5), "12", "12   "},
      {"width counts cells", Style().Width(5), "\xe6\x97\xa5", "\xe6\x97\xa5   "},
      {"width never cuts", Style().Width(2), "long", "long"},
      {"padding inside the colour", Style().Background("236").Width(3), "1",
       "\x1b[48;5;236m1  \x1b[0m"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.style.Render(c.text), c.want) << c.name;
}

TEST(Style, HugeWidthPadsToATerminalWidthAtMost) {
  // One letter and 65534 blanks; unbounded padding would ask for 2^60 bytes.
  const std::string out = Style().Width(std::int64_t{1} << 60).Render("a");
  EXPECT_EQ(out.size(), 65535u);
}

TEST(TextWidth, CountsCells) {
  EXPECT_EQ(TextWidth(""), 0);
  EXPECT_EQ(TextWidth("abc"), 3);
  EXPECT_EQ(TextWidth("\xe6\x97\xa5\xe6\x9c\xac"), 4);  // double width
  EXPECT_EQ(TextWidth("e\xcc\x81"), 1);                 // combining mark
  // The literal is split so that b isn't read as a third hex digit.
  EXPECT_EQ(TextWidth("a\xff" "b"), 3);                 // invalid byte: one cell
}

}  // namespace
}  // namespace vell::tui
