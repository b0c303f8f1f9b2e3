// The text objects: one table of (text, cursor, object, count, span), the
// visual selections that grow, and the object keys.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/line_source.h"
#include "textobject/text_object.h"

namespace vell::textobject {
namespace {

using core::Position;
using core::Span;
using core::SpanKind;

// Far beyond any count, line or column in these texts. The hostile test also uses it, with both
// signs, as a position.
constexpr std::int64_t kHuge = 999999999;

// The end column is exclusive and columns are bytes: {0, 0} to {0, 3} covers bytes 0, 1 and 2.
Span chars(Position from, Position to) { return Span{SpanKind::CharExclusive, from, to}; }
// Both line numbers are inclusive, so lines(0, 1) is two lines.
Span lines(std::int64_t first, std::int64_t last) { return Span{SpanKind::Lines, {first, 0}, {last, 0}}; }

// The text a span covers, to make a failing case readable.
std::string covered(const std::vector<std::string>& text, const std::optional<Span>& span) {
  if (!span) return "(none)";
  if (span->Kind == SpanKind::Lines) {
    std::string out;
    // The doubled backslash writes a visible \n, which keeps the failure message on one line.
    for (std::int64_t y = span->From.Line; y <= span->To.Line; ++y) out += text[static_cast<std::size_t>(y)] + "\\n";
    return out;
  }
  std::string out;
  for (std::int64_t y = span->From.Line; y <= span->To.Line; ++y) {
    const std::string& l = text[static_cast<std::size_t>(y)];
    // Only the first line starts at From.Col and only the last stops at To.Col; lines between are
    // taken whole. For "f(a," and "  b)" with {0, 2} to {1, 3} the parts are "a," and "  b".
    const auto from = static_cast<std::size_t>(y == span->From.Line ? span->From.Col : 0);
    const std::size_t to = y == span->To.Line ? static_cast<std::size_t>(span->To.Col) : l.size();
    out += l.substr(from, to - from);
    if (y < span->To.Line) out += "\\n";
  }
  return out;
}

// Test names from case names, the object keys spelled out.
std::string testName(const std::string& name) {
  // GoogleTest takes only letters, digits and underscores in these names. Both brackets of a pair
  // give the same word, so two cases of one suite must differ in more than which bracket they use.
  std::string out;
  for (char c : name) {
    switch (c) {
      case '(': case ')': out += "Paren"; break;
      case '[': case ']': out += "Square"; break;
      case '{': case '}': out += "Brace"; break;
      case '<': case '>': out += "Angle"; break;
      case '"': out += "Quote"; break;
      case '\'': out += "Apostrophe"; break;
      case '`': out += "Backtick"; break;
      default: out += c;
    }
  }
  return out;
}

// The first character of keys chooses inside or around and the second names the object. An empty
// want means that Select must refuse.
struct ObjectCase {
  std::string name;
  std::vector<std::string> lines;
  Position cursor;
  std::string keys;  // "iw", "a(", ...
  std::int64_t count;
  std::optional<Span> want;
};

// Shared by the word, paragraph, bracket and quote tables below, which all run the one test body.
class SelectTest : public testing::TestWithParam<ObjectCase> {};

TEST_P(SelectTest, CoversTheObject) {
  const ObjectCase& c = GetParam();
  const core::VectorLines text(c.lines);
  const std::optional<Object> object = ObjectForKey(c.keys[1]);
  // Stops the case here, since the next statement dereferences the optional.
  ASSERT_TRUE(object.has_value());
  // Only 'a' asks for the around form; any other first character means inside.
  const std::optional<Span> got = Select(text, c.cursor, *object, c.keys[0] == 'a', c.count);
  EXPECT_EQ(got, c.want) << "got \"" << covered(c.lines, got) << "\", want \"" << covered(c.lines, c.want) << '"';
}

// f0 o1 o2 .3 b4 a5 r6 _7 _8 b9 a10 z11 _12 q13 u14 x15
const std::vector<std::string> kWords = {"foo.bar  baz qux"};

// Each run of blanks counts as an object for iw: from column 4, a count of 3 takes bar (4-7), the
// blanks (7-9) and baz (9-12), ending at 12. For aw, blanks after the word are preferred and those
// before it are the fallback: two words from column 9 end at the line's end, so the blanks at 7-9
// are taken and the span is 7 to 16. A count the text cannot fill gives no span rather than a
// shorter one, and an empty line counts as one word.
INSTANTIATE_TEST_SUITE_P(
    Words, SelectTest,
    testing::Values(
        ObjectCase{"iw", kWords, {0, 1}, "iw", 1, chars({0, 0}, {0, 3})},
        ObjectCase{"iw_punctuation", kWords, {0, 3}, "iw", 1, chars({0, 3}, {0, 4})},
        ObjectCase{"iW", kWords, {0, 1}, "iW", 1, chars({0, 0}, {0, 7})},
        ObjectCase{"iw_on_blanks", kWords, {0, 7}, "iw", 1, chars({0, 7}, {0, 9})},
        ObjectCase{"iw_count_counts_blanks", kWords, {0, 4}, "iw", 3, chars({0, 4}, {0, 12})},
        ObjectCase{"aw_trailing_blanks", kWords, {0, 10}, "aw", 1, chars({0, 9}, {0, 13})},
        ObjectCase{"aw_leading_blanks_at_line_end", kWords, {0, 14}, "aw", 1, chars({0, 12}, {0, 16})},
        ObjectCase{"aw_from_blanks", kWords, {0, 7}, "aw", 1, chars({0, 7}, {0, 12})},
        ObjectCase{"aw_count", kWords, {0, 9}, "aw", 2, chars({0, 7}, {0, 16})},
        ObjectCase{"aW", kWords, {0, 0}, "aW", 1, chars({0, 0}, {0, 9})},
        ObjectCase{"aw_no_blanks_either_side", kWords, {0, 1}, "aw", 1, chars({0, 0}, {0, 3})},
        ObjectCase{"iw_count_too_large", {"ab cd"}, {0, 0}, "iw", 4, std::nullopt},
        ObjectCase{"iw_huge_count", {"ab cd"}, {0, 0}, "iw", kHuge, std::nullopt},
        ObjectCase{"aw_huge_count", {"ab cd"}, {0, 0}, "aw", kHuge, std::nullopt},
        ObjectCase{"iw_count_crosses_line", {"ab", "cd"}, {0, 0}, "iw", 2, chars({0, 0}, {1, 2})},
        ObjectCase{"aw_count_crosses_line", {"foo bar", "  baz"}, {0, 4}, "aw", 2, chars({0, 3}, {1, 5})},
        ObjectCase{"iw_empty_line", {"a", "", "b"}, {1, 0}, "iw", 1, chars({1, 0}, {1, 0})},
        ObjectCase{"iw_empty_line_counts_as_word", {"a", "", "b"}, {0, 0}, "iw", 3, chars({0, 0}, {2, 1})},
        ObjectCase{"iw_accented_letter_is_word", {"na\xC3\xAFve b"}, {0, 2}, "iw", 1, chars({0, 0}, {0, 6})},
        ObjectCase{"iw_decomposed_mark_is_word", {"x nai\xCC\x88ve"}, {0, 7}, "iw", 1, chars({0, 2}, {0, 9})},
        ObjectCase{"iw_col_past_end", {"ab cd"}, {0, 40}, "iw", 1, chars({0, 3}, {0, 5})}),
    [](const auto& info) { return testName(info.param.name); });

// Lines 0-1 a paragraph, 2-3 blank (3 has blanks), 4 one, 5 blank, 6 one.
const std::vector<std::string> kParagraphs = {"a", "b", "", "  ", "c", "", "d"};

INSTANTIATE_TEST_SUITE_P(
    Paragraphs, SelectTest,
    testing::Values(ObjectCase{"ip", kParagraphs, {1, 0}, "ip", 1, lines(0, 1)},
                    ObjectCase{"ip_on_blank_lines", kParagraphs, {3, 1}, "ip", 1, lines(2, 3)},
                    ObjectCase{"ip_count", kParagraphs, {0, 0}, "ip", 2, lines(0, 3)},
                    ObjectCase{"ap", kParagraphs, {0, 0}, "ap", 1, lines(0, 3)},
                    ObjectCase{"ap_from_blank_lines", kParagraphs, {2, 0}, "ap", 1, lines(2, 4)},
                    ObjectCase{"ap_count", kParagraphs, {0, 0}, "ap", 2, lines(0, 5)},
                    ObjectCase{"ap_last_takes_blank_lines_before", kParagraphs, {6, 0}, "ap", 1, lines(5, 6)},
                    ObjectCase{"ap_count_to_the_end", kParagraphs, {0, 0}, "ap", 3, lines(0, 6)},
                    ObjectCase{"ap_count_too_large", kParagraphs, {0, 0}, "ap", 4, std::nullopt},
                    ObjectCase{"ap_blank_at_end_fails", {"a", ""}, {1, 0}, "ap", 1, std::nullopt},
                    ObjectCase{"ip_huge_count", kParagraphs, {0, 0}, "ip", kHuge, std::nullopt},
                    ObjectCase{"ip_line_past_end", kParagraphs, {70, 0}, "ip", 1, lines(6, 6)}),
    [](const auto& info) { return testName(info.param.name); });

// f0 (1 a2 ,3 _4 (5 b6 b7 )8 ,9 _10 c11 )12
const std::vector<std::string> kCall = {"f(a, (bb), c)"};
const std::vector<std::string> kBlock = {"if (x) {", "  a;", "  b;", "}"};

// A count climbs outwards through enclosing pairs: column 6 of kCall lies in two, so a count of 3
// fails. The inside becomes whole lines when the braces stand at the end and start of their lines
// with lines between them; with no such lines it is an empty span just after the opening brace.
// Text next to the brackets, as in "f(a,", keeps it charwise. Brackets of another kind are ignored
// even when they overlap: in "(a[b)c]" the parentheses still pair, giving 1 to 4.
INSTANTIATE_TEST_SUITE_P(
    Brackets, SelectTest,
    testing::Values(
        ObjectCase{"i(", kCall, {0, 2}, "i(", 1, chars({0, 2}, {0, 12})},
        ObjectCase{"a(", kCall, {0, 2}, "a(", 1, chars({0, 1}, {0, 13})},
        ObjectCase{"i(_innermost", kCall, {0, 6}, "i(", 1, chars({0, 6}, {0, 8})},
        ObjectCase{"i(_count_goes_out", kCall, {0, 6}, "i(", 2, chars({0, 2}, {0, 12})},
        ObjectCase{"a(_count_goes_out", kCall, {0, 6}, "a)", 2, chars({0, 1}, {0, 13})},
        ObjectCase{"i(_count_too_large", kCall, {0, 6}, "i(", 3, std::nullopt},
        ObjectCase{"i(_huge_count", kCall, {0, 6}, "ib", kHuge, std::nullopt},
        ObjectCase{"on_opening_bracket", kCall, {0, 5}, "i(", 1, chars({0, 6}, {0, 8})},
        ObjectCase{"on_closing_bracket", kCall, {0, 8}, "i)", 1, chars({0, 6}, {0, 8})},
        // In no pair: the first pair opening after the cursor on its line.
        ObjectCase{"before_any_pair", kCall, {0, 0}, "i(", 1, chars({0, 2}, {0, 12})},
        ObjectCase{"after_every_pair", {"(a) x"}, {0, 4}, "i(", 1, std::nullopt},
        ObjectCase{"pair_ahead_opens_on_a_later_line", {"x", "(a)"}, {0, 0}, "a(", 1, std::nullopt},
        ObjectCase{"empty_inside", {"()"}, {0, 0}, "i(", 1, chars({0, 1}, {0, 1})},
        ObjectCase{"block_inside_is_lines", kBlock, {1, 2}, "i{", 1, lines(1, 2)},
        ObjectCase{"block_around", kBlock, {2, 0}, "aB", 1, chars({0, 7}, {3, 1})},
        ObjectCase{"block_with_nothing_inside", {"{", "}"}, {0, 0}, "i{", 1, chars({0, 1}, {0, 1})},
        ObjectCase{"across_lines_charwise", {"f(a,", "  b)"}, {1, 2}, "i(", 1, chars({0, 2}, {1, 3})},
        ObjectCase{"angle", {"<a<b>>"}, {0, 3}, "i<", 1, chars({0, 3}, {0, 4})},
        ObjectCase{"angle_count", {"<a<b>>"}, {0, 3}, "i>", 2, chars({0, 1}, {0, 5})},
        ObjectCase{"square", {"x[1]"}, {0, 2}, "a[", 1, chars({0, 1}, {0, 4})},
        ObjectCase{"other_kinds_do_not_count", {"(a[b)c]"}, {0, 3}, "i(", 1, chars({0, 1}, {0, 4})},
        ObjectCase{"unclosed", {"(a"}, {0, 1}, "i(", 1, std::nullopt},
        ObjectCase{"unopened", {"a)"}, {0, 0}, "i(", 1, std::nullopt}),
    [](const auto& info) { return testName(info.param.name); });

// a0 _1 "2 b3 c4 "5 _6 d7 _8 "9 e10 f11 "12
const std::vector<std::string> kQuotes = {"a \"bc\" d \"ef\""};

// Quotes pair up from the start of the line, so column 7, between two strings, belongs to neither
// and the next string is chosen. A count of 2 with i" adds the quotes but no blanks: 2 to 6,
// against 2 to 7 for a". A backslash hides the character after it: in the text "a\"b" the string
// closes at column 5, while in "a\\"b" the second backslash is the hidden one and the quote at
// column 4 closes it.
INSTANTIATE_TEST_SUITE_P(
    Quotes, SelectTest,
    testing::Values(ObjectCase{"i\"", kQuotes, {0, 3}, "i\"", 1, chars({0, 3}, {0, 5})},
                    ObjectCase{"a\"_trailing_blank", kQuotes, {0, 3}, "a\"", 1, chars({0, 2}, {0, 7})},
                    ObjectCase{"a\"_leading_blank_at_end", kQuotes, {0, 10}, "a\"", 1, chars({0, 8}, {0, 13})},
                    ObjectCase{"i\"_first_after_cursor", kQuotes, {0, 0}, "i\"", 1, chars({0, 3}, {0, 5})},
                    ObjectCase{"i\"_between_pairs_takes_next", kQuotes, {0, 7}, "i\"", 1, chars({0, 10}, {0, 12})},
                    ObjectCase{"on_closing_quote", kQuotes, {0, 5}, "i\"", 1, chars({0, 3}, {0, 5})},
                    ObjectCase{"on_opening_quote", kQuotes, {0, 9}, "i\"", 1, chars({0, 10}, {0, 12})},
                    ObjectCase{"2i\"_is_the_quoted_string", kQuotes, {0, 3}, "i\"", 2, chars({0, 2}, {0, 6})},
                    ObjectCase{"3i\"_fails", kQuotes, {0, 3}, "i\"", 3, std::nullopt},
                    ObjectCase{"2a\"_fails", kQuotes, {0, 3}, "a\"", 2, std::nullopt},
                    ObjectCase{"escaped_quote", {"\"a\\\"b\""}, {0, 1}, "i\"", 1, chars({0, 1}, {0, 5})},
                    ObjectCase{"escaped_backslash", {"\"a\\\\\"b\""}, {0, 1}, "i\"", 1, chars({0, 1}, {0, 4})},
                    ObjectCase{"after_the_last_pair", {"\"a\" b"}, {0, 4}, "i\"", 1, std::nullopt},
                    ObjectCase{"empty_quotes", {"\"\""}, {0, 0}, "i\"", 1, chars({0, 1}, {0, 1})},
                    ObjectCase{"backtick", {"it's `x`"}, {0, 6}, "i`", 1, chars({0, 6}, {0, 7})},
                    ObjectCase{"lone_single_quote", {"it's `x`"}, {0, 1}, "i'", 1, std::nullopt},
                    ObjectCase{"quotes_stay_on_their_line", {"\"a", "b\""}, {1, 0}, "i\"", 1, std::nullopt}),
    [](const auto& info) { return testName(info.param.name); });

TEST(ObjectForKeyTest, EveryKeyAndItsAliases) {
  // Each string lists the keys that are aliases for one object.
  const std::vector<std::pair<std::string, Object>> table = {
      {"w", Object::Word},          {"W", Object::BigWord},       {"p", Object::Paragraph},
      {"()b", Object::Paren},       {"[]", Object::Bracket},      {"{}B", Object::Brace},
      {"<>", Object::Angle},        {"\"", Object::DoubleQuote},  {"'", Object::SingleQuote},
      {"`", Object::Backtick}};
  for (const auto& [keys, object] : table) {
    for (char k : keys) EXPECT_EQ(ObjectForKey(k), object) << k;
  }
  // The length of 6 keeps the NUL at the end as a key to try. i and a only introduce an object,
  // and P is no alias of p, although W and B are keys.
  for (char k : std::string("xiaP0\0", 6)) {
    EXPECT_EQ(ObjectForKey(k), std::nullopt) << static_cast<int>(k);
  }
}

// Unlike a Span, a selection includes the character under its Cursor: iw over bytes 0 to 3 is
// expected as a cursor at column 2.
struct VisualCase {
  std::string name;
  std::vector<std::string> lines;
  VisualSelection current;
  std::string keys;
  std::int64_t count;
  std::optional<VisualSelection> want;
};

class SelectVisualTest : public testing::TestWithParam<VisualCase> {};

TEST_P(SelectVisualTest, SelectsOrGrows) {
  const VisualCase& c = GetParam();
  const core::VectorLines text(c.lines);
  const std::optional<VisualSelection> got =
      SelectVisual(text, c.current, *ObjectForKey(c.keys[1]), c.keys[0] == 'a', c.count);
  // Ends the case on a mismatch, so c.want holds a value whenever the block below reads it.
  ASSERT_EQ(got.has_value(), c.want.has_value());
  if (got) {
    EXPECT_EQ(got->Anchor, c.want->Anchor);
    EXPECT_EQ(got->Cursor, c.want->Cursor);
    EXPECT_EQ(got->Linewise, c.want->Linewise);
  }
}

// Charwise unless told otherwise; the paragraph cases and the block's expected result pass true.
VisualSelection sel(Position anchor, Position cursor, bool linewise = false) { return {anchor, cursor, linewise}; }

// A selection of one character takes the object afresh, while a longer one grows by the count:
// from 0-2 in kWords, two more runs add the dot at 3 and bar at 4-6. Brackets grow to the next
// pair outwards, so 6-7 becomes 2-11 and a count of 2 fails for want of a third pair. A backward
// selection comes back with the anchor first. As the cursor's character is included, an empty "()"
// has nothing to select and fails, though Select gives an empty span there.
INSTANTIATE_TEST_SUITE_P(
    Table, SelectVisualTest,
    testing::Values(
        VisualCase{"viw", kWords, sel({0, 1}, {0, 1}), "iw", 1, sel({0, 0}, {0, 2})},
        VisualCase{"viw_iw_adds_next_run", kWords, sel({0, 0}, {0, 2}), "iw", 1, sel({0, 0}, {0, 3})},
        VisualCase{"viw_2iw", kWords, sel({0, 0}, {0, 2}), "iw", 2, sel({0, 0}, {0, 6})},
        VisualCase{"vaw_aw_adds_next_word", {"foo bar baz"}, sel({0, 0}, {0, 3}), "aw", 1, sel({0, 0}, {0, 7})},
        VisualCase{"viw_grows_across_lines", {"ab", "cd"}, sel({0, 0}, {0, 1}), "iw", 1, sel({0, 0}, {1, 1})},
        VisualCase{"viw_grows_past_buffer_fails", {"ab"}, sel({0, 0}, {0, 1}), "iw", 1, std::nullopt},
        VisualCase{"backward_selection_grows_forward", kWords, sel({0, 2}, {0, 0}), "iw", 1, sel({0, 0}, {0, 3})},
        VisualCase{"vi(", kCall, sel({0, 6}, {0, 6}), "i(", 1, sel({0, 6}, {0, 7})},
        VisualCase{"vi(_i(_goes_out", kCall, sel({0, 6}, {0, 7}), "i(", 1, sel({0, 2}, {0, 11})},
        VisualCase{"va(_a(_goes_out", kCall, sel({0, 5}, {0, 8}), "a(", 1, sel({0, 1}, {0, 12})},
        VisualCase{"vi(_2i(", kCall, sel({0, 6}, {0, 7}), "i(", 2, std::nullopt},
        VisualCase{"va(_fresh", kCall, sel({0, 6}, {0, 6}), "a(", 1,
                   sel({0, 5}, {0, 8})},
        VisualCase{"vi(_on_empty_pair_fails", {"()"}, sel({0, 0}, {0, 0}), "i(", 1, std::nullopt},
        VisualCase{"vi{_block_is_linewise", kBlock, sel({1, 2}, {1, 2}), "i{", 1, sel({1, 0}, {2, 0}, true)},
        VisualCase{"vi\"_i\"_takes_quotes", kQuotes, sel({0, 3}, {0, 4}), "i\"", 1, sel({0, 2}, {0, 5})},
        VisualCase{"vip", kParagraphs, sel({0, 0}, {0, 0}, true), "ip", 1, sel({0, 0}, {1, 0}, true)},
        VisualCase{"vip_ip_adds_next_run", kParagraphs, sel({0, 0}, {1, 0}, true), "ip", 1,
                   sel({0, 0}, {3, 0}, true)},
        VisualCase{"vap_ap_adds_next_paragraph", kParagraphs, sel({0, 0}, {3, 0}, true), "ap", 1,
                   sel({0, 0}, {5, 0}, true)},
        VisualCase{"vap_grows_past_end_fails", kParagraphs, sel({0, 0}, {6, 0}, true), "ap", 1, std::nullopt},
        // An object ending on an empty line leaves the cursor on it.
        VisualCase{"iw_through_empty_line", {"a", "", "b"}, sel({0, 0}, {0, 0}), "iw", 2, sel({0, 0}, {1, 0})}),
    [](const auto& info) { return testName(info.param.name); });

// Every object over hostile texts and places: any answer lies inside the
// text, in order, and nothing reads outside it (the sanitizer build
// checks that).
TEST(TextObjectHostileTest, AnswersStayInsideTheText) {
  // From no lines at all through embedded NULs, broken UTF-8 and unbalanced brackets to 100000
  // nested pairs. The explicit length of 8 keeps the NULs, at which a plain literal would be cut.
  const std::vector<std::vector<std::string>> texts = {
      {},
      {""},
      {std::string("\0(\0)\0\"\0", 8)},
      {"\xFF\xC3(\xA9\x80", "\xE2\x82", ")\xF4\x90\x80\x80\""},
      {"((((", "))))", "\"\\", "\\\""},
      {"   ", "\t", "", "<>[]{}`'"},
      {std::string(100000, '(') + std::string(100000, ')')},
  };
  // Columns 99999 and 100000 are the innermost opening and closing brackets of the deeply nested
  // text. The rest include negative positions and ones past the end of a line or of the text.
  const std::vector<Position> places = {{0, 0}, {0, -1}, {-1, 0}, {1, 3}, {2, 1}, {0, 99999}, {0, 100000},
                                        {kHuge, kHuge}, {-kHuge, -kHuge}, {3, 7}};
  const std::string keys = "wWp([{<\"'`";
  for (const auto& lines : texts) {
    const core::VectorLines text(lines);
    // A column equal to the line's length passes, because an exclusive end may sit there. With no
    // lines, no position passes, so any answer for such a text fails.
    auto inside = [&](Position p) {
      return p.Line >= 0 && p.Line < text.LineCount() && p.Col >= 0 &&
             p.Col <= static_cast<std::int64_t>(text.Line(p.Line).size());
    };
    for (char k : keys) {
      for (bool around : {false, true}) {
        for (std::int64_t count : {std::int64_t{1}, std::int64_t{2}, kHuge}) {
          for (Position at : places) {
            const std::optional<Span> span = Select(text, at, *ObjectForKey(k), around, count);
            // Refusing is always acceptable here; only an answer is checked.
            if (span) {
              // Testing that To is not before From, rather than that From is before To, lets an
              // empty span through.
              EXPECT_TRUE(inside(span->From) && inside(span->To) && !core::Before(span->To, span->From))
                  << k << " at " << at.Line << "," << at.Col;
            }
            // Pairing each place with all ten, itself included, gives selections that run
            // backward, forward and over a single position.
            for (Position other : places) {
              const std::optional<VisualSelection> v =
                  SelectVisual(text, {at, other, false}, *ObjectForKey(k), around, count);
              if (v) {
                // The cursor may not precede the anchor in the answer, even when the selection
                // passed in ran backward.
                EXPECT_TRUE(inside(v->Anchor) && inside(v->Cursor) && !core::Before(v->Cursor, v->Anchor))
                    << k << " visual at " << at.Line << "," << at.Col;
              }
            }
          }
        }
      }
    }
  }
}

}  // namespace
}  // namespace vell::textobject
