// gv and o in the visual modes, I and A in block visual mode, insert-mode
// ctrl+u, ctrl+h and ctrl+o, and the options that shape what typing makes
// (expandtab, autoindent), counted inserts among them.
#include "core/budget.h"
#include "unit/input/everyday_drive.h"

namespace vell::everyday {
namespace {

// Binds the typing table to its own suite name, so its cases run and report apart from the motion
// ones.
class Typing : public testing::TestWithParam<KeysCase> {};

// The bar in Start and Want marks the cursor, so one string comparison checks both text and
// position. In Keys a bar is an ordinary key, as in 3| for column 3.
TEST_P(Typing, LeavesTextAndCursor) {
  const KeysCase& c = GetParam();
  auto m = Start(c.Start);
  Type(*m, c.Keys);
  EXPECT_EQ(Shown(*m), c.Want) << c.Keys;
}

// A count plays the whole insert again, editing keys included. In ctrl_u_repeat the first round
// leaves "yd"; the second types x after the y, ctrl+u clears back to the line start, and y gives
// "yd" again, not "yyd". In autoindent_counted_o_growing each round indents from the line the
// round before made, so the tab adds up to 2, 4 and 6 spaces.
const KeysCase kTyping[] = {
    // gv and o.
    {"gv_after_esc", "|abcd", "vl<esc>$gvd", "|cd"},
    {"gv_after_operator", "|ab\ncd\nef", "Vjy" "Ggvd", "|ef"},
    {"gv_keeps_block_mode", "|abc\ndef", "<ctrl+v>jl<esc>gg$gvd", "|c\nf"},
    {"gv_clamped_after_lines_went", "a\nb\n|c", "v<esc>ggdGgvd", "|"},
    {"gv_before_any_visual_nothing", "|ab", "gvd", "|ab"},
    {"gv_in_visual_swaps", "|abcd", "vl<esc>$vgvd", "|cd"},
    {"o_swaps_ends", "a|bcd", "vlohd", "|d"},
    {"o_block", "|abc\ndef", "<ctrl+v>jlold", "a|c\ndf"},
    // I and A in block visual mode.
    {"block_I", "|abc\ndef\nghi", "l<ctrl+v>jjIX<esc>", "a|Xbc\ndXef\ngXhi"},
    {"block_A", "|abc\ndef", "<ctrl+v>jAX<esc>", "|aXbc\ndXef"},
    {"block_A_pads_short_lines", "|abc\nd\nefg", "ll<ctrl+v>jjAX<esc>", "a|bcX\nd  X\nefgX"},
    {"block_I_skips_short_lines", "ab|c\nd\nefg", "<ctrl+v>jj3|IX<esc>", "ab|Xc\nd\nefXg"},
    {"block_I_line_break_only_top", "|ab\ncd", "<ctrl+v>jIx<enter>y<esc>", "x\n|yab\ncd"},
    {"block_I_nothing_typed", "|ab\ncd", "<ctrl+v>jI<esc>", "|ab\ncd"},
    {"v_I_nothing", "|ab", "vIx", "|b"},
    // Insert-mode keys.
    {"ctrl_u", "ab|cd", "i<ctrl+u><esc>", "|cd"},
    {"ctrl_u_at_start_joins", "ab\n|cd", "i<ctrl+u><esc>", "a|bcd"},
    {"ctrl_h", "ab|c", "i<ctrl+h><esc>", "|ac"},
    {"ctrl_h_repeat", "abcd|", "3a<ctrl+h><esc>", "|a"},
    {"ctrl_u_repeat", "ab|cd", "2ax<ctrl+u>y<esc>", "|yd"},
    {"ctrl_o_one_command", "|abc", "ix<ctrl+o>$y<esc>", "xabc|y"},
    {"ctrl_o_operator", "|ab cd", "i<ctrl+o>dwX<esc>", "|Xcd"},
    {"ctrl_o_counted_insert_ends", "|a", "3ix<ctrl+o>0y<esc>", "|yxxxa"},
    {"ctrl_o_then_insert_command", "|ab", "i<ctrl+o>Ax<esc>y", "ab|x"},
    // Options.
    {"noexpandtab_tab", "|a", ":set noet<enter>i<tab><esc>", "|\ta"},
    {"expandtab_tab", "|a", ":set ts=3<enter>i<tab><esc>", "  | a"},
    {"noexpandtab_counted_tab", "|a", ":set noet<enter>3i<tab><esc>", "\t\t|\ta"},
    {"autoindent_enter", "  a|b", ":set ai<enter>i<enter><esc>", "  a\n | b"},
    {"autoindent_enter_inside_indent", " | a", ":set ai<enter>i<enter><esc>", " \n|  a"},
    {"autoindent_o", "\t|x", ":set ai<enter>oy<esc>", "\tx\n\t|y"},
    {"autoindent_O", "  |x", ":set ai<enter>Oy<esc>", "  |y\n  x"},
    {"autoindent_counted_o", "  |x", ":set ai<enter>3oy<esc>", "  x\n  y\n  y\n  |y"},
    {"autoindent_counted_O", "  |x", ":set ai<enter>2Oy<esc>", "  |y\n  y\n  x"},
    {"autoindent_counted_o_growing", "|x", ":set ai<enter>3o<tab>y<esc>", "x\n  y\n    y\n      |y"},
    {"autoindent_counted_o_enter", " |x", ":set ai<enter>2oa<enter>b<esc>", " x\n a\n b\n a\n |b"},
    {"no_autoindent_o", "  |x", "oy<esc>", "  x\n|y"},
};

// CaseName supplies the test names, which googletest requires to be unique within the suite and
// made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Everyday, Typing, testing::ValuesIn(kTyping), CaseName);

// The steps share one model and build on each other: each ctrl+o starts from the insert mode the
// step before came back to.
TEST(Everyday, CtrlOComesBackFromTheCommandLineAndVisualMode) {
  auto m = Start("|ab");
  Type(*m, "i<ctrl+o>:set ai<enter>");
  EXPECT_EQ(m->Mode(), core::InsertMode);
  EXPECT_TRUE(m->Settings().AutoIndent);
  // v alone does not use up the one command; insert mode returns only when d ends the selection.
  Type(*m, "<ctrl+o>v");
  EXPECT_EQ(m->Mode(), core::VisualMode);
  Type(*m, "d");
  EXPECT_EQ(m->Mode(), core::InsertMode);
  EXPECT_EQ(m->Line(0), "b");
}

TEST(Everyday, LastVisualAreaIsKeptWhenTheModeEnds) {
  auto m = Start("|abc\ndef");
  EXPECT_FALSE(m->LastVisual().has_value());
  Type(*m, "<ctrl+v>jl");
  EXPECT_FALSE(m->LastVisual().has_value());  // still selecting
  Type(*m, "y");
  // Stops here if nothing was kept, since the lines below dereference the optional.
  ASSERT_TRUE(m->LastVisual().has_value());
  EXPECT_EQ(m->LastVisual()->Mode, core::VisualBlockMode);
  EXPECT_EQ(m->LastVisual()->Anchor, (core::Position{0, 0}));
  EXPECT_EQ(m->LastVisual()->Cursor, (core::Position{1, 1}));
}

TEST(Everyday, HugeBlockAppendIsRefused) {
  std::string text = "|a";
  for (int i = 0; i < 99; ++i) text += "\na";
  auto m = Start(text);
  // The budget is set outside the model and outlives it, so it is put back before the ASSERT
  // below, which could return early.
  core::SetBufferBudgetBytes(1 << 20);
  // 20,000 bytes typed on the top line would be two million over 100 lines.
  Type(*m, "<ctrl+v>GA");
  m->Update(tui::PasteEvent{std::string(20000, 'x')});
  // The copy to the other 99 lines is due when esc ends the insert, so the refusal shows only
  // after it.
  Type(*m, "<esc>");
  core::SetBufferBudgetBytes(core::kBufferBudgetBytes);
  // The second line stands for those below the top: none of the pasted text reached it.
  EXPECT_EQ(m->Line(1), "a");
  ASSERT_TRUE(m->CommandError().has_value());
  // The limit in force when it refused, in words.
  EXPECT_EQ(m->CommandError()->message, "Refused: the result would exceed the 1 MiB buffer limit.");
}

}  // namespace
}  // namespace vell::everyday
