// Word motions: the step functions through repeated single steps, counts,
// line crossing and byte classes, on a real model.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "editor/model.h"
#include "motion/word.h"
#include "unit/step.h"

namespace vell::motion {
namespace {

using core::Position;

// Used as a count and, in the last test, as a column, where adding 1 to it before limiting it
// would overflow.
constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();

using testsupport::CommandFn;
using testsupport::CountParams;

// Eleven bytes: "foo" at 0 to 2, the dot at 3, "bar" at 4 to 6, a space at 7 and "baz" at 8 to 10.
// The lower-case motions see four words here, because the dot is a word of its own; the upper-case
// ones see two, split only at the space.
const std::vector<std::string> kFooBar = {"foo.bar baz"};

// Columns count bytes, not characters, so after a two-byte character the next one stands two
// columns further on.
struct WordCase {
  std::string name;
  // All the motions share one signature, taking the model and its count parameters, so a single
  // test body can run any of them.
  CommandFn motion;
  std::vector<std::string> lines;
  Position start;
  // Where each further single step ends.
  std::vector<Position> stops;
};

class WordStepTest : public testing::TestWithParam<WordCase> {};

// The model lives through the whole case, so every stop is also the start of the next step.
// Listing the last stop twice, as "w" does with {0, 11}, proves that the motion stays put once the
// buffer is used up.
TEST_P(WordStepTest, EachStepEndsWhereExpected) {
  const WordCase& c = GetParam();
  auto m = editor::NewModel(c.lines, c.start);
  for (std::size_t i = 0; i < c.stops.size(); ++i) {
    // Running into the end of the buffer is not an error either: the repeated last step must
    // return std::nullopt as well.
    EXPECT_EQ(c.motion(*m, CountParams(1)), std::nullopt);
    EXPECT_EQ(m->GetCursorPosition(), c.stops[i]) << "after step " << i + 1;
  }
  EXPECT_EQ(m->Text().ToVector(), c.lines);
}

// At the end of the text w rests one past the last byte, at 11 in kFooBar, but e rests on it, at
// 10. When only blanks are left, e goes one past them: "ab  " from column 1 gives 4. A stop on a
// character of several bytes is its first byte, so e on the first accented word gives 3 and not 4.
// In w_script_classes each character takes three bytes, so stops 6, 9 and 21 follow two, three and
// seven characters.
INSTANTIATE_TEST_SUITE_P(
    OneLine, WordStepTest,
    testing::Values(
        WordCase{"w", MoveForwardWord, kFooBar, {0, 0},
                 {{0, 3}, {0, 4}, {0, 8}, {0, 11}, {0, 11}}},
        WordCase{"W", MoveForwardWORD, kFooBar, {0, 0}, {{0, 8}, {0, 11}, {0, 11}}},
        WordCase{"e", MoveForwardWordEnd, kFooBar, {0, 0},
                 {{0, 2}, {0, 3}, {0, 6}, {0, 10}, {0, 10}}},
        WordCase{"E", MoveForwardWORDEnd, kFooBar, {0, 0}, {{0, 6}, {0, 10}, {0, 10}}},
        WordCase{"b", MoveBackwardWord, kFooBar, {0, 10},
                 {{0, 8}, {0, 4}, {0, 3}, {0, 0}, {0, 0}}},
        WordCase{"b_from_one_past_end", MoveBackwardWord, kFooBar, {0, 11}, {{0, 8}}},
        WordCase{"w_tab_is_blank", MoveForwardWord, {"a\t\tb"}, {0, 0}, {{0, 3}}},
        WordCase{"w_from_blank", MoveForwardWord, {"a   b"}, {0, 1}, {{0, 4}}},
        WordCase{"w_punctuation_run", MoveForwardWord, {"a+-*b"}, {0, 1}, {{0, 4}}},
        WordCase{"e_from_blank", MoveForwardWordEnd, {"a   bcd"}, {0, 1}, {{0, 6}}},
        WordCase{"b_over_blanks", MoveBackwardWord, {"ab  \t cd"}, {0, 6}, {{0, 0}}},
        // Letters of every script are word characters ("caf\xC3\xA9 no\xC3\xABl"),
        // symbols punctuation, and ideographs and kana classes of their own.
        WordCase{"w_accented_letters_are_word", MoveForwardWord, {"caf\xC3\xA9 no\xC3\xABl"},
                 {0, 0}, {{0, 6}, {0, 11}}},
        WordCase{"e_accented_letters_are_word", MoveForwardWordEnd,
                 {"caf\xC3\xA9 no\xC3\xABl"}, {0, 0}, {{0, 3}, {0, 10}}},
        WordCase{"b_accented_letters_are_word", MoveBackwardWord, {"caf\xC3\xA9 no\xC3\xABl"},
                 {0, 11}, {{0, 6}, {0, 0}}},
        WordCase{"w_decomposed_mark_joins_word", MoveForwardWord, {"cafe\xCC\x81 x"},
                 {0, 0}, {{0, 7}}},
        WordCase{"w_symbol_is_punctuation", MoveForwardWord, {"ab\xE2\x82\xAC" "cd"},
                 {0, 0}, {{0, 2}, {0, 5}}},
        WordCase{"w_script_classes", MoveForwardWord,
                 {"\xE6\x97\xA5\xE6\x9C\xAC\xE3\x81\xAE\xE3\x83\x86\xE3\x82\xAD\xE3\x82\xB9\xE3\x83\x88"},
                 {0, 0}, {{0, 6}, {0, 9}, {0, 21}}},
        WordCase{"w_unicode_space_is_blank", MoveForwardWord, {"ab\xC2\xA0\xE3\x80\x80" "cd"},
                 {0, 0}, {{0, 7}}},
        WordCase{"W_multibyte_is_part_of_WORD", MoveForwardWORD,
                 {"a\xC3\xA9.b c"}, {0, 0}, {{0, 6}}},
        WordCase{"e_last_line_trailing_blanks", MoveForwardWordEnd, {"ab  "}, {0, 1},
                 {{0, 4}}},
        WordCase{"E_last_line_trailing_blanks", MoveForwardWORDEnd, {"ab  "}, {0, 1},
                 {{0, 4}}}),
    [](const auto& info) { return info.param.name; });

// Empty lines are treated differently by direction. In "abc", "", "def", w goes from row 0
// straight to row 2, but b from row 2 stops at {1, 0} first. A line holding only blanks is passed
// both ways. An empty last line does stop w and e, since nothing follows it, and a further step
// stays there.
INSTANTIATE_TEST_SUITE_P(
    AcrossLines, WordStepTest,
    testing::Values(
        WordCase{"w_next_line", MoveForwardWord, {"abc", "def"}, {0, 0}, {{1, 0}}},
        WordCase{"e_next_line", MoveForwardWordEnd, {"abc", "def"}, {0, 2}, {{1, 2}}},
        WordCase{"b_previous_line", MoveBackwardWord, {"abc", "def"}, {1, 0}, {{0, 0}}},
        WordCase{"w_passes_empty_line", MoveForwardWord, {"abc", "", "def"}, {0, 0},
                 {{2, 0}}},
        WordCase{"b_stops_on_empty_line", MoveBackwardWord, {"abc", "", "def"}, {2, 0},
                 {{1, 0}, {0, 0}}},
        WordCase{"b_stops_on_each_empty_line", MoveBackwardWord, {"abc", "", "", "def"},
                 {3, 0}, {{2, 0}, {1, 0}, {0, 0}}},
        WordCase{"w_passes_blank_line", MoveForwardWord, {"abc", "   ", "def"}, {0, 0},
                 {{2, 0}}},
        WordCase{"b_passes_blank_line", MoveBackwardWord, {"abc", "   ", "def"}, {2, 0},
                 {{0, 0}}},
        WordCase{"e_passes_empty_and_blank_lines", MoveForwardWordEnd,
                 {"ab", "", " \t", "  cd"}, {0, 1}, {{3, 3}}},
        WordCase{"w_onto_indented_line", MoveForwardWord, {"ab", "   cd"}, {0, 0},
                 {{1, 3}}},
        WordCase{"b_into_line_ending_in_blanks", MoveBackwardWord, {"ab cd  ", "x"},
                 {1, 0}, {{0, 3}}},
        WordCase{"e_onto_empty_last_line", MoveForwardWordEnd, {"ab", ""}, {0, 1},
                 {{1, 0}, {1, 0}}},
        WordCase{"w_onto_empty_last_line", MoveForwardWord, {"ab", ""}, {0, 0},
                 {{1, 0}, {1, 0}}},
        WordCase{"W_over_lines", MoveForwardWORD, {"a.b", "", "c.d"}, {0, 0}, {{2, 0}}},
        WordCase{"E_over_lines", MoveForwardWORDEnd, {"a.b", "  c.d"}, {0, 2},
                 {{1, 4}}}),
    [](const auto& info) { return info.param.name; });

// A buffer of one empty line, and one with no lines at all: no word motion
// moves.
TEST(WordMotionEmpty, NoMotionMoves) {
  const std::vector<CommandFn> all = {MoveForwardWord, MoveForwardWORD,
                                  MoveForwardWordEnd, MoveForwardWORDEnd,
                                  MoveBackwardWord};
  for (const std::vector<std::string>& lines :
       {std::vector<std::string>{""}, std::vector<std::string>{}}) {
    for (std::size_t i = 0; i < all.size(); ++i) {
      // The 1 is spelled as std::int64_t because a braced list in a range-for needs one element
      // type, and a plain 1 is an int.
      for (std::int64_t n : {std::int64_t{1}, kMax}) {
        auto m = editor::NewModel(lines, {0, 0});
        // The return value is not looked at here; the cursor is the only thing checked.
        all[i](*m, CountParams(n));
        EXPECT_EQ(m->GetCursorPosition(), (Position{0, 0}))
            << "motion " << i << " count " << n << " on " << lines.size() << " lines";
      }
    }
  }
}

// There is no field for the text, since every count case runs on kFooBar.
struct CountCase {
  std::string name;
  CommandFn motion;
  std::int64_t count;
  Position start;
  Position want;
};

// A separate fixture is needed because a parameterized suite is tied to one parameter type.
class WordCountTest : public testing::TestWithParam<CountCase> {};

// The motion is called once with the whole count, unlike the step test, which calls it repeatedly
// with 1.
TEST_P(WordCountTest, CountStepsFromStart) {
  const CountCase& c = GetParam();
  auto m = editor::NewModel(kFooBar, c.start);
  c.motion(*m, CountParams(c.count));
  EXPECT_EQ(m->GetCursorPosition(), c.want);
}

// The wanted places follow from the single steps above: 3w passes 3 and 4 and ends at 8, and 2b
// from 10 passes 8 and ends at 4. Zero and negative counts start at column 4, where there is room
// on both sides, so a move in either direction would show.
INSTANTIATE_TEST_SUITE_P(
    Counts, WordCountTest,
    testing::Values(CountCase{"3w", MoveForwardWord, 3, {0, 0}, {0, 8}},
                    CountCase{"2e", MoveForwardWordEnd, 2, {0, 0}, {0, 3}},
                    CountCase{"2b", MoveBackwardWord, 2, {0, 10}, {0, 4}},
                    CountCase{"huge_w", MoveForwardWord, 999999999, {0, 0}, {0, 11}},
                    CountCase{"huge_W", MoveForwardWORD, kMax, {0, 0}, {0, 11}},
                    CountCase{"huge_e", MoveForwardWordEnd, kMax, {0, 0}, {0, 10}},
                    CountCase{"huge_E", MoveForwardWORDEnd, kMax, {0, 0}, {0, 10}},
                    CountCase{"huge_b", MoveBackwardWord, kMax, {0, 10}, {0, 0}},
                    CountCase{"zero_stays", MoveForwardWord, 0, {0, 4}, {0, 4}},
                    CountCase{"negative_stays", MoveBackwardWord, -3, {0, 4}, {0, 4}}),
    [](const auto& info) { return info.param.name; });

// A huge count over a large buffer costs what the buffer's words cost, not
// what the count says.
TEST(WordMotionCount, HugeCountAcrossLargeBuffer) {
  // Two words on each of 100000 lines, so a walk that stops at the buffer's end takes about 200000
  // steps however large the count is.
  std::vector<std::string> lines(100000, "ab cd");
  auto m = editor::NewModel(lines, {0, 0});
  MoveForwardWord(*m, CountParams(kMax));
  // Column 5 is one past the end of the last "ab cd", and the backward walk below starts from
  // there.
  EXPECT_EQ(m->GetCursorPosition(), (Position{99999, 5}));
  MoveBackwardWord(*m, CountParams(kMax));
  EXPECT_EQ(m->GetCursorPosition(), (Position{0, 0}));
}

// A counted b keeps each line's character starts while it walks the
// line: over text of every script (clusters, invalid bytes, CR LF, a mark
// on ASCII) it stops, count by count, where the single steps stop.
TEST(WordMotionCount, CountedBackMatchesSingleSteps) {
  // The literals are split after some escapes because a hex escape takes in every hex digit that
  // follows: without the break, the c of "ck" would become part of \xaf.
  const std::vector<std::string> lines = {
      "the qu\xc3\xaf" "ck \xe6\x97\xa5\xe6\x9c\xac \xf0\x9f\x91\x8d\xf0\x9f\x8f\xbd caf\xc3\xa9!",
      "\xf0\x9f\x87\xab\xf0\x9f\x87\xb7\xf0\x9f\x87\xaf\xf0\x9f\x87\xb5 e\xcc\x81t\xc3\xa9 a\xff\xfe b",
      "x\r\ny \xe1\x84\x92\xe1\x85\xa1\xe1\x86\xab,\xd7\xa9\xd7\x9c\xd7\x95\xd7\x9d \xe2\x80\x8d\xe3\x81\xae",
      "",
      "  \xc2\xa0 z\xcc\x81\xcc\x82",
  };
  // Byte 7 of the last line is the second byte of \xcc\x81, so the walk begins inside a character
  // and not at the start of one.
  auto m = editor::NewModel(lines, {4, 7});
  std::vector<std::pair<std::int64_t, std::int64_t>> stops;
  // The step functions take and return column first, then row, so {7, 4} here is the same place as
  // Position {4, 7} above.
  for (std::pair<std::int64_t, std::int64_t> at{7, 4};;) {
    const auto next = PrevWordStart(*m, at.first, at.second);
    // At the start of the buffer the step returns the place it was given. That is the only way out
    // of this loop, and leaving before the push keeps the last stop from being stored twice.
    if (next == at) break;
    stops.push_back(next);
    at = next;
  }
  // ASSERT ends the test here, because with few or no stops the loop below would compare next to
  // nothing and still pass.
  ASSERT_GT(stops.size(), 10u);
  for (std::size_t n = 1; n <= stops.size(); ++n) {
    // The model is reused, so the cursor has to go back to the starting place before each count;
    // otherwise count n would run on from where count n - 1 ended.
    m->SetCursorY(4);
    m->SetCursorX(7);
    MoveBackwardWord(*m, CountParams(static_cast<std::int64_t>(n)));
    // stops[0] is the result of one step, so count n belongs to index n - 1. The pair is turned
    // round to make a row-first Position.
    EXPECT_EQ(m->GetCursorPosition(), (Position{stops[n - 1].second, stops[n - 1].first})) << n;
  }
}

// The step functions read the buffer only through the model and never
// reach outside a line, wherever the column stands.
TEST(WordStep, ColumnsOutsideTheLineStayInBounds) {
  auto m = editor::NewModel({"ab cd", "ef"}, {0, 0});
  // A column beyond the line acts like its end: going back from 99 finds "cd" at 3, just as from
  // 5.
  EXPECT_EQ(PrevWordStart(*m, 99, 0), (std::pair<std::int64_t, std::int64_t>{3, 0}));
  // A negative column acts like column 0, so the next word start is again 3.
  EXPECT_EQ(NextWordStart(*m, -7, 0), (std::pair<std::int64_t, std::int64_t>{3, 0}));
  // Past the end of row 0 no word end is left there, so the search goes on to row 1 and ends on
  // the f of "ef", at column 1.
  EXPECT_EQ(NextWordEnd(*m, kMax, 0), (std::pair<std::int64_t, std::int64_t>{1, 1}));
  // On row 1 this acts like column 0, with nothing before it on the line, so the step crosses to
  // the last word of row 0.
  EXPECT_EQ(PrevWordStart(*m, std::numeric_limits<std::int64_t>::min(), 1),
            (std::pair<std::int64_t, std::int64_t>{3, 0}));
}

}  // namespace
}  // namespace vell::motion
