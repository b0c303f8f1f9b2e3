// f F t T and their repeats ; and , within one line.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

#include "motion/find_char.h"

namespace vell::motion {
namespace {

constexpr std::int64_t kHuge = 999999999;

// col and want are byte offsets into line, not character counts. repeat marks a search run again
// by ; or , which matters for Till and TillBack when the target is right beside the cursor.
struct FindCase {
  std::string name;
  std::string line;
  std::int64_t col;
  FindKind kind;
  std::string target;
  std::int64_t count;
  bool repeat;
  std::optional<std::int64_t> want;  // nothing: the search fails
};

class FindCharTest : public testing::TestWithParam<FindCase> {};

TEST_P(FindCharTest, LandsWhereExpected) {
  const FindCase& c = GetParam();
  EXPECT_EQ(FindChar(c.line, c.col, c.kind, c.target, c.count, c.repeat), c.want);
}

const std::string kCommas = "a,b,c,d";  // commas at 1, 3, 5
// The literal is split because a hex escape takes in as many hex digits as follow, and b is one.
const std::string kAccent = "a\xC3\xA9" "b";  // a, é (two bytes), b

// Till stops one character short of the target. From 0 the comma at 1 is adjacent, so a first t
// stays at 0; a repeat skips that comma and stops before the one at 3, at 2. TillBack mirrors
// this: from 6 it stays, and a repeat lands at 4, after the comma at 3. Before the b of kAccent
// the landing is 1, where é starts, not 2, its second byte. In the row with a stray \xA9 the match
// is the byte at 2, since the one at 1 belongs to é.
INSTANTIATE_TEST_SUITE_P(
    Table, FindCharTest,
    testing::Values(
        FindCase{"f_first", kCommas, 0, FindKind::To, ",", 1, false, 1},
        FindCase{"f_count", kCommas, 0, FindKind::To, ",", 3, false, 5},
        FindCase{"f_count_past_the_last", kCommas, 0, FindKind::To, ",", 4, false, std::nullopt},
        FindCase{"f_huge_count_fails", kCommas, 0, FindKind::To, ",", kHuge, false, std::nullopt},
        FindCase{"f_not_under_cursor", kCommas, 1, FindKind::To, ",", 1, false, 3},
        FindCase{"f_absent", kCommas, 0, FindKind::To, "z", 1, false, std::nullopt},
        FindCase{"F_back", kCommas, 6, FindKind::ToBack, ",", 1, false, 5},
        FindCase{"F_count", kCommas, 6, FindKind::ToBack, ",", 3, false, 1},
        FindCase{"F_from_start_fails", kCommas, 0, FindKind::ToBack, "a", 1, false, std::nullopt},
        FindCase{"t_before_target", kCommas, 0, FindKind::Till, "c", 1, false, 3},
        FindCase{"t_adjacent_stays", kCommas, 0, FindKind::Till, ",", 1, false, 0},
        FindCase{"t_count", kCommas, 0, FindKind::Till, ",", 2, false, 2},
        FindCase{"t_repeat_skips_adjacent", kCommas, 0, FindKind::Till, ",", 1, true, 2},
        FindCase{"T_after_target", kCommas, 6, FindKind::TillBack, "b", 1, false, 3},
        FindCase{"T_adjacent_stays", kCommas, 6, FindKind::TillBack, ",", 1, false, 6},
        FindCase{"T_repeat_skips_adjacent", kCommas, 6, FindKind::TillBack, ",", 1, true, 4},
        FindCase{"t_repeat_with_nothing_further", "a,", 0, FindKind::Till, ",", 1, true, std::nullopt},
        // Characters of several bytes: found whole, stepped over whole.
        FindCase{"f_multibyte_target", kAccent, 0, FindKind::To, "\xC3\xA9", 1, false, 1},
        FindCase{"t_lands_on_multibyte_start", kAccent, 0, FindKind::Till, "b", 1, false, 1},
        FindCase{"T_lands_after_multibyte", kAccent, 3, FindKind::TillBack, "\xC3\xA9", 1, false, 3},
        FindCase{"F_from_inside_a_character", kAccent, 2, FindKind::ToBack, "a", 1, false, 0},
        // A byte that matches inside a character is not a character.
        FindCase{"no_match_inside_character", "\xC3\xA9\xA9", 0, FindKind::To, "\xA9", 1, false, 2},
        FindCase{"nul_byte", std::string("a\0b", 3), 0, FindKind::To, std::string(1, '\0'), 1, false, 1},
        FindCase{"col_past_end_is_clamped", "abc", 100, FindKind::ToBack, "a", 1, false, 0},
        FindCase{"negative_col_is_clamped", "abc", -5, FindKind::To, "c", 1, false, 2},
        FindCase{"empty_line", "", 0, FindKind::To, "a", 1, false, std::nullopt},
        FindCase{"empty_target", "abc", 0, FindKind::To, "", 1, false, std::nullopt},
        FindCase{"count_zero_counts_as_one", kCommas, 0, FindKind::To, ",", 0, false, 1}),
    [](const auto& info) { return info.param.name; });

// Columns refer to kCommas, with commas at 1, 3 and 5. From 2 the comma at 3 is adjacent and
// skipped, so the repeat stops before 5, at 4.
TEST(RepeatFindCharTest, SemicolonKeepsDirectionAndCommaReverses) {
  const FindCharSearch last{FindKind::Till, ","};
  EXPECT_EQ(RepeatFindChar(kCommas, 2, last, false, 1), 4);
  // Reversed it is T, and the comma right before the cursor is skipped.
  EXPECT_EQ(RepeatFindChar(kCommas, 2, last, true, 1), std::nullopt);
  // Backwards from 4 the comma at 3 is skipped and the one at 1 is the target, so the cursor lands
  // after it, at 2.
  EXPECT_EQ(RepeatFindChar(kCommas, 4, last, true, 1), 2);
  const FindCharSearch back{FindKind::ToBack, ","};
  // The count applies to the repeat: two commas back from 6 is 3. Reversed, the same search runs
  // forward, and the second comma from 0 is also 3.
  EXPECT_EQ(RepeatFindChar(kCommas, 6, back, false, 2), 3);
  EXPECT_EQ(RepeatFindChar(kCommas, 0, back, true, 2), 3);
}

TEST(RepeatFindCharTest, HugeCountOnALongLineAnswersFromOnePass) {
  const std::string line(1 << 20, 'x');
  EXPECT_EQ(FindChar(line, 0, FindKind::To, "x", kHuge), std::nullopt);
  // The character under the cursor is not counted, so a line of 1 << 20 x's has one match fewer
  // than that, the last at its final index. kHuge asks for more than there are and fails.
  EXPECT_EQ(FindChar(line, 0, FindKind::To, "x", (1 << 20) - 1), (1 << 20) - 1);
}

}  // namespace
}  // namespace vell::motion
