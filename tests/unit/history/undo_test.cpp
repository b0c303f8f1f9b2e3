// Undo and redo through the keys, as the user types them: every kind of
// change is one step, undone to the text it started from and redone to
// the text it made, with the cursor and the command bar after each.
#include <gtest/gtest.h>

#include <string>

#include "editor_session.h"

namespace undo_test {
namespace {

// The lines are 16, 13 and 8 characters long, so the last column of the first line is 15. The
// rows' cursor columns depend on these lengths.
constexpr const char* kText = "alpha beta gamma\ndelta epsilon\nzeta eta";

// One change typed into a fresh session, with what the command bar and cursor must show after
// undoing it and after redoing it.
struct Row {
  const char* Name;
  std::string Start;  // with the "|" cursor marker
  // Has to make exactly one step and end in normal mode, because the test types u straight after
  // it. That is why the rows that insert text finish with <esc>.
  const char* Keys;
  std::string After;  // the text the keys make
  // The line count is told from the side of the move, so undoing a deleted line says "1 more line"
  // and redoing it "1 line less"; with no difference in lines it is "1 change". The number is #1
  // throughout, as the step is the session's first.
  const char* UndoBar;
  // Undo and redo aim at the same place, where the change began, and then fit it to the text they
  // leave. For append_at_end that is column 16: undone, the line ends at column 15, so the cursor
  // stops there; redone, the added "!" makes 16 valid. D goes the other way, from 6 to 5, since
  // "alpha " is left.
  Position UndoCursor;
  const char* RedoBar;
  Position RedoCursor;
};

// The start text with the marker at (line, col).
std::string at(std::int64_t line, std::int64_t col, std::string text = kText) {
  std::size_t pos = 0;
  // Each turn moves pos just past the next line break, so line must exist in the text: a failed
  // find gives npos, and adding 1 wraps it round to 0. For at(1, 2) the break is at 16, pos
  // becomes 17 and the marker goes in at 19, giving "de|lta epsilon".
  for (std::int64_t l = 0; l < line; ++l) pos = text.find('\n', pos) + 1;
  return text.insert(pos + static_cast<std::size_t>(col), "|");
}

const Row kRows[] = {
    // Normal-mode changes without an operator.
    {"x_counted", at(0, 2), "3x", "al beta gamma\ndelta epsilon\nzeta eta",
     "1 change; before #1", {0, 2}, "1 change; after #1", {0, 2}},
    {"D", at(0, 6), "D", "alpha \ndelta epsilon\nzeta eta",
     "1 change; before #1", {0, 6}, "1 change; after #1", {0, 5}},
    {"D_counted", at(0, 6), "2D", "alpha \nzeta eta",
     "1 more line; before #1", {0, 6}, "1 line less; after #1", {0, 5}},
    {"C", at(0, 6), "CZ<esc>", "alpha Z\ndelta epsilon\nzeta eta",
     "1 change; before #1", {0, 6}, "1 change; after #1", {0, 6}},
    {"s", at(0, 0), "sQ<esc>", "Qlpha beta gamma\ndelta epsilon\nzeta eta",
     "1 change; before #1", {0, 0}, "1 change; after #1", {0, 0}},
    // The cursor goes where the change began: S and cc at the line's start,
    // a backspace or ctrl+w where what they deleted began.
    {"S", at(1, 2), "Snew<esc>", "alpha beta gamma\nnew\nzeta eta",
     "1 change; before #1", {1, 0}, "1 change; after #1", {1, 0}},
    // Operators over characters, lines and blocks.
    {"dw", at(0, 6), "dw", "alpha gamma\ndelta epsilon\nzeta eta",
     "1 change; before #1", {0, 6}, "1 change; after #1", {0, 6}},
    {"de_inclusive", at(0, 6), "de", "alpha  gamma\ndelta epsilon\nzeta eta",
     "1 change; before #1", {0, 6}, "1 change; after #1", {0, 6}},
    {"d2w_across_lines", at(0, 11), "d2w", "alpha beta epsilon\nzeta eta",
     "1 more line; before #1", {0, 11}, "1 line less; after #1", {0, 11}},
    {"dd", at(1, 2), "dd", "alpha beta gamma\nzeta eta",
     "1 more line; before #1", {1, 2}, "1 line less; after #1", {1, 2}},
    // Redone, the step's first line is past the end: the last line.
    {"dj", at(1, 2), "dj", "alpha beta gamma",
     "2 more lines; before #1", {1, 2}, "2 fewer lines; after #1", {0, 2}},
    {"cw_and_typed_text", at(0, 6), "cwXY<esc>", "alpha XYgamma\ndelta epsilon\nzeta eta",
     "1 change; before #1", {0, 6}, "1 change; after #1", {0, 6}},
    {"cc", at(1, 2), "ccnew<esc>", "alpha beta gamma\nnew\nzeta eta",
     "1 change; before #1", {1, 0}, "1 change; after #1", {1, 0}},
    {"block_delete", at(0, 2), "<ctrl+v>jld", "ala beta gamma\ndea epsilon\nzeta eta",
     "1 change; before #1", {0, 2}, "1 change; after #1", {0, 2}},
    {"block_change", at(0, 2), "<ctrl+v>jlcZ<esc>", "alZa beta gamma\ndeZa epsilon\nzeta eta",
     "1 change; before #1", {0, 2}, "1 change; after #1", {0, 2}},
    // Visual operations: the change begins at the selection's start.
    {"visual_delete", at(0, 2), "vjd", "alta epsilon\nzeta eta",
     "1 more line; before #1", {0, 2}, "1 line less; after #1", {0, 2}},
    {"visual_delete_backwards", at(1, 2), "vkd", "alta epsilon\nzeta eta",
     "1 more line; before #1", {0, 2}, "1 line less; after #1", {0, 2}},
    {"visual_line_delete", at(1, 2), "Vjd", "alpha beta gamma",
     "2 more lines; before #1", {1, 2}, "2 fewer lines; after #1", {0, 2}},
    // Put: charwise, counted linewise, above, over a selection.
    {"put_charwise", at(0, 0), "yw$p", "alpha beta gammaalpha \ndelta epsilon\nzeta eta",
     "1 change; before #1", {0, 15}, "1 change; after #1", {0, 16}},
    {"put_counted_lines", at(0, 0), "yy3p",
     "alpha beta gamma\nalpha beta gamma\nalpha beta gamma\nalpha beta gamma\ndelta epsilon\nzeta eta",
     "3 fewer lines; before #1", {1, 0}, "3 more lines; after #1", {1, 0}},
    {"put_lines_above", at(1, 0), "yyP", "alpha beta gamma\ndelta epsilon\ndelta epsilon\nzeta eta",
     "1 line less; before #1", {1, 0}, "1 more line; after #1", {1, 0}},
    {"put_over_selection", at(0, 0), "ywwvep", "alpha alpha  gamma\ndelta epsilon\nzeta eta",
     "1 change; before #1", {0, 6}, "1 change; after #1", {0, 6}},
    {"put_over_line_selection", at(0, 0), "yyjVp", "alpha beta gamma\nalpha beta gamma\nzeta eta",
     "1 change; before #1", {1, 0}, "1 change; after #1", {1, 0}},
    // Insert sessions, from the entry to esc, the counted repeat included.
    {"insert_counted", at(0, 0), "3ihi<esc>", "hihihialpha beta gamma\ndelta epsilon\nzeta eta",
     "1 change; before #1", {0, 0}, "1 change; after #1", {0, 0}},
    {"insert_counted_lines", at(0, 0), "2ia<enter><esc>", "a\na\nalpha beta gamma\ndelta epsilon\nzeta eta",
     "2 fewer lines; before #1", {0, 0}, "2 more lines; after #1", {0, 0}},
    {"append_at_end", at(0, 0), "A!<esc>", "alpha beta gamma!\ndelta epsilon\nzeta eta",
     "1 change; before #1", {0, 15}, "1 change; after #1", {0, 16}},
    {"open_below", at(0, 2), "ofoo<esc>", "alpha beta gamma\nfoo\ndelta epsilon\nzeta eta",
     "1 line less; before #1", {1, 2}, "1 more line; after #1", {1, 2}},
    {"open_above_counted", at(1, 2), "3Ox<esc>", "alpha beta gamma\nx\nx\nx\ndelta epsilon\nzeta eta",
     "3 fewer lines; before #1", {1, 2}, "3 more lines; after #1", {1, 0}},
    {"insert_backspace", at(0, 6), "iX<backspace><backspace>Y<esc>", "alphaYbeta gamma\ndelta epsilon\nzeta eta",
     "1 change; before #1", {0, 5}, "1 change; after #1", {0, 5}},
    {"insert_enter", at(0, 6), "i<enter><esc>", "alpha \nbeta gamma\ndelta epsilon\nzeta eta",
     "1 line less; before #1", {0, 6}, "1 more line; after #1", {0, 5}},
    {"insert_delete_joins", at(0, 0), "A<delete><esc>", "alpha beta gammadelta epsilon\nzeta eta",
     "1 more line; before #1", {0, 15}, "1 line less; after #1", {0, 16}},
    {"insert_ctrl_w", at(0, 10), "i<ctrl+w><esc>", "alpha  gamma\ndelta epsilon\nzeta eta",
     "1 change; before #1", {0, 6}, "1 change; after #1", {0, 6}},
    {"insert_tab", at(0, 0), "i<tab><esc>", "  alpha beta gamma\ndelta epsilon\nzeta eta",
     "1 change; before #1", {0, 0}, "1 change; after #1", {0, 0}},
    {"insert_arrows_two_lines", at(0, 0), "iA<down>B<esc>", "Aalpha beta gamma\ndBelta epsilon\nzeta eta",
     "1 change; before #1", {0, 0}, "1 change; after #1", {0, 0}},
    {"insert_paste", at(0, 0), "i<[x\ny]><esc>", "x\nyalpha beta gamma\ndelta epsilon\nzeta eta",
     "1 line less; before #1", {0, 0}, "1 more line; after #1", {0, 0}},
};

class EachChange : public ::testing::TestWithParam<Row> {};

TEST_P(EachChange, UndoGivesTheStartAndRedoTheChange) {
  const Row& r = GetParam();
  Session s(r.Start);
  // Read back from the session because the row's Start still contains the cursor marker.
  const std::string start = s.Text();
  s.Type(r.Keys);
  // Stops here if the keys made some other text, as the checks on undo and redo would then say
  // nothing about the row's change.
  ASSERT_EQ(s.Text(), r.After);

  s.Type("u");
  EXPECT_EQ(s.Text(), start);
  EXPECT_EQ(s.Bar(), r.UndoBar);
  EXPECT_EQ(s.Cursor(), r.UndoCursor) << s.Cursor().Line << "," << s.Cursor().Col;

  s.Type("<ctrl+r>");
  EXPECT_EQ(s.Text(), r.After);
  EXPECT_EQ(s.Bar(), r.RedoBar);
  EXPECT_EQ(s.Cursor(), r.RedoCursor) << s.Cursor().Line << "," << s.Cursor().Col;

  // One step, whole: nothing older, nothing newer.
  s.Type("u");
  // The first u takes the step off and this one must find nothing left. Had the keys made two
  // steps, it would undo the older one and the bar would show a move instead. The doubled redo
  // below checks the other end in the same way.
  s.Type("u");
  EXPECT_EQ(s.Bar(), "Already at oldest change");
  EXPECT_EQ(s.Text(), start);
  s.Type("<ctrl+r><ctrl+r>");
  EXPECT_EQ(s.Bar(), "Already at newest change");
  EXPECT_EQ(s.Text(), r.After);
}

// GoogleTest accepts only letters, digits and underscores in these names and needs them unique
// within the suite, so a new row's Name must keep to that.
INSTANTIATE_TEST_SUITE_P(Undo, EachChange, ::testing::ValuesIn(kRows),
                         [](const auto& info) { return std::string(info.param.Name); });

}  // namespace
}  // namespace undo_test
