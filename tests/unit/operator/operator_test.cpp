// The delete, yank and change operators over motion spans, visual
// selections and doubled keys, each as a table of cases.
#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "core/span_text.h"
#include "operator/change.h"
#include "operator/delete.h"
#include "operator/yank.h"
#include "unit/operator/support.h"
#include "unit/type_keys.h"

namespace vell {
namespace {

using core::CharwiseExclusive;
using core::CharwiseInclusive;
using core::Linewise;
using core::Mode;
using core::MotionType;
using core::Position;
using core::Register;
using testsupport::BlockReg;
using testsupport::CharReg;
using testsupport::LineReg;

constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
constexpr Mode N = core::NormalMode;
constexpr Mode I = core::InsertMode;
constexpr Mode V = core::VisualMode;
constexpr Mode VL = core::VisualLineMode;
constexpr Mode VB = core::VisualBlockMode;

// How the key handler reaches the operator: a motion's span (the cursor
// before and after the motion), the visual selection, or the doubled key.
struct Call {
  enum Kind { Span, Selection, Doubled } kind = Span;
  Position start;
  Position end;
  MotionType type = CharwiseExclusive;
  std::int64_t count = 1;
};
Call span(Position start, Position end, MotionType t) { return {Call::Span, start, end, t, 1}; }
// Anchor and cursor ordered, earlier first, ties giving the anchor, with the
// motion type the handler passes for the mode.
Call selection() { return {Call::Selection, {}, {}, CharwiseInclusive, 1}; }
Call doubled(std::int64_t n) { return {Call::Doubled, {}, {}, CharwiseExclusive, n}; }

struct OpCase {
  std::string name;
  std::vector<std::string> lines;
  Position cursor;  // for a span: where the motion left the cursor
  Mode mode;
  Position anchor;
  Call call;
  std::vector<std::string> wantLines;
  Position wantCursor;
  Mode wantMode;
  std::optional<Register> saved;  // none: no register written
  std::string error;
};

void PrintTo(const OpCase& c, std::ostream* os) { *os << c.name; }

// Builds the target as the key handler does and runs the operator on it.
void run(operator_::OperatorFn op, const OpCase& c) {
  auto m = testsupport::MakeModel(c.lines, c.cursor, c.mode, c.anchor);
  core::MaybeError err;
  switch (c.call.kind) {
    case Call::Span:
      err = op(*m, operator_::Target::FromMotion(m->Mode(), c.call.start, c.call.end, c.call.type));
      break;
    case Call::Selection: {
      const core::Span sel = core::VisualSpan(*m);
      err = op(*m, operator_::Target{sel, sel.From, false, 1});
      break;
    }
    case Call::Doubled:
      err = op(*m, operator_::Target::DoubledAt(m->GetCursorPosition(), c.call.count));
      break;
  }
  EXPECT_EQ(m->Text().ToVector(), c.wantLines);
  EXPECT_EQ(m->GetCursorPosition(), c.wantCursor);
  EXPECT_EQ(m->Mode(), c.wantMode);
  testsupport::ExpectRegisters(*m, c.saved);
  testsupport::ExpectError(err, c.error);
  // An operator gives its error back; showing it is the key handler's.
  EXPECT_FALSE(m->CommandError().has_value());
}

std::string caseName(const testing::TestParamInfo<OpCase>& i) { return i.param.name; }

// ---- delete ------------------------------------------------------------------

class DeleteTest : public testing::TestWithParam<OpCase> {};
TEST_P(DeleteTest, Case) { run(operator_::Delete, GetParam()); }

INSTANTIATE_TEST_SUITE_P(
    Delete, DeleteTest,
    testing::Values(
        // Exclusive: the byte the motion lands on stays.
        OpCase{"dw", {"abc def"}, {0, 4}, N, {}, span({0, 0}, {0, 4}, CharwiseExclusive),
               {"def"}, {0, 0}, N, std::nullopt, ""},
        OpCase{"d_dollar", {"abcde"}, {0, 4}, N, {}, span({0, 1}, {0, 4}, CharwiseInclusive),
               {"a"}, {0, 1}, N, std::nullopt, ""},
        OpCase{"dh_at_col0_empty_span", {"abc"}, {0, 0}, N, {},
               span({0, 0}, {0, 0}, CharwiseExclusive), {"abc"}, {0, 0}, N, std::nullopt, ""},
        OpCase{"inclusive_unmoved_takes_one_byte", {"abc"}, {0, 1}, N, {},
               span({0, 1}, {0, 1}, CharwiseInclusive), {"ac"}, {0, 1}, N, std::nullopt, ""},
        // A backward motion on one line: the span is ordered first.
        OpCase{"db_same_line", {"abc def"}, {0, 0}, N, {},
               span({0, 4}, {0, 0}, CharwiseExclusive), {"def"}, {0, 0}, N, std::nullopt, ""},
        // Across lines the byte at the far end goes too, even exclusive.
        OpCase{"db_across_lines", {"zero", "abcdefg", "hij"}, {1, 4}, N, {},
               span({2, 0}, {1, 4}, CharwiseExclusive), {"zero", "abcdhij"}, {1, 4}, N,
               std::nullopt, ""},
        OpCase{"dj_last_lines", {"aaaa", "bb", "cccc"}, {2, 1}, N, {},
               span({1, 1}, {2, 1}, Linewise), {"aaaa"}, {0, 1}, N, LineReg({"bb", "cccc"}), ""},
        OpCase{"dk_upward", {"a", "bbb", "c"}, {0, 2}, N, {}, span({1, 2}, {0, 0}, Linewise),
               {"c"}, {0, 1}, N, LineReg({"a", "bbb"}), ""},
        OpCase{"dG_everything", {"a", "b", "c"}, {2, 0}, N, {}, span({0, 0}, {2, 0}, Linewise),
               {""}, {0, 0}, N, LineReg({"a", "b", "c"}), ""},
        // After a linewise put the column can lie past the end: nothing
        // before it is lost.
        OpCase{"start_past_line_end_same_line", {"abc"}, {0, 11}, N, {},
               span({0, 10}, {0, 11}, CharwiseExclusive), {"abc"}, {0, 3}, N, std::nullopt, ""},
        OpCase{"start_past_line_end_across", {"abc", "def"}, {1, 1}, N, {},
               span({0, 10}, {1, 1}, CharwiseExclusive), {"abcef"}, {0, 5}, N, std::nullopt, ""},
        OpCase{"dd_only_line", {"only"}, {0, 2}, N, {}, doubled(1), {""}, {0, 0}, N,
               LineReg({"only"}), ""},
        OpCase{"dd_count_past_end", {"a", "b", "c", "d"}, {2, 0}, N, {}, doubled(5), {"a", "b"},
               {1, 0}, N, LineReg({"c", "d"}), ""},
        // Each removed line clamps the column against the line that moved up.
        OpCase{"dd_count_clamps_column_on_the_way", {"a", "bbbb", "cc", "dddd"}, {1, 3}, N, {},
               doubled(2), {"a", "dddd"}, {1, 2}, N, LineReg({"bbbb", "cc"}), ""},
        OpCase{"dd_middle_clamps_to_next_line", {"a", "bbbb", "c"}, {1, 3}, N, {}, doubled(1),
               {"a", "c"}, {1, 1}, N, LineReg({"bbbb"}), ""},
        OpCase{"dd_huge_count", {"a", "b", "c"}, {0, 0}, N, {}, doubled(999999999), {""}, {0, 0},
               N, LineReg({"a", "b", "c"}), ""},
        // Visual forms: the key handler, not the operator, returns to normal.
        OpCase{"visual_x_across_lines", {"abcdef", "ghij"}, {1, 1}, V, {0, 2}, selection(),
               {"abij"}, {0, 2}, V, std::nullopt, ""},
        OpCase{"visual_d_cursor_before_anchor", {"abcdef"}, {0, 1}, V, {0, 3}, selection(),
               {"aef"}, {0, 1}, V, std::nullopt, ""},
        OpCase{"visual_d_whole_last_line", {"ab", "cd"}, {1, 1}, V, {0, 0}, selection(), {""},
               {0, 0}, V, std::nullopt, ""},
        OpCase{"visual_line_d_everything", {"a", "b", "c"}, {2, 0}, VL, {0, 0}, selection(),
               {""}, {0, 0}, VL, LineReg({"a", "b", "c"}), ""},
        OpCase{"visual_line_d_middle", {"a", "bb", "cc", "d"}, {1, 1}, VL, {2, 0}, selection(),
               {"a", "d"}, {1, 1}, VL, LineReg({"bb", "cc"}), ""},
        OpCase{"block_d_short_lines", {"01234567", "ab", "wxyz"}, {2, 5}, VB, {0, 3},
               selection(), {"01267", "ab", "wxy"}, {0, 3}, VB, std::nullopt, ""},
        // Anchor right of the cursor: the block's columns are still min..max.
        OpCase{"block_d_anchor_right", {"abcdef", "ghijkl"}, {1, 1}, VB, {0, 3}, selection(),
               {"aef", "gkl"}, {0, 1}, VB, std::nullopt, ""},
        // Columns far past every line: nothing to remove, nothing overflows.
        OpCase{"block_d_past_every_line", {"abc", "de"}, {1, kMax}, VB, {0, kMax}, selection(),
               {"abc", "de"}, {0, 3}, VB, std::nullopt, ""},
        OpCase{"d_span_at_max_column", {"abc"}, {0, kMax}, N, {},
               span({0, kMax}, {0, kMax}, CharwiseInclusive), {"abc"}, {0, 3}, N, std::nullopt,
               ""}),
    caseName);

// ---- yank --------------------------------------------------------------------


class YankTest : public testing::TestWithParam<OpCase> {};
TEST_P(YankTest, Case) { run(operator_::Yank, GetParam()); }

INSTANTIATE_TEST_SUITE_P(
    Yank, YankTest,
    testing::Values(
        OpCase{"yw", {"abc def"}, {0, 4}, N, {}, span({0, 0}, {0, 4}, CharwiseExclusive),
               {"abc def"}, {0, 0}, N, CharReg({"abc "}), ""},
        OpCase{"yb_cursor_stays", {"abcdefgh"}, {0, 4}, N, {},
               span({0, 6}, {0, 4}, CharwiseExclusive), {"abcdefgh"}, {0, 6}, N,
               CharReg({"ef"}), ""},
        OpCase{"ye_inclusive", {"abcd"}, {0, 2}, N, {}, span({0, 0}, {0, 2}, CharwiseInclusive),
               {"abcd"}, {0, 0}, N, CharReg({"abc"}), ""},
        OpCase{"y_dollar", {"abcde"}, {0, 4}, N, {}, span({0, 1}, {0, 4}, CharwiseInclusive),
               {"abcde"}, {0, 1}, N, CharReg({"bcde"}), ""},
        // An empty span still records (one empty text) and rotates.
        OpCase{"yh_empty_span", {"abc"}, {0, 0}, N, {}, span({0, 0}, {0, 0}, CharwiseExclusive),
               {"abc"}, {0, 0}, N, CharReg({""}), ""},
        OpCase{"span_past_line_end", {"abc"}, {0, 12}, N, {},
               span({0, 10}, {0, 12}, CharwiseInclusive), {"abc"}, {0, 10}, N, CharReg({""}),
               ""},
        // A span over lines yanks its text with the line break (the key
        // handler ends a word motion at a line start before it).
        OpCase{"yw_across_line_end", {"abc", "def"}, {1, 0}, N, {},
               span({0, 1}, {1, 0}, CharwiseExclusive), {"abc", "def"}, {0, 1}, N, CharReg({"bc", ""}),
               ""},
        OpCase{"yj", {"abcd", "efgh", "ij"}, {1, 2}, N, {}, span({0, 2}, {1, 2}, Linewise),
               {"abcd", "efgh", "ij"}, {0, 2}, N, LineReg({"abcd", "efgh"}), ""},
        OpCase{"yk_upward", {"abcd", "efgh"}, {0, 2}, N, {}, span({1, 2}, {0, 2}, Linewise),
               {"abcd", "efgh"}, {1, 2}, N, LineReg({"abcd", "efgh"}), ""},
        OpCase{"yj_onto_shorter_line", {"abcd", "ef"}, {1, 2}, N, {},
               span({0, 3}, {1, 2}, Linewise), {"abcd", "ef"}, {0, 3}, N, LineReg({"abcd", "ef"}), ""},
        OpCase{"yy_count_past_end", {"a", "b", "c"}, {1, 0}, N, {}, doubled(3), {"a", "b", "c"},
               {1, 0}, N, LineReg({"b", "c"}), ""},
        OpCase{"yy_huge_count", {"a", "b"}, {0, 0}, N, {}, doubled(999999999), {"a", "b"},
               {0, 0}, N, LineReg({"a", "b"}), ""},
        OpCase{"visual_y_one_line", {"abcdefg"}, {0, 4}, V, {0, 2}, selection(), {"abcdefg"},
               {0, 2}, V, CharReg({"cde"}), ""},
        OpCase{"visual_y_backward_moves_to_first", {"abcdefg"}, {0, 2}, V, {0, 4}, selection(),
               {"abcdefg"}, {0, 2}, V, CharReg({"cde"}), ""},
        // One element per line: the charwise form the put commands refuse.
        OpCase{"visual_y_three_lines", {"abcdef", "ghi", "jklm"}, {2, 1}, V, {0, 3},
               selection(), {"abcdef", "ghi", "jklm"}, {0, 3}, V,
               CharReg({"def", "ghi", "jk"}), ""},
        OpCase{"visual_line_y_same_column", {"ab", "cd", "ef"}, {2, 1}, VL, {0, 1}, selection(),
               {"ab", "cd", "ef"}, {0, 1}, VL, LineReg({"ab", "cd", "ef"}), ""},
        OpCase{"visual_line_y_columns_differ", {"ab", "cd", "ef"}, {2, 0}, VL, {0, 1},
               selection(), {"ab", "cd", "ef"}, {0, 1}, VL, LineReg({"ab", "cd", "ef"}), ""},
        OpCase{"block_y_short_lines", {"abcde", "f", "gh"}, {2, 2}, VB, {0, 1}, selection(),
               {"abcde", "f", "gh"}, {0, 1}, VB, BlockReg({"bc", "", "h"}), ""},
        OpCase{"block_y_past_every_line", {"abc", "de"}, {1, kMax}, VB, {0, kMax}, selection(),
               {"abc", "de"}, {0, kMax}, VB, BlockReg({"", ""}), ""}),
    caseName);

// ---- change ------------------------------------------------------------------

class ChangeTest : public testing::TestWithParam<OpCase> {};
TEST_P(ChangeTest, Case) { run(operator_::Change, GetParam()); }

INSTANTIATE_TEST_SUITE_P(
    Change, ChangeTest,
    testing::Values(
        OpCase{"cw", {"abc def"}, {0, 4}, N, {}, span({0, 0}, {0, 4}, CharwiseExclusive),
               {"def"}, {0, 0}, I, CharReg({"abc "}), ""},
        OpCase{"ch_at_col0_only_enters_insert", {"abc"}, {0, 0}, N, {},
               span({0, 0}, {0, 0}, CharwiseExclusive), {"abc"}, {0, 0}, I, std::nullopt, ""},
        OpCase{"cl", {"abc"}, {0, 2}, N, {}, span({0, 1}, {0, 2}, CharwiseExclusive), {"ac"},
               {0, 1}, I, CharReg({"b"}), ""},
        OpCase{"c_dollar", {"abcdef"}, {0, 5}, N, {}, span({0, 2}, {0, 5}, CharwiseInclusive),
               {"ab"}, {0, 2}, I, CharReg({"cdef"}), ""},
        // Across lines: one register line per line of text; the end is
        // left out, at column 0 too (the line break before it goes).
        OpCase{"across_two_lines", {"abcdef", "ghij"}, {1, 1}, N, {},
               span({0, 2}, {1, 1}, CharwiseExclusive), {"abhij"}, {0, 2}, I,
               CharReg({"cdef", "g"}), ""},
        OpCase{"across_three_lines_backward", {"ab", "cd", "ef"}, {0, 1}, N, {},
               span({2, 0}, {0, 1}, CharwiseExclusive), {"aef"}, {0, 1}, I,
               CharReg({"b", "cd", ""}), ""},
        OpCase{"start_past_line_end", {"abc", "def"}, {1, 0}, N, {},
               span({0, 9}, {1, 0}, CharwiseExclusive), {"abcdef"}, {0, 6}, I,
               CharReg({"", ""}), ""},
        OpCase{"cj", {"a", "b", "c"}, {1, 0}, N, {}, span({0, 0}, {1, 0}, Linewise), {"", "c"},
               {0, 0}, I, LineReg({"a", "b"}), ""},
        OpCase{"cj_on_last_lines", {"a", "bb", "cc"}, {2, 1}, N, {}, span({1, 1}, {2, 1}, Linewise),
               {"a", ""}, {1, 0}, I, LineReg({"bb", "cc"}), ""},
        OpCase{"cc_only_line", {"abc"}, {0, 2}, N, {}, doubled(1), {""}, {0, 0}, I,
               LineReg({"abc"}), ""},
        OpCase{"cc_count_on_last_line", {"a", "b", "cd"}, {2, 1}, N, {}, doubled(3),
               {"a", "b", ""}, {2, 0}, I, LineReg({"cd"}), ""},
        OpCase{"cc_huge_count_everything", {"a", "b"}, {0, 0}, N, {}, doubled(999999999), {""},
               {0, 0}, I, LineReg({"a", "b"}), ""},
        OpCase{"visual_c", {"abcdef"}, {0, 3}, V, {0, 1}, selection(), {"aef"}, {0, 1}, I,
               CharReg({"bcd"}), ""},
        OpCase{"visual_c_across_lines", {"abcdef", "ghij"}, {0, 2}, V, {1, 1}, selection(),
               {"abij"}, {0, 2}, I, CharReg({"cdef", "gh"}), ""},
        OpCase{"visual_line_c", {"l0", "l1", "l2", "l3", "l4", "l5"}, {4, 0}, VL, {2, 1},
               selection(), {"l0", "l1", "", "l5"}, {2, 0}, I, LineReg({"l2", "l3", "l4"}), ""},
        OpCase{"visual_line_c_everything", {"a", "b"}, {0, 0}, VL, {1, 0}, selection(), {""},
               {0, 0}, I, LineReg({"a", "b"}), ""},
        OpCase{"block_c", {"abcdef", "ab", "abcdef"}, {2, 3}, VB, {0, 2},
               selection(), {"abef", "ab", "abef"}, {0, 2}, I, BlockReg({"cd", "", "cd"}), ""}),
    caseName);

// ---- outside normal and the visual modes ---------------------------------------

// The operators act from normal and the visual modes only: in insert mode
// and on the command line their keys are text, and neither the buffer nor
// a register changes.
TEST(OperatorKeys, InInsertModeAndOnTheCommandLineAreText) {
  struct Row {
    const char* keys;
    Mode mode;
    std::vector<std::string> wantLines;
    std::string wantCommand;
  };
  const Row rows[] = {
      {"dw", I, {"adwbc"}, ""},
      {"yw", I, {"aywbc"}, ""},
      {"c$", I, {"ac$bc"}, ""},
      {"dd", core::CommandMode, {"abc"}, "dd"},
      {"yw", core::CommandMode, {"abc"}, "yw"},
      {"cl", core::CommandMode, {"abc"}, "cl"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.keys);
    auto m = testsupport::MakeModel({"abc"}, {0, 1}, r.mode);
    testsupport::TypeKeys(*m, r.keys);
    EXPECT_EQ(m->Text().ToVector(), r.wantLines);
    EXPECT_EQ(m->Command(), r.wantCommand);
    EXPECT_EQ(m->Mode(), r.mode);
    testsupport::ExpectRegisters(*m, std::nullopt);
    testsupport::ExpectError(*m, "");
  }
}

}  // namespace
}  // namespace vell
