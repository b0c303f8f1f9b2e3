// Indentation for autoindent, and shifting by shiftwidth with and
// without expandtab.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

#include "transform/indent.h"

namespace vell::transform {
namespace {

// Covers indentation in three steps: finding the leading blanks and their width in columns,
// building blanks for a given width, and shifting a line by a number of shiftwidths. Width depends
// on position, as a tab runs to the next multiple of the tabstop: with a tabstop of 4, two spaces
// and two tabs reach 4 and then 8, and one more space makes 9.
TEST(IndentationTest, LeadingBlanksAndTheirWidth) {
  EXPECT_EQ(Indentation("\t  foo  "), "\t  ");
  EXPECT_EQ(Indentation("   "), "   ");
  EXPECT_EQ(Indentation("x "), "");
  EXPECT_EQ(IndentWidth("\t  foo", 8), 10);
  EXPECT_EQ(IndentWidth(" \tx", 4), 4);
  EXPECT_EQ(IndentWidth("  \t\t x", 4), 9);
  EXPECT_EQ(IndentWidth("\tx", 0), 8);  // a tabstop below 1 is 8
}

// The options are shiftwidth, tabstop and expandtab. Without expandtab the width is split into
// whole tabs and leftover spaces, so 10 with a tabstop of 8 is one tab and two spaces. A negative
// width gives no indentation.
TEST(IndentationTest, MakeIndent) {
  EXPECT_EQ(MakeIndent(10, {8, 8, true}), std::string(10, ' '));
  EXPECT_EQ(MakeIndent(10, {8, 8, false}), "\t  ");
  EXPECT_EQ(MakeIndent(3, {8, 8, false}), "   ");
  EXPECT_EQ(MakeIndent(8, {4, 4, false}), "\t\t");
  EXPECT_EQ(MakeIndent(-4, {8, 8, false}), "");
}

constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
// This value has no positive counterpart in 64 bits, so a left shift by it cannot be handled by
// simply negating the count.
constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();

struct ShiftCase {
  std::string name;
  std::string line;
  std::int64_t shifts;
  IndentOptions options;
  std::string want;
  // When set, want is ignored and the error has to be kTooLongMessage.
  bool fails = false;
};

class ShiftLineTest : public testing::TestWithParam<ShiftCase> {};

TEST_P(ShiftLineTest, ShiftsOrRefuses) {
  const ShiftCase& c = GetParam();
  const Outcome<std::string> got = ShiftLine(c.line, c.shifts, c.options);
  if (c.fails) {
    EXPECT_FALSE(got);
    EXPECT_EQ(got.Error, kTooLongMessage);
    return;
  }
  // Stops the case here on a refusal, before the value is dereferenced.
  ASSERT_TRUE(got) << got.Error;
  EXPECT_EQ(*got.Value, c.want);
}

const IndentOptions kSpaces4{4, 8, true};
// Half a tab per shift, so shifts alternate between adding four spaces and completing a tab.
const IndentOptions kTabs4{4, 8, false};

// The old indentation is rebuilt from its width, not extended: a tab and four spaces are 12
// columns, and 12 + 4 = 16 makes two tabs. An empty line gains nothing, while a line of blanks
// shifts like any other. The refused rows ask for huge lines, such as 999999999 * 8 columns of
// spaces.
INSTANTIATE_TEST_SUITE_P(
    Table, ShiftLineTest,
    testing::Values(ShiftCase{"right", "foo", 1, kSpaces4, "    foo"},
                    ShiftCase{"right_twice", "  foo", 2, kSpaces4, "          foo"},
                    ShiftCase{"left", "    foo", -1, kSpaces4, "foo"},
                    ShiftCase{"left_stops_at_zero", "  foo", -3, kSpaces4, "foo"},
                    ShiftCase{"empty_line_stays_empty", "", 1, kSpaces4, ""},
                    ShiftCase{"blank_line_is_indentation", "  ", 1, kSpaces4, "      "},
                    ShiftCase{"expandtab_turns_tabs_to_spaces", "\tfoo", 1, kSpaces4, std::string(12, ' ') + "foo"},
                    ShiftCase{"noexpandtab_spaces_until_a_tab", "foo", 1, kTabs4, "    foo"},
                    ShiftCase{"noexpandtab_tab_when_it_fits", "foo", 2, kTabs4, "\tfoo"},
                    ShiftCase{"noexpandtab_tab_and_spaces", "\tfoo", 1, kTabs4, "\t    foo"},
                    ShiftCase{"noexpandtab_spaces_become_tab", "\t    foo", 1, kTabs4, "\t\tfoo"},
                    ShiftCase{"noexpandtab_left", "\t\tfoo", -1, kTabs4, "\t    foo"},
                    ShiftCase{"shiftwidth_zero_is_tabstop", "x", 1, {0, 4, true}, "    x"},
                    ShiftCase{"huge_left", "\t\tx", kMin, kSpaces4, "x"},
                    ShiftCase{"huge_right_refused", "x", 999999999, {8, 8, true}, "", true},
                    ShiftCase{"huge_right_tabs_refused", "x", 999999999, {16, 8, false}, "", true},
                    ShiftCase{"max_right_refused", "x", kMax, kSpaces4, "", true}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace vell::transform
