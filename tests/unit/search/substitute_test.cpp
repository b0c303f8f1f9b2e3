// :s parsing (delimiters, flags, count, errors) and replacing in a line.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/budget.h"
#include "search/substitute.h"
#include "search_test_util.h"

namespace vell::search {
namespace {

// One row for ParseSubstitute: the argument text and what each part of the result must be. Rows
// are filled by position, so a new field has to be added at the same place in every row below.
struct ParseCase {
  std::string args;
  std::string pattern;
  std::string replacedAbc;  // what the replacement makes of a match "b" in "abc"
  bool global;
  bool countOnly;
  std::optional<bool> ignoreCase;
  // Empty when no count is typed. A count too large for 64 bits is held at INT64_MAX instead of
  // being refused.
  std::optional<std::int64_t> count;
  // True when there is no delimiter and so no pattern: the arguments are empty or hold only flags
  // and a count, as in "g 2".
  bool repeat;
};

class SubstituteParseTest : public testing::TestWithParam<ParseCase> {};

TEST_P(SubstituteParseTest, ReadsEveryField) {
  const ParseCase& c = GetParam();
  const ParsedSubstitution parsed = ParseSubstitute(c.args);
  // The value is dereferenced next, so a refused parse has to end the test here.
  ASSERT_TRUE(parsed.Value) << c.args << ": " << parsed.Error;
  const Substitution& s = *parsed.Value;
  EXPECT_EQ(s.Pattern, c.pattern);
  // The replacement is checked by its effect on the b of "abc". The pattern is b in each case, not
  // the one just parsed, so a wrongly read pattern cannot upset this check.
  const LineSubstitution done = SubstituteLine(MustCompile("b"), "abc", s.With, false);
  // SubstituteLine gives no lines when nothing matches, so the size is settled before the first
  // line is read.
  ASSERT_EQ(done.Lines.size(), 1u);
  EXPECT_EQ(done.Lines[0], c.replacedAbc);
  EXPECT_EQ(s.Global, c.global);
  EXPECT_EQ(s.CountOnly, c.countOnly);
  EXPECT_EQ(s.IgnoreCase, c.ignoreCase);
  EXPECT_EQ(s.Count, c.count);
  EXPECT_EQ(s.Repeat, c.repeat);
}

// A backslash keeps the delimiter after it from ending the part. With / the backslash is dropped,
// so a\/b becomes a/b; with . it stays in the pattern, where a bare dot would match any character.
// Two backslashes form a pair, so in /a\\/x/ the slash after them does end the pattern. The
// closing delimiter may be left out, and /x alone has an empty replacement, which turns abc into
// ac.
INSTANTIATE_TEST_SUITE_P(
    All, SubstituteParseTest,
    testing::Values(
        ParseCase{"/x/y/", "x", "ayc", false, false, {}, {}, false},
        ParseCase{"/x/y/g", "x", "ayc", true, false, {}, {}, false},
        ParseCase{"/x/y/gin", "x", "ayc", true, true, true, {}, false},
        ParseCase{"/x/y/iI", "x", "ayc", false, false, false, {}, false},
        ParseCase{"/x/y/g 3", "x", "ayc", true, false, {}, 3, false},
        ParseCase{"/x/y/7", "x", "ayc", false, false, {}, 7, false},
        ParseCase{"/x/y/ 99999999999999999999999", "x", "ayc", false, false, {}, INT64_MAX, false},
        ParseCase{"/x/y", "x", "ayc", false, false, {}, {}, false},
        ParseCase{"/x", "x", "ac", false, false, {}, {}, false},
        ParseCase{"//y/", "", "ayc", false, false, {}, {}, false},
        ParseCase{"#a/b#c/d#", "a/b", "ac/dc", false, false, {}, {}, false},
        ParseCase{"/a\\/b/c\\/d/", "a/b", "ac/dc", false, false, {}, {}, false},
        // An escaped delimiter is the character itself, even when special.
        ParseCase{".a\\.b.x.", "a\\.b", "axc", false, false, {}, {}, false},
        ParseCase{"&a&[\\&]&", "a", "a[&]c", false, false, {}, {}, false},
        ParseCase{"/a\\\\/x/", "a\\\\", "axc", false, false, {}, {}, false},
        ParseCase{"/\\(/x/", "\\(", "axc", false, false, {}, {}, false},
        ParseCase{"", "", "ac", false, false, {}, {}, true},
        ParseCase{" g", "", "ac", true, false, {}, {}, true},
        ParseCase{"g 2", "", "ac", true, false, {}, 2, true}));

struct ErrorCase {
  std::string args;
  std::string want;
};

class SubstituteErrorTest : public testing::TestWithParam<ErrorCase> {};

TEST_P(SubstituteErrorTest, SaysWhatIsWrong) {
  const ParsedSubstitution parsed = ParseSubstitute(GetParam().args);
  EXPECT_FALSE(parsed.Value);
  EXPECT_EQ(parsed.Error, GetParam().want);
}

// The message names the character that does not fit: for gq that is q, since g was taken as a
// flag. The last row's delimiter is one character of two bytes, and the message must hold both,
// not half of it.
INSTANTIATE_TEST_SUITE_P(All, SubstituteErrorTest,
                         testing::Values(ErrorCase{"/a/b/x", "Invalid substitute flags: x"},
                                         ErrorCase{"/a/b/gq", "Invalid substitute flags: q"},
                                         ErrorCase{"/a/b/ 0", "Positive count required"},
                                         ErrorCase{"/a/b/ 3 z", "Trailing characters: z"},
                                         ErrorCase{"xa", "Invalid delimiter: x"},
                                         ErrorCase{"\\a\\b\\", "Invalid delimiter: \\"},
                                         ErrorCase{" \xc3\xa9", "Invalid delimiter: \xc3\xa9"}));

struct ReplaceCase {
  std::string name;
  std::string pattern;
  std::string replacement;
  std::string line;
  bool global;
  // Empty when nothing matched, not a copy of the line. A replacement with a break in it gives
  // more than one entry.
  std::vector<std::string> want;
  // Counts replacements, not lines: breaking a,b,c at its commas makes 2 replacements and 3 lines.
  std::int64_t count;
};

class SubstituteLineTest : public testing::TestWithParam<ReplaceCase> {};

TEST_P(SubstituteLineTest, GivesTheNewLines) {
  const ReplaceCase& c = GetParam();
  const LineSubstitution r =
      SubstituteLine(MustCompile(c.pattern), c.line, ParseReplacement(c.replacement), c.global);
  EXPECT_EQ(r.Lines, c.want);
  EXPECT_EQ(r.Count, c.count);
}

// The x* rows fix how empty matches are treated. In axxb there is one before a, then xx is
// replaced; the empty match right after xx is skipped, and the one at the line's end counts,
// giving -a-b- and 3. The case's name becomes part of the test's name, so it must be unique and
// hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    All, SubstituteLineTest,
    testing::Values(
        ReplaceCase{"first_only", "fox", "cat", "fox fox", false, {"cat fox"}, 1},
        ReplaceCase{"global", "fox", "cat", "fox fox", true, {"cat cat"}, 2},
        ReplaceCase{"no_match", "dog", "cat", "fox", true, {}, 0},
        ReplaceCase{"ampersand", "b\\+", "[&]", "abbc", false, {"a[bb]c"}, 1},
        ReplaceCase{"group_zero", "b", "\\0\\0", "abc", false, {"abbc"}, 1},
        ReplaceCase{"groups", "\\(a\\)\\(b\\)", "\\2\\1", "abab", true, {"baba"}, 2},
        ReplaceCase{"group_not_taken", "\\(a\\)\\|\\(b\\)", "[\\2]", "a", false, {"[]"}, 1},
        ReplaceCase{"group_missing", "a", "<\\5>", "a", false, {"<>"}, 1},
        ReplaceCase{"literal_escapes", "b", "\\&\\\\\\/\\t", "abc", false, {"a&\\/\tc"}, 1},
        ReplaceCase{"trailing_backslash", "b", "x\\", "abc", false, {"ax\\c"}, 1},
        ReplaceCase{"break_r", "b", "x\\ry", "abc", false, {"ax", "yc"}, 1},
        ReplaceCase{"break_n", ",", "\\n", "a,b,c", true, {"a", "b", "c"}, 2},
        ReplaceCase{"break_at_ends", "abc", "\\r&\\r", "abc", false, {"", "abc", ""}, 1},
        ReplaceCase{"empty_matches", "x*", "-", "abc", true, {"-a-b-c-"}, 4},
        ReplaceCase{"empty_after_match_skipped", "x*", "-", "axxb", true, {"-a-b-"}, 3},
        ReplaceCase{"empty_steps_whole_character", "x*", "-", "\xc3\xa9", true,
                    {"-\xc3\xa9-"}, 2},
        ReplaceCase{"line_end", "$", "!", "abc", true, {"abc!"}, 1},
        ReplaceCase{"word_boundaries", "\\<a\\>", "A", "a ab a", true, {"A ab A"}, 2},
        ReplaceCase{"invalid_bytes_kept", "b", "x", "\xff" "b\xfe", true, {"\xff" "x\xfe"}, 1}),
    [](const auto& info) { return info.param.name; });

// ~ is the last replacement, whole: two of them double it, so under :g
// it grew line after line without end. Past the growth budget it is
// refused before it is made; up to it, it is made.
TEST(SubstituteTest, TildesPastTheBudgetAreRefused) {
  // The budget is shared by whatever runs in this process, so the old value is kept and set back
  // at the end.
  const std::int64_t budget = core::BufferBudgetBytes();
  core::SetBufferBudgetBytes(1000);
  const std::string previous(400, 'x');
  // Two copies of 400 bytes make 800, within the budget of 1000; the third below would make 1200.
  const ParsedSubstitution two = ParseSubstitute("/a/~~/", previous);
  ASSERT_TRUE(two.Value) << two.Error;
  EXPECT_EQ(two.Value->WithText, previous + previous);
  const ParsedSubstitution three = ParseSubstitute("/a/~~~/", previous);
  EXPECT_FALSE(three.Value);
  EXPECT_EQ(three.Error, core::BudgetMessage());
  core::SetBufferBudgetBytes(budget);
}

TEST(SubstituteTest, CaseFlagOverridesOptions) {
  Substitution s;
  EXPECT_EQ(CaseOptions({true, true}, s).SmartCase, true);
  s.IgnoreCase = true;
  const PatternOptions on = CaseOptions({false, true}, s);
  EXPECT_TRUE(on.IgnoreCase);
  EXPECT_FALSE(on.SmartCase);
  s.IgnoreCase = false;
  EXPECT_FALSE(CaseOptions({true, true}, s).IgnoreCase);
}

// Each noun follows its own number, so 3 matches can be on 1 line. The last argument picks "match"
// over "substitution".
TEST(SubstituteTest, Summary) {
  EXPECT_EQ(SubstitutionSummary(1, 1, false), "1 substitution on 1 line");
  EXPECT_EQ(SubstitutionSummary(5, 2, false), "5 substitutions on 2 lines");
  EXPECT_EQ(SubstitutionSummary(3, 1, true), "3 matches on 1 line");
  EXPECT_EQ(SubstitutionSummary(1, 1, true), "1 match on 1 line");
}

}  // namespace
}  // namespace vell::search
