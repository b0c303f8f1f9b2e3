// The small commands and the new operators: J, gJ, r, ~, X, Y, ctrl+a,
// ctrl+x, g~, gu, gU, > and <, in normal and visual mode, with counts.
#include "unit/input/everyday_drive.h"

namespace vell::everyday {
namespace {

class Command : public testing::TestWithParam<KeysCase> {};

// Start and Want both carry the "|" marker, so one string comparison covers text and cursor. The
// mode check makes sure that rows entering visual mode have also left it.
TEST_P(Command, LeavesTextAndCursor) {
  const KeysCase& c = GetParam();
  auto m = Start(c.Start);
  Type(*m, c.Keys);
  EXPECT_EQ(Shown(*m), c.Want) << c.Keys;
  EXPECT_EQ(m->Mode(), core::NormalMode) << c.Keys;
}

// Counts past the end differ by command: 99J, 9~ and 9X do as much as they can, while 3rx on two
// characters does nothing. Before >> a count is a number of lines, but in visual mode it repeats
// the shift, so 2> indents by 16 columns. <lt> types a plain "<", which otherwise opens a key
// name.
const KeysCase kCommands[] = {
    // J and gJ.
    {"J", "|ab\n   cd\nef", "J", "ab| cd\nef"},
    {"J_count", "|a\nb\nc\nd", "3J", "a b| c\nd"},
    {"J_count_past_end", "|a\nb", "99J", "a| b"},
    {"J_close_paren", "|(a\n)", "J", "(a|)"},
    {"J_last_line_nothing", "a\n|b", "J", "a\n|b"},
    {"gJ", "|ab\n  cd", "gJ", "ab|  cd"},
    {"v_J", "|a\nb\nc\nd", "VjjJ", "a b| c\nd"},
    {"v_J_one_line_joins_two", "|a\nb", "vJ", "a| b"},
    {"v_gJ", "|a\n b", "vjgJ", "a| b"},
    // r.
    {"r", "|abc", "rx", "|xbc"},
    {"r_count", "|abcd", "3rx", "xx|xd"},
    {"r_count_past_end_nothing", "|ab", "3rx", "|ab"},
    {"r_empty_line_nothing", "|", "rx", "|"},
    {"r_multibyte_over_ascii", "|ab", "2ré", "é|é"},
    {"r_ascii_over_multibyte", "|éé", "rx", "|xé"},
    {"r_enter_breaks", "ab|cd", "r<enter>", "ab\n|d"},
    {"r_enter_count", "a|bcd", "2r<enter>", "a\n|d"},
    {"r_esc_cancels", "|ab", "r<esc>", "|ab"},
    {"v_r", "a|bcd", "vlrx", "a|xxd"},
    {"V_r", "|ab\ncd", "Vjrx", "|xx\nxx"},
    {"block_r", "|abc\ndef", "<ctrl+v>jlrx", "|xxc\nxxf"},
    // ~.
    {"tilde", "|aB", "~", "A|B"},
    {"tilde_count", "|abc", "2~", "AB|c"},
    {"tilde_count_past_end", "|ab", "9~", "A|B"},
    {"tilde_unicode", "ß|é", "~", "ß|É"},
    {"v_tilde", "|abc", "vl~", "|ABc"},
    {"v_u", "|ABC", "vlu", "|abC"},
    {"v_U", "|abc\nde", "VjU", "|ABC\nDE"},
    // g~, gu, gU.
    {"gUiw", "ab c|d ef", "gUiw", "ab |CD ef"},
    {"guu", "A|B\nCD", "guu", "a|b\nCD"},
    {"gugu", "A|B\nCD", "gugu", "a|b\nCD"},
    {"gUU_count", "|ab\ncd\nef", "2gUU", "|AB\nCD\nef"},
    {"gUgU", "|ab", "gUgU", "|AB"},
    {"g_tilde_tilde", "|aB", "g~~", "|Ab"},
    {"g_tilde_g_tilde", "|aB", "g~g~", "|Ab"},
    {"g_tilde_motion", "|ab cd", "g~w", "|AB cd"},
    {"gu_cancelled_by_other_operator", "|AB", "gud", "|AB"},
    // X and Y.
    {"X", "ab|c", "X", "a|c"},
    {"X_count", "abc|d", "9X", "|d"},
    {"X_line_start_nothing", "|ab", "X", "|ab"},
    {"X_multibyte", "aé|b", "X", "a|b"},
    // ctrl+a and ctrl+x.
    {"ctrl_a", "|x 9 y", "<ctrl+a>", "x 1|0 y"},
    {"ctrl_a_count", "|7", "5<ctrl+a>", "1|2"},
    {"ctrl_x_negative", "|3", "5<ctrl+x>", "-|2"},
    {"ctrl_a_minus_sign", "|x -3", "<ctrl+a>", "x -|2"},
    {"ctrl_a_hex", "|0xff", "<ctrl+a>", "0x10|0"},
    {"ctrl_a_no_number", "|abc", "<ctrl+a>", "|abc"},
    // > and <.
    {"shift_right", "|a\nb", ">>", "        |a\nb"},
    {"shift_right_count", "|a\nb\nc", "2>>", "        |a\n        b\nc"},
    {"shift_right_motion", "|a\nb\nc", ">j", "        |a\n        b\nc"},
    {"shift_left", "          |a", "<lt><lt>", "  |a"},
    {"shift_left_stops_at_zero", "   |a", "<lt><lt>", "|a"},
    {"shift_empty_line_stays", "|\na", ">j", "|\n        a"},
    {"v_shift_count", "|a\nb", "Vj2>", "                |a\n                b"},
    {"v_shift_left", "        |a\n  b", "Vj<lt>", "|a\nb"},
    {"shift_huge_count_bounded", "|a\nb", "999999999>>", "        |a\n        b"},
};

INSTANTIATE_TEST_SUITE_P(Everyday, Command, testing::ValuesIn(kCommands), CaseName);

TEST(Everyday, YankLineAndCountedYank) {
  auto m = Start("|ab\ncd\nef");
  Type(*m, "Y");
  EXPECT_EQ(Unnamed(*m), "ab");
  EXPECT_EQ(m->GetRegister(U'"').first.Type, core::LinewiseRegister);
  // Works only if Y left the cursor on the first line: 2Y then takes "ab" and "cd", j moves to
  // "cd", and p puts both lines below it.
  Type(*m, "2Yjp");
  EXPECT_EQ(Shown(*m), "ab\ncd\n|ab\ncd\nef");
}

TEST(Everyday, ShiftByTabsWithoutExpandtab) {
  auto m = Start("|a");
  // The indent is counted in columns and then written with as many tabs as fit. Shifts of 4 give 4
  // columns (four spaces), 8 (one tab) and 12 (a tab and four spaces); the last shift takes off a
  // tabstop, 12 - 8 = 4.
  Type(*m, ":set noet ts=8 sw=4<enter>>>");
  EXPECT_EQ(m->Line(0), "    a");
  Type(*m, ">>");
  EXPECT_EQ(m->Line(0), "\ta");
  Type(*m, ">>");
  EXPECT_EQ(m->Line(0), "\t    a");
  Type(*m, ":set sw=0<enter><lt><lt>");  // 0: the tabstop
  EXPECT_EQ(m->Line(0), "    a");
}

// Here the count multiplies the indent: 999999999 shifts of 8 columns is about 8 billion spaces a
// line. The refusal has to come before the first line is touched, so both lines are checked.
TEST(Everyday, HugeVisualShiftIsRefusedWithNothingChanged) {
  auto m = Start("|a\nb");
  Type(*m, "Vj999999999>");
  EXPECT_EQ(m->Line(0), "a");
  EXPECT_EQ(m->Line(1), "b");
  ASSERT_TRUE(m->CommandError().has_value());
  EXPECT_NE(m->CommandError()->message.find("1 GiB"), std::string::npos);
}

TEST(Everyday, ReplaceAndCaseKeepInvalidBytes) {
  // The literal is split because "a" is a hex digit and would be read as part of the \xff escape.
  auto m = Start("|\xff" "a\xc3");
  Type(*m, "3~");
  EXPECT_EQ(m->Line(0), "\xff" "A\xc3");
  Type(*m, "0rx");
  EXPECT_EQ(m->Line(0), "xA\xc3");
  Type(*m, "0llrb");  // the stray byte is a character of its own
  EXPECT_EQ(m->Line(0), "xAb");
}

// A join with nothing below reports an error, unlike the r with too large a count in the next
// test, which changes nothing and gives no message.
TEST(Everyday, JoinAtTheEndSaysWhy) {
  auto m = Start("|a");
  Type(*m, "J");
  ASSERT_TRUE(m->CommandError().has_value());
  EXPECT_EQ(m->CommandError()->message, "Cannot join: there is no line below to join.");
  EXPECT_EQ(Shown(*m), "|a");
}

TEST(Everyday, ReplacePastTheEndIsQuiet) {
  auto m = Start("|ab");
  Type(*m, "5rx");
  EXPECT_FALSE(m->CommandError().has_value());
  EXPECT_EQ(Shown(*m), "|ab");
}

}  // namespace
}  // namespace vell::everyday
