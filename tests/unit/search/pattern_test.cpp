// Patterns: the translation of \< \> \c, case options, bytes that are not
// UTF-8, RE2's errors, and the prefilter never hiding a match.
#include <gtest/gtest.h>
#include <re2/re2.h>

#include <random>
#include <string>
#include <vector>

#include "search/modal_syntax.h"
#include "search/pattern.h"
#include "search_test_util.h"

namespace vell::search {
namespace {

using Spans = std::vector<std::pair<std::int64_t, std::int64_t>>;

const PatternOptions kMatchCase{};
const PatternOptions kIgnoreCase{true, false};
// The second flag works on top of the first: with both set, `foo` also finds `Foo`, while `Foo`
// matches only as typed.
const PatternOptions kSmartCase{true, true};

// Spans count bytes, so the length of these characters shows in the expected values: the Kelvin
// sign takes three bytes, which makes `o` and a Kelvin sign a match of {0, 4}.
const std::string kKelvin = "\xe2\x84\xaa";  // folds to k
const std::string kLongS = "\xc5\xbf";       // folds to s
const std::string kEAcute = "\xc3\xa9";
const std::string kEAcuteUpper = "\xc3\x89";

// The name becomes part of the googletest name, so it may hold only letters, digits and
// underscores and must be unique within its suite.
struct MatchCase {
  std::string name;
  std::string pattern;
  PatternOptions options;
  std::string text;
  Spans want;
};

class PatternMatchTest : public testing::TestWithParam<MatchCase> {};

TEST_P(PatternMatchTest, FindsExactlyTheseMatches) {
  const MatchCase& c = GetParam();
  EXPECT_EQ(MatchesOf(MustCompile(c.pattern, c.options), c.text), c.want);
}

// `\<` needs a word character after it and none before it; `\>` is the mirror of that. In `the
// other the_ the` only the words at 0 and 15 pass: `other` has a letter before its `the`, and the
// underscore in `the_` counts as a word character. In `a`, Kelvin sign, blank, `k` the sign at 1
// has to be dropped although it folds to k, which leaves {5, 6}.
INSTANTIATE_TEST_SUITE_P(
    Words, PatternMatchTest,
    testing::Values(
        MatchCase{"start", "\\<the", kMatchCase, "other the bathe", {{6, 9}}},
        MatchCase{"end", "the\\>", kMatchCase, "other the bathe", {{6, 9}, {12, 15}}},
        MatchCase{"both", "\\<the\\>", kMatchCase, "the other the_ the", {{0, 3}, {15, 18}}},
        MatchCase{"after_repeat", "\\<a\\+\\>", kMatchCase, "aaa baa aa", {{0, 3}, {8, 10}}},
        // A word between \< and \> is looked for as a literal, the
        // boundaries checked at each place it occurs.
        MatchCase{"both_inside_longer_runs", "\\<aa\\>", kMatchCase, "aaa aa aaaa", {{4, 6}}},
        MatchCase{"both_ignoring_case", "\\<the\\>", kIgnoreCase, "THEM the_ The", {{10, 13}}},
        MatchCase{"end_then_more_is_no_literal", "a\\>b", kMatchCase, "ab a b", {}},
        MatchCase{"start_before_blank_never", "\\< ", kMatchCase, "a b", {}},
        MatchCase{"end_after_punct_never", "-\\>", kMatchCase, "a- b-", {}},
        MatchCase{"start_inside_word_never", "foo\\<bar", kMatchCase, "foobar", {}},
        MatchCase{"start_before_any", "\\<.", kMatchCase, "ab -c", {{0, 1}, {4, 5}}},
        MatchCase{"end_after_any", ".\\>", kMatchCase, "ab -c", {{1, 2}, {4, 5}}},
        MatchCase{"start_alone", "\\<", kMatchCase, "ab cd", {{0, 0}, {3, 3}}},
        MatchCase{"end_alone", "\\>", kMatchCase, "ab cd", {{2, 2}, {5, 5}}},
        MatchCase{"start_before_group", "\\<\\(a\\|-\\)", kMatchCase, "a -a ba", {{0, 1}, {3, 4}}},
        MatchCase{"end_after_optional", "ab*\\>", kMatchCase, "abb a ab_", {{0, 3}, {4, 5}}},
        // Letters of every script are word characters, as for the word
        // motions: no boundary inside "café", one before "é" and "日".
        MatchCase{"non_ascii_letter_is_word", "caf\\>", kMatchCase, "caf" + kEAcute, {}},
        MatchCase{"start_before_non_ascii_letter", "\\<" + kEAcute, kMatchCase, kEAcute + " x" + kEAcute,
                  {{0, 2}}},
        MatchCase{"end_after_non_ascii_letter", "f" + kEAcute + "\\>", kMatchCase, "caf" + kEAcute + " f" + kEAcute + "s",
                  {{2, 5}}},
        MatchCase{"ascii_word_next_to_accent", "\\<ve\\>", kMatchCase, "na\xC3\xAFve ve", {{7, 9}}},
        MatchCase{"start_before_ideograph", "\\<\xE6\x97\xA5", kMatchCase, "a\xE6\x97\xA5 \xE6\x97\xA5", {{5, 8}}},
        // Ignoring case, k may match the Kelvin sign, which is no word
        // character: the boundary must still face the right way.
        MatchCase{"kelvin_is_no_word_start", "\\<k", kIgnoreCase, "a" + kKelvin + " k",
                  {{5, 6}}},
        MatchCase{"kelvin_is_no_word_end", "k\\>", kIgnoreCase, kKelvin + "a k", {{5, 6}}},
        MatchCase{"class_of_word_chars", "\\<[a-c]", kMatchCase, "ab ca", {{0, 1}, {3, 4}}},
        MatchCase{"escaped_angle_is_literal", "[<]x\\>", kMatchCase, "<x <xy", {{0, 2}}}),
    [](const auto& info) { return info.param.name; });

// `\c` wins over `\C`, over the options and over the smart rule. Only capitals that are literal
// text make a smart search match case: the `W` of `\Wfoo` does not, so it matches ` FOO` at {0,
// 4}, but an accented capital does, so the small letter at 0 is left out and {2, 4} remains.
INSTANTIATE_TEST_SUITE_P(
    Case, PatternMatchTest,
    testing::Values(
        MatchCase{"match_case", "foo", kMatchCase, "foo FOO", {{0, 3}}},
        MatchCase{"ignore_case", "foo", kIgnoreCase, "foo FOO", {{0, 3}, {4, 7}}},
        MatchCase{"escape_c_anywhere", "FO\\cO", kMatchCase, "foo FOO", {{0, 3}, {4, 7}}},
        MatchCase{"smart_lower_ignores", "foo", kSmartCase, "foo Foo", {{0, 3}, {4, 7}}},
        MatchCase{"smart_upper_matches_case", "Foo", kSmartCase, "foo Foo", {{4, 7}}},
        MatchCase{"escape_c_beats_smart", "\\cFoo", kSmartCase, "foo Foo", {{0, 3}, {4, 7}}},
        MatchCase{"escape_letters_are_not_upper", "\\Wfoo", kSmartCase, " FOO", {{0, 4}}},
        MatchCase{"smart_non_ascii_upper", kEAcuteUpper, kSmartCase, kEAcute + kEAcuteUpper,
                  {{2, 4}}},
        MatchCase{"fold_non_ascii", "\\c" + kEAcuteUpper, kMatchCase, kEAcute, {{0, 2}}},
        MatchCase{"fold_kelvin", "\\cok", kMatchCase, "o" + kKelvin + " OK", {{0, 4}, {5, 7}}},
        MatchCase{"fold_long_s", "\\cas", kMatchCase, "a" + kLongS, {{0, 3}}},
        MatchCase{"escape_C_keeps_case", "\\Cfoo", kIgnoreCase, "foo FOO", {{0, 3}}},
        MatchCase{"escape_c_beats_C", "\\C\\cfoo", kMatchCase, "foo FOO", {{0, 3}, {4, 7}}}),
    [](const auto& info) { return info.param.name; });

// Some strings are written in two pieces because a `\xff` escape would take a following `b` as
// another hex digit. A byte that is not UTF-8 is no character for `.` or a class, yet a search
// steps over it: `x*` on a two-byte letter and `\xff` gives empty matches at 0, 2 and 3, but not
// at 1 inside the letter. The text with a NUL passes its length, or the string would end at the
// NUL.
INSTANTIATE_TEST_SUITE_P(
    Bytes, PatternMatchTest,
    testing::Values(
        MatchCase{"dot_is_one_character", "a.b", kMatchCase, "a" + kEAcute + "b", {{0, 4}}},
        MatchCase{"dot_skips_invalid_byte", "a.b", kMatchCase, "a\xff" "b a" + kEAcute + "b",
                  {{4, 8}}},
        MatchCase{"literal_beside_invalid", "b c", kMatchCase, "\xff" "b c\xfe", {{1, 4}}},
        MatchCase{"class_skips_invalid", "[^x]", kMatchCase, "\xff\x80", {}},
        MatchCase{"invalid_pattern_bytes", "\xff", kMatchCase, "a\xff" + kEAcute, {{1, 2}}},
        MatchCase{"multibyte_literal", kEAcute, kMatchCase, "a" + kEAcute + kEAcute,
                  {{1, 3}, {3, 5}}},
        MatchCase{"empty_matches_between_characters", "x*", kMatchCase, kEAcute + "\xff",
                  {{0, 0}, {2, 2}, {3, 3}}},
        MatchCase{"nul_byte", "a\\%x00b", kMatchCase, std::string("xa\0b", 4), {{1, 4}}}),
    [](const auto& info) { return info.param.name; });

// `ab\{0}c` finds `ac` but nothing in `abc`, since a count of zero removes the `b` altogether. In
// `x\|yz` the bar splits the whole pattern, so the lone `y` at 0 is not found.
INSTANTIATE_TEST_SUITE_P(
    Syntax, PatternMatchTest,
    testing::Values(
        MatchCase{"digits", "\\d\\+", kMatchCase, "ab 123 4", {{3, 6}, {7, 8}}},
        MatchCase{"very_nomagic", "\\V.*", kMatchCase, "a.*b", {{1, 3}}},
        MatchCase{"line_start", "^a", kMatchCase, "aa", {{0, 1}}},
        MatchCase{"line_end", "a$", kMatchCase, "aa", {{1, 2}}},
        MatchCase{"optional_letter", "colou\\=r", kMatchCase, "color colour", {{0, 5}, {6, 12}}},
        MatchCase{"zero_repeat", "ab\\{0}c", kMatchCase, "ac abc", {{0, 2}}},
        MatchCase{"optional_group", "a\\(bc\\)\\?d", kMatchCase, "ad abcd", {{0, 2}, {3, 7}}},
        MatchCase{"alternation", "x\\|yz", kMatchCase, "y yz x", {{2, 4}, {5, 6}}},
        MatchCase{"escaped_punct", "a\\.b", kMatchCase, "axb a.b", {{4, 7}}}),
    [](const auto& info) { return info.param.name; });

TEST(PatternTest, GroupsKeepTheUserNumbering) {
  // The boundary before ( adds a group of its own for RE2.
  const Pattern p = MustCompile("\\<\\(a\\|-\\)\\(b\\)");
  EXPECT_EQ(p.GroupCount(), 2);
  std::vector<std::optional<LineMatch>> groups;
  const auto m = p.NextWithGroups("x ab", 0, &groups);
  ASSERT_TRUE(m);
  // Group numbers start at 1, so two groups need three entries. This check must end the test on
  // failure, because indexing a shorter vector below would be undefined.
  ASSERT_EQ(groups.size(), 3u);
  EXPECT_EQ(groups[1], (LineMatch{2, 3}));
  EXPECT_EQ(groups[2], (LineMatch{3, 4}));
}

struct ErrorCase {
  std::string pattern;
  std::string want;
};

class PatternErrorTest : public testing::TestWithParam<ErrorCase> {};

TEST_P(PatternErrorTest, GivesRe2sMessageWithTheUsersText) {
  std::string error;
  EXPECT_FALSE(Pattern::Compile(GetParam().pattern, {}, error).has_value());
  EXPECT_EQ(error, GetParam().want);
}

// The quoted part starts at the item at fault: `\v<(a` gives `(a`, and `a\c\(b` gives `\(b`. A
// count of 1001 is well formed but above RE2's limit of 1000. `\+` at the start is an error, while
// a `*` there is plain text in the magic syntax.
INSTANTIATE_TEST_SUITE_P(
    All, PatternErrorTest,
    testing::Values(ErrorCase{"a\\(b", "Invalid pattern: missing ): \\(b"},
                    ErrorCase{"a\\)", "Invalid pattern: unmatched ): \\)"},
                    ErrorCase{"x\\", "Invalid pattern: trailing \\"},
                    ErrorCase{"a**", "Invalid pattern: a repetition cannot repeat a repetition: *"},
                    ErrorCase{"\\+a", "Invalid pattern: nothing to repeat before: \\+"},
                    ErrorCase{"a\\1", "Invalid pattern: back-references cannot be matched in linear time: \\1"},
                    ErrorCase{"\\(a\\)\\@=", "Invalid pattern: look-around cannot be matched in linear time: \\@="},
                    ErrorCase{"a\\j", "Invalid pattern: unknown escape: \\j"},
                    ErrorCase{"a\\zx", "Invalid pattern: unknown escape: \\zx"},
                    ErrorCase{"a\\{1,", "Invalid pattern: a count must end with }: \\{1,"},
                    ErrorCase{"a\\%[b]", "Invalid pattern: not supported: \\%["},
                    // RE2's own refusals, quoted as typed, not as translated.
                    ErrorCase{"a\\{1001}", "Invalid pattern: invalid repetition size: \\{1001}"},
                    ErrorCase{"x[[:foo:]]", "Invalid pattern: invalid character class range: [:foo:]"},
                    ErrorCase{"\\v<(a", "Invalid pattern: missing ): (a"},
                    ErrorCase{"a\\c\\(b", "Invalid pattern: missing ): \\(b"}));

TEST(PatternTest, EscapedTextMatchesItself) {
  const std::string text = "a.b*c(d)[e]{f}|g^h$i\\j+k?<l>";
  const Pattern p = MustCompile(EscapePattern(text));
  EXPECT_EQ(MatchesOf(p, "x" + text), (Spans{{1, 1 + static_cast<std::int64_t>(text.size())}}));
}

// A boundary is added only at an end where the text has a word character, because `\<` before `-`
// could never match and `->` would then not be found at all.
TEST(PatternTest, WholeWordBoundsOnlyWordEdges) {
  EXPECT_EQ(WholeWordPattern("foo"), "\\<foo\\>");
  EXPECT_EQ(WholeWordPattern("a.b"), "\\<a\\.b\\>");
  EXPECT_EQ(WholeWordPattern("->"), "->");
  EXPECT_EQ(MatchesOf(MustCompile(WholeWordPattern("foo")), "foo food _foo foo"),
            (Spans{{0, 3}, {14, 17}}));
  // `\xff` is no word character, so only the end gets `\>`. The match at 1 is allowed though a `b`
  // stands before it; the place at 4 fails because a `b` follows its `a`.
  EXPECT_EQ(MatchesOf(MustCompile(WholeWordPattern("\xff" "a")), "b\xff" "a \xff" "ab"),
            (Spans{{1, 3}}));
}

// A literal between \\< and \\> is found without RE2: every match it gives,
// on random words and texts, is the one the same pattern gives when an
// empty group sends it through RE2 and the word checks after it.
TEST(PatternTest, WordLiteralFindsWhatRe2Finds) {
  // (No byte that is not UTF-8: such a pattern is matched by bytes, where
  // the translation counts only ASCII letters as word characters.)
  const std::vector<std::string> chars = {"a", "b", "A", "_", "-", " ", kEAcute, kKelvin};
  // A fixed seed makes each run try the same words and texts, so a failure comes back when the
  // test is run again.
  std::mt19937 rng(11);
  for (int round = 0; round < 3000; ++round) {
    std::string word, text;
    // The word has 1 to 3 characters and is never empty; the text has 0 to 11, so the empty text
    // can come up as well.
    for (int n = 1 + static_cast<int>(rng() % 3); n > 0; --n) word += chars[rng() % chars.size()];
    for (int n = static_cast<int>(rng() % 12); n > 0; --n) text += chars[rng() % chars.size()];
    const std::string lit = EscapePattern(word);
    const int shape = static_cast<int>(rng() % 3);  // \< and \>, \< only, \> only
    const std::string before = shape != 2 ? "\\<" : "", after = shape != 1 ? "\\>" : "";
    for (const PatternOptions& o : {kMatchCase, kIgnoreCase}) {
      std::string error;
      const auto fast = Pattern::Compile(before + lit + after, o, error);
      // The empty group takes no text and captures nothing, so both patterns mean the same and any
      // difference comes from how they are matched.
      const auto slow = Pattern::Compile(before + lit + "\\%(\\)" + after, o, error);
      ASSERT_TRUE(fast && slow) << word;
      ASSERT_EQ(MatchesOf(*fast, text), MatchesOf(*slow, text)) << before << word << after << " on " << text;
      ASSERT_EQ(fast->MatchesLine(text), slow->MatchesLine(text)) << word << " on " << text;
    }
  }
}

// Whatever the prefilter leaves out, RE2 must not match: compare with RE2
// itself, given the translation, on random patterns and texts (patterns
// without \< \> \c translate to plain RE2).
TEST(PatternTest, PrefilterNeverHidesAMatch) {
  // Many random joins of these are not valid patterns, which is useful too: both sides then have
  // to refuse them.
  const std::vector<std::string> pieces = {"a", "b", "k", "K", "s", "S", "ab", kEAcute, ".",
                                           "*", "\\+", "\\?", "\\|", "\\(", "\\)", "\\%(", "[ab]", "\\d",
                                           "\\{2}", "\\{0,1}", "\\{-}", "(", "^", "$", " ", "\\.", "1", "~"};
  // The Kelvin sign and the long s matter when case is ignored, where a pattern with `k` or `s`
  // can match text that has neither letter. A prefilter looking only for the ASCII forms would
  // lose such a match.
  const std::vector<std::string> chars = {"a", "b", "k", "K", "s", "S", kKelvin, kLongS,
                                          kEAcute, kEAcuteUpper, "1", " ", ".", "\xff"};
  std::mt19937 rng(7);
  int compared = 0;
  for (int round = 0; round < 4000; ++round) {
    std::string pattern;
    for (int n = 1 + static_cast<int>(rng() % 6); n > 0; --n) pattern += pieces[rng() % pieces.size()];
    std::string text;
    for (int n = static_cast<int>(rng() % 8); n > 0; --n) text += chars[rng() % chars.size()];
    for (const bool fold : {false, true}) {
      RE2::Options o;
      // By default RE2 logs each pattern it cannot parse, and random patterns would produce many
      // such lines.
      o.set_log_errors(false);
      o.set_case_sensitive(!fold);
      // The replacement must be the same as LastReplacement below, or `~` would stand for
      // different text on the two sides.
      const ModalPattern modal = TranslateModal(pattern, "k.");
      // When the translation is refused there is nothing to give RE2, so an unclosed group stands
      // in: it makes re.ok() false, which the check against Compile below then expects of the
      // pattern too.
      const RE2 re(modal.Error.empty() ? modal.Text : "(", o);
      std::string error;
      PatternOptions options;
      options.IgnoreCase = fold;
      options.LastReplacement = "k.";
      const auto p = Pattern::Compile(pattern, options, error);
      ASSERT_EQ(re.ok(), p.has_value()) << pattern;
      if (!p) continue;
      ++compared;
      re2::StringPiece m;
      const bool want = RE2::PartialMatch(text, re);
      ASSERT_EQ(p->MatchesLine(text), want) << pattern << " on " << text << " fold " << fold;
      const auto got = p->Next(text);
      ASSERT_EQ(got.has_value(), want);
      if (want) {
        ASSERT_TRUE(re.Match(text, 0, text.size(), RE2::UNANCHORED, &m, 1));
        // The StringPiece points into `text`, so the distance between the two pointers is the byte
        // offset of RE2's match.
        EXPECT_EQ(got->Begin, m.data() - text.data()) << pattern << " on " << text;
        EXPECT_EQ(got->End - got->Begin, static_cast<std::int64_t>(m.size()));
      }
    }
  }
  // Patterns refused by both sides are skipped, so without this floor the test could pass while
  // comparing hardly anything. At most 4000 * 2 = 8000 comparisons are possible.
  EXPECT_GT(compared, 1000);
}

}  // namespace
}  // namespace vell::search
