// Counts of 19 and more digits, and counts whose product passes 64 bits:
// each command answers at once with a sane result (clamped to the buffer,
// or refused with the budget message), and the editor keeps working.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/budget.h"
#include "core/mode.h"
#include "unit/editor/hostile_drive.h"

namespace vell::hostile {
namespace {

// Runs one table of key sequences through one parameterized test. Each row gives the starting
// lines and cursor, the keys to type, and the lines, cursor, mode and command error expected
// afterwards. The test builds a fresh model for its row, so no state passes between cases, and the
// driver checks the editor's invariants after every key. An ordinary insert at the end shows that
// the editor still takes commands.
constexpr const char* kBig = "9999999999999999999";  // 19 digits, above 2^63 - 1 once more is typed

// The last two fields have defaults so that a plain row can stop after wantCursor. A row that
// expects a refusal must therefore spell out "NORMAL" too, to reach wantError.
struct CountCase {
  const char* name;
  std::vector<std::string> lines;
  core::Position cursor;
  std::string keys;
  std::vector<std::string> wantLines;
  core::Position wantCursor;
  std::string wantMode = "NORMAL";
  std::string wantError{};  // the command error afterwards, if any
};
// GoogleTest finds this by argument-dependent lookup and prints the case's name in a failure in
// place of the struct's raw bytes.
void PrintTo(const CountCase& c, std::ostream* os) { *os << c.name; }

// Joins the digits as text, so big(2) is a count of 38 nines, which no 64-bit integer holds.
std::string big(int times = 1) {
  std::string s;
  for (int i = 0; i < times; ++i) s += kBig;
  return s;
}

const std::vector<std::string> kThree = {"one two", "three four", "five six"};

std::vector<CountCase> cases() {
  const std::string refused = core::BudgetMessage();
  // In the product rows 99999999999 times 9999999999 is about 10^21, beyond 2^64 (about 1.8 *
  // 10^19), though each factor fits. A refused insert or open keeps the text typed once and drops
  // only the repeats.
  return {
      {"l", kThree, {0, 1}, big() + "l", kThree, {0, 7}},
      {"h", kThree, {0, 5}, big() + "h", kThree, {0, 0}},
      {"j", kThree, {0, 2}, big() + "j", kThree, {2, 2}},
      {"k_forty_digits", kThree, {2, 3}, big(2) + "k", kThree, {0, 3}},
      {"w", kThree, {0, 0}, big() + "w", kThree, {2, 8}},
      {"b", kThree, {2, 5}, big() + "b", kThree, {0, 0}},
      {"e", kThree, {0, 0}, big() + "e", kThree, {2, 7}},
      {"G_past_the_end", kThree, {0, 0}, big() + "G", kThree, {2, 0}},
      {"column_bar", kThree, {1, 0}, big() + "|", kThree, {1, 9}},
      {"ctrl_d", kThree, {0, 0}, big() + "<ctrl+d>", kThree, {2, 0}},
      {"ctrl_u_takes_no_count", kThree, {2, 0}, big() + "<ctrl+u>", kThree, {2, 0}},
      {"d_l_product_past_64_bits", {"abcdef"}, {0, 2}, "99999999999d9999999999l", {"ab"}, {0, 2}},
      {"d_w_product_past_64_bits", kThree, {0, 4}, "99999999999d9999999999w", {"one "}, {0, 4}},
      {"dd", kThree, {1, 0}, big() + "dd", {"one two"}, {0, 0}},
      {"d_j", kThree, {0, 0}, big() + "d" + big() + "j", {""}, {0, 0}},
      {"x", {"abcdef"}, {0, 2}, big() + "x", {"ab"}, {0, 2}},
      {"yy_then_p_refused", {"abc"}, {0, 0}, "yy999999999999p", {"abc"}, {0, 0}, "NORMAL", refused},
      // Two bytes put 999999999 times (the largest count) pass the budget.
      {"charwise_p_refused", {"abc"}, {0, 0}, "y2l" + big() + "p", {"abc"}, {0, 0}, "NORMAL", refused},
      {"yank_then_P_product", {"abc"}, {0, 0}, "y$99999999999" "9999999999P", {"abc"}, {0, 0}, "NORMAL",
       refused},
      {"insert_refused", {""}, {0, 0}, big() + "iab<esc>", {"ab"}, {0, 1}, "NORMAL", refused},
      {"open_refused", {"x"}, {0, 0}, big() + "oab<esc>", {"x", "ab"}, {1, 1}, "NORMAL", refused},
      {"tab_in_counted_insert", {""}, {0, 0}, big() + "i<tab><esc>", {"  "}, {0, 1}, "NORMAL", refused},
      {"visual_l_then_d", {"abcdef"}, {0, 1}, "v" + big() + "ld", {"a"}, {0, 1}},
      {"visual_line_count_j", kThree, {0, 0}, "V" + big() + "jd", {""}, {0, 0}},
      {"D_three", kThree, {0, 3}, "3D", {"one"}, {0, 2}},
      {"D", kThree, {0, 3}, big() + "D", {"one"}, {0, 2}},
      {"C_takes_no_count", kThree, {0, 3}, big() + "C<esc>", {"one", "three four", "five six"}, {0, 2}},
      {"s", {"abcdef"}, {0, 2}, big() + "sX<esc>", {"abX"}, {0, 2}},
      {"S", kThree, {1, 0}, big() + "SX<esc>", {"one two", "X"}, {1, 0}},
      {"c_w_product", kThree, {0, 0}, "99999999999c9999999999wX<esc>", {"X"}, {0, 0}},
      {"y_then_counted_yy", kThree, {0, 0}, big() + "yy" + "G" + big() + "p", kThree, {2, 0},
       "NORMAL", refused},
  };
}

class HugeCount : public ::testing::TestWithParam<CountCase> {};

TEST_P(HugeCount, AnswersAtOnceWithASaneResult) {
  const CountCase& c = GetParam();
  Driven d(c.lines);
  // Placed by setters and not by keys, so the setup does not lean on the motions under test.
  d.M().SetCursorY(c.cursor.Line);
  d.M().SetCursorX(c.cursor.Col);
  d.Keys(c.keys);
  std::vector<std::string> lines;
  for (std::int64_t i = 0; i < d.M().LineCount(); ++i) lines.emplace_back(d.M().Line(i));
  EXPECT_EQ(lines, c.wantLines);
  EXPECT_EQ(d.M().CursorY(), c.wantCursor.Line);
  EXPECT_EQ(d.M().CursorX(), c.wantCursor.Col);
  EXPECT_EQ(core::ToString(d.M().Mode()), c.wantMode);
  const auto& err = d.M().CommandError();
  // No error compares as the empty string, so a row without wantError also checks that the count
  // raised no message.
  EXPECT_EQ(err ? err->message : "", c.wantError);
  // Still responsive: an ordinary edit afterwards does what it always does.
  d.Keys("<esc>Ggg0iok<esc>");
  EXPECT_EQ(d.M().Line(0).substr(0, 2), "ok");
}

// The case name becomes part of the test's name, so it must be unique in the table and use only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Hostile, HugeCount, ::testing::ValuesIn(cases()),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vell::hostile
