// The everyday motions bound to keys: where each leaves the cursor, with
// counts, and what an operator takes with each (the motion's type).
#include "unit/input/everyday_drive.h"

namespace vell::everyday {
namespace {

class Motion : public testing::TestWithParam<KeysCase> {};

TEST_P(Motion, LeavesTextAndCursor) {
  const KeysCase& c = GetParam();
  auto m = Start(c.Start);
  Type(*m, c.Keys);
  EXPECT_EQ(Shown(*m), c.Want) << c.Keys;
}

const KeysCase kMotions[] = {
    // f, F, t, T and their repeats.
    {"f", "|a-b-c-d", "f-", "a|-b-c-d"},
    {"f_count", "|a-b-c-d", "3f-", "a-b-c|-d"},
    {"f_missing_stays", "a|-b", "fz", "a|-b"},
    {"f_count_too_far_stays", "|a-b", "2f-", "|a-b"},
    {"F", "a-b-c|", "F-", "a-b|-c"},
    {"t", "|a-b-c", "t-", "|a-b-c"},
    {"t_moves", "|ab-c", "t-", "a|b-c"},
    {"T", "a-bc|", "T-", "a-|bc"},
    {"semicolon_repeats_f", "|a-b-c-d", "f-;", "a-b|-c-d"},
    {"comma_reverses_f", "|a-b-c-d", "f-;;,", "a-b|-c-d"},
    {"semicolon_t_moves_on", "|a-b-c", "t-;", "a-|b-c"},
    {"semicolon_counted", "|a-b-c-d", "f-2;", "a-b-c|-d"},
    {"semicolon_before_any_find", "a|b", ";", "a|b"},
    {"f_multibyte", "|aé-é", "fé", "a|é-é"},
    {"f_then_semicolon_multibyte", "|aé-é", "fé;", "aé-|é"},
    // Operators with f, t (inclusive) and F, T (exclusive).
    {"df_inclusive", "|ab-cd", "df-", "|cd"},
    {"dt_inclusive_before", "|ab-cd", "dt-", "|-cd"},
    {"dF_exclusive", "ab-c|d", "dF-", "ab|d"},
    {"dT_exclusive", "ab-c|d", "dT-", "ab-|d"},
    {"df_missing_does_nothing", "|ab", "dfz", "|ab"},
    {"d_semicolon_forward_inclusive", "|a-b-c", "f-0d;", "|b-c"},
    {"d_comma_backward_exclusive", "|a-b-c", "f-$d,", "a-b|"},
    {"d2f", "|a-b-c", "d2f-", "|c"},
    // %.
    {"percent_forward", "|(a[b]c)", "%", "(a[b]c|)"},
    {"percent_back", "(a[b]c|)", "%", "|(a[b]c)"},
    {"percent_from_before", "x|y (z)", "%", "xy (z|)"},
    {"percent_across_lines", "|{\na\n}", "%", "{\na\n|}"},
    {"percent_none_stays", "a|b", "%", "a|b"},
    {"d_percent_inclusive", "x|(a)y", "d%", "x|y"},
    {"count_percent_line", "a\nb\nc\n  d\n|e", "80%", "a\nb\nc\n  |d\ne"},
    {"count_percent_linewise", "a\n|b\nc\nd", "d50%", "a\n|c\nd"},
    {"count_percent_over_100_stays", "|a\nb", "101%", "|a\nb"},
    // { and }.
    {"brace_forward", "|a\nb\n\nc", "}", "a\nb\n|\nc"},
    {"brace_forward_count_to_end", "|a\n\nb\n\nc", "9}", "a\n\nb\n\nc|"},
    {"brace_back", "a\n\nb\n|c", "{", "a\n|\nb\nc"},
    // Up to the empty line, taking its line break as a span that ends at
    // a line's start does: the paragraph's lines go.
    {"d_brace_exclusive", "|a\nb\n\nc", "d}", "|\nc"},
    // B, ge, gE, g_.
    {"B", "a.b c.|d", "B", "a.b |c.d"},
    {"B_count_across_lines", "a.b\nc |d", "3B", "|a.b\nc d"},
    {"ge", "ab cd|e", "ge", "a|b cde"},
    {"gE", "a.b c.|d", "gE", "a.|b c.d"},
    {"dge_inclusive", "ab cd|e", "dge", "a|"},
    {"g_", "|ab  ", "g_", "a|b  "},
    {"g_count", "|ab\ncd  ", "2g_", "ab\nc|d  "},
    {"dg_", "|ab  ", "dg_", "|  "},
    // +, -, enter.
    {"plus", "|a\n  b", "+", "a\n  |b"},
    {"enter", "|a\n  b", "<enter>", "a\n  |b"},
    {"minus_count", "  a\nb\n|c", "2-", "  |a\nb\nc"},
    {"plus_last_line_stays", "a\n|b", "+", "a\n|b"},
    {"d_plus_linewise", "|a\nb\nc", "d+", "|c"},
    {"d_plus_on_last_line_nothing", "a\n|b", "d+", "a\n|b"},
    {"d_minus_linewise", "a\nb\n|c", "d-", "|a"},
};

INSTANTIATE_TEST_SUITE_P(Everyday, Motion, testing::ValuesIn(kMotions), CaseName);

// In visual mode the motions extend the selection: what d then takes.
const KeysCase kVisualMotions[] = {
    {"v_f", "|abc-d", "vf-d", "|d"},
    {"v_t", "|abc-d", "vt-d", "|-d"},
    {"v_F", "ab-c|d", "vF-d", "ab|"},
    {"v_percent", "|(ab)c", "v%d", "|c"},
    {"v_brace", "|a\nb\n\nc", "v}d", "|\nc"},
    {"v_ge", "ab c|d", "vged", "a|"},
    {"V_plus", "|a\nb\nc", "V+d", "|c"},
    {"v_semicolon", "|a-b-c", "f-v;d", "a|c"},
};

INSTANTIATE_TEST_SUITE_P(EverydayVisual, Motion, testing::ValuesIn(kVisualMotions), CaseName);

// H, M, L and the page and line scrolls depend on the view: 20 text rows
// (a 24-row terminal less the bars is 22; scrolloff 0 keeps it simple).
class Screen : public testing::Test {
 protected:
  void SetUp() override {
    std::string text = "|";
    for (int i = 0; i < 100; ++i) text += (i ? "\n  " : "  ") + std::to_string(i);
    m = Start(text, 80, 24);
    Type(*m, ":set so=0<enter>");
  }
  std::int64_t line() { return m->GetCursorPosition().Line; }
  std::unique_ptr<editor::Model> m;
};

TEST_F(Screen, TopMiddleBottomOfTheView) {
  ASSERT_EQ(m->ViewPortH(), 22);
  Type(*m, "L");
  EXPECT_EQ(line(), 21);
  EXPECT_EQ(m->GetCursorPosition().Col, 2);  // the first non-blank
  Type(*m, "M");
  EXPECT_EQ(line(), 10);
  Type(*m, "3H");
  EXPECT_EQ(line(), 2);
  Type(*m, "2L");
  EXPECT_EQ(line(), 20);
  Type(*m, "gg" "dL");  // linewise: the 22 lines shown go
  EXPECT_EQ(m->LineCount(), 78);
  EXPECT_EQ(m->Line(0), "  22");
}

TEST_F(Screen, PagesKeepTwoLinesAndStopAtTheEnds) {
  Type(*m, "<ctrl+f>");
  EXPECT_EQ(m->ScrollY(), 20);
  EXPECT_EQ(line(), 20);
  Type(*m, "2<ctrl+f>");
  EXPECT_EQ(m->ScrollY(), 60);
  Type(*m, "99<ctrl+f>");
  EXPECT_EQ(m->ScrollY(), 78);  // the last line on the bottom row
  const std::int64_t at = line();
  Type(*m, "<ctrl+f>");  // nowhere to go: nothing moves
  EXPECT_EQ(m->ScrollY(), 78);
  EXPECT_EQ(line(), at);
  Type(*m, "<ctrl+b>");
  EXPECT_EQ(m->ScrollY(), 58);
  Type(*m, "999999999<ctrl+b>");
  EXPECT_EQ(m->ScrollY(), 0);
}

TEST_F(Screen, LineScrollsKeepTheCursorWhileVisible) {
  Type(*m, "5j3<ctrl+e>");
  EXPECT_EQ(m->ScrollY(), 3);
  EXPECT_EQ(line(), 5);
  Type(*m, "3<ctrl+e>");  // the cursor line went off the top: it follows
  EXPECT_EQ(m->ScrollY(), 6);
  EXPECT_EQ(line(), 6);
  Type(*m, "<ctrl+y>");
  EXPECT_EQ(m->ScrollY(), 5);
  EXPECT_EQ(line(), 6);
  Type(*m, "999<ctrl+y>");
  EXPECT_EQ(m->ScrollY(), 0);
}

TEST_F(Screen, CursorLineToTopMiddleBottom) {
  Type(*m, "49jzt");
  EXPECT_EQ(m->ScrollY(), 49);
  Type(*m, "zz");
  EXPECT_EQ(m->ScrollY(), 49 - 10);
  Type(*m, "zb");
  EXPECT_EQ(m->ScrollY(), 49 - 21);
  EXPECT_EQ(line(), 49);
  Type(*m, "10zt");  // a count names the line
  EXPECT_EQ(line(), 9);
  EXPECT_EQ(m->ScrollY(), 9);
  // After an operator they are no motion: the operator is dropped.
  Type(*m, "dzz");
  EXPECT_EQ(m->LineCount(), 100);
}

}  // namespace
}  // namespace vell::everyday
