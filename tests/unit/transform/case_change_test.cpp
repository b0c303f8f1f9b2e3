// ~, g~, gu, gU: Unicode case mapping, lengths that change, and spans.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/line_source.h"
#include "transform/case_change.h"

namespace vell::transform {
namespace {

using core::Span;
using core::SpanKind;

// Drives three case functions from tables of input and expected output: ChangeCase on a whole
// string, ToggleCase on a run of characters from a cursor, and ChangeCaseInSpan on part of a set
// of lines. Columns are byte offsets while counts are in characters, so many rows use letters of
// two or three bytes, or letters whose other case has a different length.
const std::string kDotlessI = "\xC4\xB1";  // U+0131, upper case I
const std::string kKelvin = "\xE2\x84\xAA";  // U+212A, lower case k

struct CaseCase {
  std::string text;
  CaseChange change;
  std::string want;
};

// Bytes that do not decode as a character pass through unchanged and the letters beside them are
// still mapped. The NUL row gives its length, 3, because a string built from the bare literal
// would end at the NUL.
TEST(ChangeCaseTest, Table) {
  const std::vector<CaseCase> table = {
      {"Hello World 42", CaseChange::Upper, "HELLO WORLD 42"},
      {"Hello World 42", CaseChange::Lower, "hello world 42"},
      {"Hello World 42", CaseChange::Toggle, "hELLO wORLD 42"},
      {"\xC3\x84\xC3\x96\xC3\xBC", CaseChange::Toggle, "\xC3\xA4\xC3\xB6\xC3\x9C"},  // ÄÖü
      {"\xCE\xA3", CaseChange::Lower, "\xCF\x83"},                                    // Σ σ
      {kDotlessI + "x", CaseChange::Upper, "IX"},       // two bytes become one
      {kKelvin, CaseChange::Lower, "k"},                // three bytes become one
      {"\xC8\xBA", CaseChange::Lower, "\xE2\xB1\xA5"},  // U+023A, two bytes become three
      {"a\xFF" "b\xC3", CaseChange::Upper, "A\xFF" "B\xC3"},
      {std::string("a\0b", 3), CaseChange::Upper, std::string("A\0B", 3)},
      {"\xED\xA0\x80z", CaseChange::Upper, "\xED\xA0\x80Z"},  // a surrogate is not a character
      {"", CaseChange::Toggle, ""},
  };
  for (const CaseCase& c : table) EXPECT_EQ(ChangeCase(c.text, c.change), c.want) << c.text;
}

struct ToggleCase_ {
  std::string name;
  std::string line;
  // A byte offset that may lie inside a character or past the end: in "aÄb" column 2 is the second
  // byte of Ä and acts as column 1.
  std::int64_t col;
  // Cut off at the end of the line: 5 from column 1 of "abc" toggles just b and c.
  std::int64_t count;
  // The cursor is an offset in the new line, after the last toggled character or on the line's
  // last character. U+023A at column 1 grows to three bytes, which gives 1 + 3 = 4.
  CaseToggled want;
};

class ToggleCaseTest : public testing::TestWithParam<ToggleCase_> {};

TEST_P(ToggleCaseTest, TogglesAndMovesOn) {
  const ToggleCase_& c = GetParam();
  EXPECT_EQ(ToggleCase(c.line, c.col, c.count), c.want);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ToggleCaseTest,
    testing::Values(ToggleCase_{"one", "abc", 0, 1, {"Abc", 1}},
                    ToggleCase_{"count_stops_on_last", "abc", 1, 5, {"aBC", 2}},
                    ToggleCase_{"huge_count", "abc", 0, 999999999, {"ABC", 2}},
                    ToggleCase_{"shrinking_character", kDotlessI + "x", 0, 1, {"Ix", 1}},
                    ToggleCase_{"growing_character", "a\xC8\xBA" "b", 1, 1, {"a\xE2\xB1\xA5" "b", 4}},
                    ToggleCase_{"from_inside_a_character", "a\xC3\x84" "b", 2, 1, {"a\xC3\xA4" "b", 3}},
                    ToggleCase_{"last_character_shrinks", "a" + kKelvin, 1, 1, {"ak", 1}},
                    ToggleCase_{"col_past_end", "ab", 9, 1, {"aB", 1}},
                    ToggleCase_{"empty_line", "", 0, 1, {"", 0}}),
    [](const auto& info) { return info.param.name; });

struct SpanCase {
  std::string name;
  std::vector<std::string> lines;
  Span span;
  std::vector<std::string> want;
};

class ChangeCaseInSpanTest : public testing::TestWithParam<SpanCase> {};

TEST_P(ChangeCaseInSpanTest, ChangesJustTheSpan) {
  const SpanCase& c = GetParam();
  const core::VectorLines text(c.lines);
  EXPECT_EQ(ChangeCaseInSpan(text, c.span, CaseChange::Upper), c.want);
}

const std::vector<std::string> kTwo = {"abcd", "efgh"};

// Lines ignores the columns. Block sorts its corners, so (0,2) and (1,1) cover columns 1 to 2 of
// both lines, and a line too short for the block is still returned, unchanged. A span edge inside
// a character widens to take the whole of it.
INSTANTIATE_TEST_SUITE_P(
    Table, ChangeCaseInSpanTest,
    testing::Values(
        SpanCase{"exclusive", kTwo, {SpanKind::CharExclusive, {0, 1}, {0, 3}}, {"aBCd"}},
        SpanCase{"inclusive", kTwo, {SpanKind::CharInclusive, {0, 1}, {0, 3}}, {"aBCD"}},
        SpanCase{"across_lines", kTwo, {SpanKind::CharExclusive, {0, 2}, {1, 1}}, {"abCD", "Efgh"}},
        SpanCase{"lines", kTwo, {SpanKind::Lines, {0, 3}, {1, 0}}, {"ABCD", "EFGH"}},
        SpanCase{"block", kTwo, {SpanKind::Block, {0, 2}, {1, 1}}, {"aBCd", "eFGh"}},
        SpanCase{"block_past_short_line", {"abcd", "e"}, {SpanKind::Block, {0, 1}, {1, 2}}, {"aBCd", "e"}},
        SpanCase{"inclusive_end_takes_whole_character", {"a\xC3\xA9z"}, {SpanKind::CharInclusive, {0, 0}, {0, 1}},
                 {"A\xC3\x89z"}},
        SpanCase{"exclusive_end_inside_character", {"a\xC3\xA9z"}, {SpanKind::CharExclusive, {0, 0}, {0, 2}},
                 {"A\xC3\x89z"}},
        SpanCase{"start_inside_character", {"a\xC3\xA9z"}, {SpanKind::CharExclusive, {0, 2}, {0, 4}},
                 {"a\xC3\x89Z"}},
        SpanCase{"out_of_range_is_clamped", kTwo, {SpanKind::CharExclusive, {1, 2}, {9, 99}}, {"efGH"}}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace vell::transform
