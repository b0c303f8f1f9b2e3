// ctrl+a and ctrl+x on decimal and hexadecimal numbers.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "transform/number.h"

namespace vell::transform {
namespace {

// Feeds AddToNumber a line, a cursor and an amount, and checks the rewritten line and the new
// cursor. The number used is the one under the cursor or the first after it. Decimal and
// hexadecimal rows share the test body but differ in rules: decimals are signed and stop at the
// 64-bit limits, while hexadecimals are unsigned and wrap.
struct NumberCase {
  std::string name;
  std::string line;
  std::int64_t col;
  std::int64_t delta;
  std::string want;  // empty: fails
  // Byte offset of the new number's last digit, so it follows a change of length: "abc 9" becomes
  // "abc 10" and the cursor goes to 5. Unused in rows that fail.
  std::int64_t wantCol;
};

class AddToNumberTest : public testing::TestWithParam<NumberCase> {};

TEST_P(AddToNumberTest, AddsOrRefuses) {
  const NumberCase& c = GetParam();
  const Outcome<NumberChanged> got = AddToNumber(c.line, c.col, c.delta);
  if (c.want.empty()) {
    EXPECT_FALSE(got);
    // The one refusal these rows expect; reaching a numeric limit still succeeds.
    EXPECT_EQ(got.Error, "No number at or after the cursor.");
    return;
  }
  ASSERT_TRUE(got) << got.Error;
  EXPECT_EQ(got.Value->Line, c.want);
  EXPECT_EQ(got.Value->CursorCol, c.wantCol);
}

// A leading zero fixes a minimum number of digits, not counting the sign: "010" less 20 is "-010",
// but "10" less 1 is "9". A number too long for 64 bits is clamped before the addition, so the
// long negative row starts from -9223372036854775808 and adding 5 ends in 803. In "0x" without
// digits the 0 is a decimal number of its own.
INSTANTIATE_TEST_SUITE_P(
    Decimal, AddToNumberTest,
    testing::Values(NumberCase{"under_cursor", "x 7 y", 2, 1, "x 8 y", 2},
                    NumberCase{"after_cursor", "abc 9", 0, 1, "abc 10", 5},
                    NumberCase{"cursor_inside_number", "123", 1, 1, "124", 2},
                    NumberCase{"count", "5", 0, 999999999, "1000000004", 9},
                    NumberCase{"subtract", "10", 0, -15, "-5", 1},
                    NumberCase{"negative", "a -5", 0, 1, "a -4", 3},
                    NumberCase{"cursor_on_sign", "a -5", 2, -1, "a -6", 3},
                    NumberCase{"to_zero_drops_sign", "-1", 0, 1, "0", 0},
                    NumberCase{"below_zero", "0", 0, -1, "-1", 1},
                    NumberCase{"width_kept_with_leading_zeros", "007", 0, 1, "008", 2},
                    NumberCase{"width_grows_when_needed", "0099", 0, 1, "0100", 3},
                    NumberCase{"width_kept_through_sign", "010", 0, -20, "-010", 3},
                    NumberCase{"no_width_without_leading_zero", "10", 0, -1, "9", 0},
                    NumberCase{"saturates_up", "9223372036854775807", 0, 1, "9223372036854775807", 18},
                    NumberCase{"saturates_down", "-9223372036854775808", 0, -1, "-9223372036854775808", 19},
                    NumberCase{"long_number_read_saturated", "99999999999999999999", 0, 1, "9223372036854775807", 18},
                    NumberCase{"long_negative_read_saturated", "-99999999999999999999", 0, 5, "-9223372036854775803", 19},
                    NumberCase{"first_of_two", "1 2", 0, 1, "2 2", 0},
                    NumberCase{"second_when_past_first", "1 2", 1, 1, "1 3", 2},
                    NumberCase{"zero_x_without_digits_is_decimal", "0x", 0, 1, "1x", 0},
                    NumberCase{"number_before_cursor_only", "5 a", 2, 1, "", 0},
                    NumberCase{"no_number", "abc", 0, 1, "", 0},
                    NumberCase{"empty_line", "", 0, 1, "", 0},
                    NumberCase{"col_out_of_range", "7", -9, 1, "8", 0}),
    [](const auto& info) { return info.param.name; });

// The digit count is a minimum: 0x10 less 1 is 0x0f, and the maximum plus 2 wraps to 1 padded to
// sixteen digits. The last letter among the digits picks the case of the result, so 0xFe gives
// 0xff and 0xfE gives 0xFF. A minus in front is plain text, so -0x1 plus 1 is -0x2.
INSTANTIATE_TEST_SUITE_P(
    Hex, AddToNumberTest,
    testing::Values(NumberCase{"grows", "0xff", 0, 1, "0x100", 4},
                    NumberCase{"keeps_width", "0x0f", 0, 1, "0x10", 3},
                    NumberCase{"keeps_width_down", "0x10", 0, -1, "0x0f", 3},
                    NumberCase{"upper_case_kept", "0X0E", 0, 1, "0X0F", 3},
                    NumberCase{"last_letter_decides_lower", "0xFe", 0, 1, "0xff", 3},
                    NumberCase{"last_letter_decides_upper", "0xfE", 0, 1, "0xFF", 3},
                    NumberCase{"wraps_below_zero", "0x0", 0, -1, "0xffffffffffffffff", 17},
                    NumberCase{"wraps_above_max", "0xffffffffffffffff", 0, 2, "0x0000000000000001", 17},
                    NumberCase{"cursor_on_x", "0x1f", 1, 1, "0x20", 3},
                    NumberCase{"minus_is_not_a_sign", "-0x1", 0, 1, "-0x2", 3},
                    NumberCase{"after_text", "v = 0x9;", 0, 1, "v = 0xa;", 6}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace vell::transform
