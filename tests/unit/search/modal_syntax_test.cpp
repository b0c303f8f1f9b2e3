// The pattern language as users of modal editors type it: what each item
// becomes for RE2 and what it matches, in the magic, very magic, nomagic
// and very nomagic syntaxes; the markers \zs \ze \%V, `~`, and the count
// of line breaks a match may hold.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "search/modal_syntax.h"
#include "search/pattern.h"
#include "search_test_util.h"

namespace vell::search {
namespace {

using Spans = std::vector<std::pair<std::int64_t, std::int64_t>>;

// A span is a byte range in `text` whose end is left out: `sqlite3_open(` has 13 characters and
// starts at 4 in `x = sqlite3_open(db)`, so its case expects {4, 17}.
struct SyntaxCase {
  std::string pattern;
  std::string re2;   // the translation
  std::string text;  // a line
  Spans want;        // the matches in it
};

class ModalSyntaxTest : public testing::TestWithParam<SyntaxCase> {};

// Checks two stages with one case: the exact text meant for RE2, then the matches of the compiled
// pattern. A wrong translation that happens to match the same places still fails.
TEST_P(ModalSyntaxTest, TranslatesAndMatches) {
  const SyntaxCase& c = GetParam();
  const ModalPattern t = TranslateModal(c.pattern, "rep");
  ASSERT_EQ(t.Error, "") << c.pattern;
  EXPECT_EQ(t.Text, c.re2) << c.pattern;
  PatternOptions o;
  // This has to be the same text as the one given to TranslateModal above, because `~` stands for
  // it: `a~b` is expected to become `arepb` and to match at {0, 5}.
  o.LastReplacement = "rep";
  EXPECT_EQ(MatchesOf(MustCompile(c.pattern, o), c.text), c.want) << c.pattern;
}

// Each negated class carries `\n` so that it cannot run over a line break: `[^a-c]x` gives
// `[^a-c\n]x`. `a\{}` on `baa` shows how empty matches are listed: one at 0, then {1, 3}, and none
// at 3, where that match has just ended. Test names are built from the index, since googletest
// allows only letters, digits and underscores in them.
INSTANTIATE_TEST_SUITE_P(
    Magic, ModalSyntaxTest,
    testing::Values(
        // What users type first: parentheses and friends are text.
        SyntaxCase{"sqlite3_open(", "sqlite3_open\\(", "x = sqlite3_open(db)", {{4, 17}}},
        SyntaxCase{"a+b?c|d{1}=", "a\\+b\\?c\\|d\\{1\\}=", "a+b?c|d{1}=", {{0, 11}}},
        SyntaxCase{"#define \\(\\w\\+\\)\\s\\+\\(\\d\\+\\)", "#define ([0-9A-Za-z_]+)[ \\t]+([0-9]+)",
                   "#define MAX_LEN  42", {{0, 19}}},
        SyntaxCase{"\\(ab\\)\\+", "(ab)+", "abab ab", {{0, 4}, {5, 7}}},
        SyntaxCase{"\\%(a\\|b\\)c", "(?:a|b)c", "ac bc cc", {{0, 2}, {3, 5}}},
        SyntaxCase{"colou\\=r", "colou?r", "color colour", {{0, 5}, {6, 12}}},
        SyntaxCase{"a\\{2,3}", "a{2,3}", "a aa aaaa", {{2, 4}, {5, 8}}},
        SyntaxCase{"a\\{2}", "a{2}", "aaa", {{0, 2}}},
        SyntaxCase{"a\\{,1\\}b", "a{0,1}b", "b aab", {{0, 1}, {3, 5}}},
        SyntaxCase{"a\\{2,}", "a{2,}", "a aaa", {{2, 5}}},
        SyntaxCase{"a.\\{-}b", "a.*?b", "axbxb", {{0, 3}}},
        SyntaxCase{"a.\\{-1,}b", "a.{1,}?b", "abxb", {{0, 4}}},
        SyntaxCase{"a\\{}", "a*", "baa", {{0, 0}, {1, 3}}},
        SyntaxCase{"\\<is\\>", "\\<is\\>", "this is", {{5, 7}}},
        SyntaxCase{"*a", "\\*a", "a *a", {{2, 4}}},
        SyntaxCase{"a^b$c", "a\\^b\\$c", "a^b$c", {{0, 5}}},
        SyntaxCase{"^a\\|b$", "^a|b$", "ab", {{0, 1}, {1, 2}}},
        SyntaxCase{"\\(^a\\)", "(^a)", "aa", {{0, 1}}},
        SyntaxCase{"\\s\\S", "[ \\t][^ \\t\\n]", "a b\tc", {{1, 3}, {3, 5}}},
        SyntaxCase{"\\d\\D", "[0-9][^0-9\\n]", "1a22", {{0, 2}}},
        SyntaxCase{"\\w\\W", "[0-9A-Za-z_][^0-9A-Za-z_\\n]", "a-b", {{0, 2}}},
        SyntaxCase{"\\a\\A", "[A-Za-z][^A-Za-z\\n]", "a1b", {{0, 2}}},
        SyntaxCase{"\\l\\L", "[a-z][^a-z\\n]", "aBc", {{0, 2}}},
        SyntaxCase{"\\u\\U", "[A-Z][^A-Z\\n]", "AbC", {{0, 2}}},
        SyntaxCase{"\\x\\X", "[0-9A-Fa-f][^0-9A-Fa-f\\n]", "fg", {{0, 2}}},
        SyntaxCase{"\\h\\H", "[A-Za-z_][^A-Za-z_\\n]", "_1", {{0, 2}}},
        SyntaxCase{"\\_s", "[ \\t\\n]", "a b", {{1, 2}}},
        SyntaxCase{"\\t\\e\\r", "\\t\\x1b\\r", "\t\x1b\r", {{0, 3}}},
        SyntaxCase{"[a-c]x", "[a-c]x", "bx dx", {{0, 2}}},
        SyntaxCase{"[^a-c]x", "[^a-c\\n]x", "bx dx", {{3, 5}}},
        SyntaxCase{"[]x]", "[\\]x]", "a]x", {{1, 2}, {2, 3}}},
        SyntaxCase{"[[:digit:].]", "[[:digit:]\\.]", "a1.", {{1, 2}, {2, 3}}},
        SyntaxCase{"[\\t]", "[\\t]", "a\tb", {{1, 2}}},
        SyntaxCase{"[ab", "\\[ab", "x[ab", {{1, 4}}},
        SyntaxCase{"a~b", "arepb", "arepb ab", {{0, 5}}},
        SyntaxCase{"a\\~b", "a~b", "a~b", {{0, 3}}},
        SyntaxCase{"a\\/b", "a/b", "a/b", {{0, 3}}},
        SyntaxCase{"\\%d65\\%x42\\%u0043", "\\x{41}\\x{42}\\x{43}", "xABC", {{1, 4}}},
        SyntaxCase{"\\ca", "\\ca", "A a", {{0, 1}, {2, 3}}},
        SyntaxCase{"\\Cx", "x", "X x", {{2, 3}}}),
    [](const auto& info) { return "n" + std::to_string(info.index); });

// After `\v`, bare characters such as ( + < are operators and their escaped forms are text. A
// switch holds until the next one: in `a\v(b)\m(c)` the first parentheses group and the second,
// after `\m`, are literal, so `ab(c)` matches whole.
INSTANTIATE_TEST_SUITE_P(
    VeryMagic, ModalSyntaxTest,
    testing::Values(
        SyntaxCase{"\\v(a|b)+", "(a|b)+", "abba c", {{0, 4}}},
        SyntaxCase{"\\v<\\w+>", "\\<[0-9A-Za-z_]+\\>", "ab cd", {{0, 2}, {3, 5}}},
        SyntaxCase{"\\va{1,2}b=", "a{1,2}b?", "aab", {{0, 3}}},
        SyntaxCase{"\\v%(x|y)z", "(?:x|y)z", "yz", {{0, 2}}},
        SyntaxCase{"\\v\\(a\\)", "\\(a\\)", "(a)", {{0, 3}}},
        SyntaxCase{"\\v\\<a", "<a", "<a", {{0, 2}}},
        SyntaxCase{"a\\v(b)\\m(c)", "a(b)\\(c\\)", "ab(c)", {{0, 5}}}),
    [](const auto& info) { return "v" + std::to_string(info.index); });

// Under `\V` the characters . * [ ~ are text, yet `^` at the start and `$` at the end still
// anchor. A backslash gives the operator back: `\M.*\.` becomes `\.\*.`, which matches at {1, 4}
// in `x.*y`.
INSTANTIATE_TEST_SUITE_P(
    NoMagic, ModalSyntaxTest,
    testing::Values(
        SyntaxCase{"\\V.*[~", "\\.\\*\\[~", "a.*[~", {{1, 5}}},
        SyntaxCase{"\\Va\\.b", "a.b", "axb", {{0, 3}}},
        SyntaxCase{"\\V^a$", "^a$", "a", {{0, 1}}},
        SyntaxCase{"\\Va\\|b\\+", "a|b+", "abb", {{0, 1}, {1, 3}}},
        SyntaxCase{"\\M.*\\.", "\\.\\*.", "x.*y", {{1, 4}}},
        SyntaxCase{"\\Ma\\*", "a*", "baa", {{0, 0}, {1, 3}}}),
    [](const auto& info) { return "V" + std::to_string(info.index); });

struct BreakCase {
  std::string pattern;
  int breaks;
};

// The count is an upper bound that follows the structure of the pattern. A counted repeat
// multiplies, so `\(a\n\)\{3}` gives 1 * 3 = 3; an alternation takes its larger branch, so
// `a\n\|b\n\n` gives 2; an optional break still counts as 1; an open-ended repeat of something
// that can hold a break gives kMostLineBreaks.
TEST(ModalSyntax, CountsTheLineBreaksAMatchMayHold) {
  const std::vector<BreakCase> cases = {
      {"abc", 0},           {"a\\nb", 1},          {"a\\nb\\nc", 2},      {"\\_s", 1},
      {"\\(a\\n\\)\\{3}", 3}, {"a\\n\\|b\\n\\n", 2},  {"\\n*", kMostLineBreaks},
      {"\\_s\\+", kMostLineBreaks}, {"\\_.\\{-}", kMostLineBreaks}, {"\\n\\=x", 1},
      {"[\\n]", 0},  // a collection holds the break only with \_
      {"\\_[ab]", 1},
  };
  for (const BreakCase& c : cases) {
    const ModalPattern t = TranslateModal(c.pattern, "");
    EXPECT_EQ(t.Error, "") << c.pattern;
    EXPECT_EQ(t.LineBreaks, c.breaks) << c.pattern;
  }
  // A pattern over lines sees the breaks inside as line ends and starts;
  // `^` after the start is text, `\_^` an anchor anywhere.
  EXPECT_EQ(TranslateModal("^a\\n^\\_^b$", "").Text, "(?m:^)a\\n\\^(?m:^)b(?m:$)");
}

struct MarkerCase {
  std::string pattern;
  std::string text;
  std::int64_t from;
  std::optional<LineMatch> want;
};

// `from` limits where the reported match starts, after `\zs` has moved it: from 4, the `bar` at 3
// is passed over and {10, 13} is found. In `\(a\zsb\|c\)` the marker sits in one branch only. On
// `cab` the `c` branch reports its whole match {0, 1}, while from 1 the other branch matches `ab`
// at 1 and reports {2, 3}.
TEST(ModalSyntax, StartAndEndMarkersSetTheMatch) {
  const std::vector<MarkerCase> cases = {
      {"foo\\zsbar", "foobar foobar", 0, LineMatch{3, 6}},
      {"foo\\zsbar", "foobar foobar", 4, LineMatch{10, 13}},
      {"foo\\zebar", "foo foobar", 0, LineMatch{4, 7}},
      {"a\\zsb\\zec", "abc ab", 0, LineMatch{1, 2}},
      // The text before \zs may lie before `from`.
      {"x\\zsy", "xy", 1, LineMatch{1, 2}},
      {"\\(a\\zsb\\|c\\)", "cab", 0, LineMatch{0, 1}},
      {"\\(a\\zsb\\|c\\)", "cab", 1, LineMatch{2, 3}},
  };
  for (const MarkerCase& c : cases) {
    EXPECT_EQ(MustCompile(c.pattern).Next(c.text, c.from), c.want) << c.pattern << " from " << c.from;
  }
}

TEST(ModalSyntax, InsideTheAreaMatchesOnlyThere) {
  PatternOptions o;
  o.Area = PatternArea{PatternArea::Shape::Chars, 1, 2, 2, 1};  // (1,2) to (2,1)
  const Pattern p = MustCompile("\\%Vx", o);
  const std::string line = "xxxx";
  struct Want {
    std::int64_t line;
    std::optional<LineMatch> first;
  };
  for (const Want& w : std::vector<Want>{{0, std::nullopt}, {1, LineMatch{2, 3}}, {2, LineMatch{0, 1}},
                                          {3, std::nullopt}}) {
    const TextPlace place{w.line, nullptr};
    EXPECT_EQ(p.Next(line, 0, INT64_MAX, &place), w.first) << "line " << w.line;
  }
  // Without an area, or without knowing the line, \%V matches nowhere.
  EXPECT_EQ(MustCompile("\\%Vx").Next(line, 0), std::nullopt);
  // A block bounds each of its lines by the same columns. Both are 1 here and column 1 still
  // matches, so the right column belongs to the area.
  o.Area = PatternArea{PatternArea::Shape::Block, 0, 1, 5, 1};
  const TextPlace third{3, nullptr};
  EXPECT_EQ(MustCompile("\\%Vx", o).Next(line, 0, INT64_MAX, &third), (LineMatch{1, 2}));
}

TEST(ModalSyntax, EscapedTextMatchesItself) {
  const std::string text = "a.b*c(d)[e]{f}|g^h$i\\j+k?<l>~m/n=o%p@q";
  const Pattern p = MustCompile(EscapePattern(text));
  // The leading `x` shows that the match is found by searching, and it shifts the one expected
  // span by 1.
  EXPECT_EQ(MatchesOf(p, "x" + text), (Spans{{1, 1 + static_cast<std::int64_t>(text.size())}}));
}

}  // namespace
}  // namespace vell::search
