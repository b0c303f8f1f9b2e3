// r with a character, a count, and enter.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "transform/replace_char.h"

namespace vell::transform {
namespace {

// Checks ReplaceChars, which swaps a run of characters for copies of one character, or for a
// single line break. The result is a list of lines with the cursor's line and byte column, because
// a break splits the line in two. The replacement is all or nothing: a count larger than what is
// left fails and is not cut short.
struct ReplaceCase {
  std::string name;
  std::string line;
  std::int64_t col;
  std::int64_t count;
  std::string replacement;
  Replaced want;  // no Lines: it fails
};

class ReplaceCharTest : public testing::TestWithParam<ReplaceCase> {};

TEST_P(ReplaceCharTest, ReplacesOrRefuses) {
  const ReplaceCase& c = GetParam();
  const Outcome<Replaced> got = ReplaceChars(c.line, c.col, c.count, c.replacement);
  // An empty list differs from a list with an empty line, so a break at the end of a line can
  // still be expected as a success.
  if (c.want.Lines.empty()) {
    EXPECT_FALSE(got);
    EXPECT_FALSE(got.Error.empty());
    return;
  }
  ASSERT_TRUE(got) << got.Error;
  EXPECT_EQ(*got.Value, c.want);
}

const std::string kAccent = "a\xC3\xA9" "b";  // a, é (bytes 1-2), b

// Counts are in characters, with each invalid byte taken as one. The cursor is at the start of the
// last copy: two é over "abc" leave it at byte 2. Enter puts in one break whatever the count, so b
// and c of "abcd" give way to it and leave "a" and "d", with the cursor at the start of the second
// line.
INSTANTIATE_TEST_SUITE_P(
    Table, ReplaceCharTest,
    testing::Values(ReplaceCase{"one", "abcd", 1, 1, "x", {{"axcd"}, 0, 1}},
                    ReplaceCase{"count", "abcd", 1, 3, "x", {{"axxx"}, 0, 3}},
                    ReplaceCase{"count_too_large", "abcd", 1, 4, "x", {}},
                    ReplaceCase{"huge_count", "abcd", 0, 999999999, "x", {}},
                    ReplaceCase{"multibyte_replaced_whole", kAccent, 1, 1, "x", {{"axb"}, 0, 1}},
                    ReplaceCase{"from_inside_a_character", kAccent, 2, 1, "x", {{"axb"}, 0, 1}},
                    ReplaceCase{"multibyte_replacement", "abc", 0, 2, "\xC3\xA9", {{"\xC3\xA9\xC3\xA9" "c"}, 0, 2}},
                    ReplaceCase{"count_over_multibyte", kAccent, 0, 3, "-", {{"---"}, 0, 2}},
                    ReplaceCase{"invalid_bytes_one_each", "\xFF\xFEz", 0, 2, "x", {{"xxz"}, 0, 1}},
                    ReplaceCase{"nul", std::string("a\0b", 3), 1, 1, "x", {{"axb"}, 0, 1}},
                    ReplaceCase{"enter_breaks_line", "abcd", 1, 2, "\r", {{"a", "d"}, 1, 0}},
                    ReplaceCase{"newline_breaks_line", "ab", 1, 1, "\n", {{"a", ""}, 1, 0}},
                    ReplaceCase{"enter_count_too_large", "ab", 1, 2, "\r", {}},
                    ReplaceCase{"col_past_end_fails", "ab", 5, 1, "x", {}},
                    ReplaceCase{"empty_line_fails", "", 0, 1, "x", {}},
                    ReplaceCase{"empty_replacement_fails", "ab", 0, 1, "", {}}),
    [](const auto& info) { return info.param.name; });

TEST(ReplaceCharMessageTest, SaysHowManyThereAre) {
  // The message counts from the cursor, not from the start of the line: column 1 of "abcd" leaves
  // 3.
  EXPECT_EQ(ReplaceChars("abcd", 1, 5, "x").Error,
            "Cannot replace 5 characters: only 3 from the cursor to the end of the line.");
}

}  // namespace
}  // namespace vell::transform
