// ":set ts=" and "so=" at and past the 64-bit limits, negative, empty and
// malformed: each gives its exact effect or message (a value that does
// not read, or one below the option's least), and the editor then
// still draws, scrolls and inserts tabs without overflowing.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "core/budget.h"
#include "unit/editor/hostile_drive.h"

namespace vell::hostile {
namespace {

constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();

struct SetCase {
  const char* name;
  std::string value;             // the text after "="
  std::optional<std::int64_t> want;  // the value read, or nullopt: it does not read
};
void PrintTo(const SetCase& c, std::ostream* os) { *os << c.name; }

const SetCase kValues[] = {
    {"max", "9223372036854775807", kMax},
    {"max_with_plus", "+9223372036854775807", kMax},
    {"min", "-9223372036854775808", kMin},
    {"one_past_max", "9223372036854775808", std::nullopt},
    {"one_below_min", "-9223372036854775809", std::nullopt},
    {"twenty_nines", "99999999999999999999", std::nullopt},
    {"huge_negative", "-99999999999999999999999999999999", std::nullopt},
    {"leading_zeros", "0000000000000000000000000000000000000007", 7},
    {"minus_zero", "-0", 0},
    {"zero", "0", 0},
    {"minus_one", "-1", -1},
    {"huge", "4611686018427387904", std::int64_t{1} << 62},
    {"empty", "", std::nullopt},
    {"sign_alone", "-", std::nullopt},
    {"plus_alone", "+", std::nullopt},
    {"two_signs", "+-1", std::nullopt},
    {"hex", "0x10", std::nullopt},
    {"exponent", "1e3", std::nullopt},
    {"trailing_letter", "12a", std::nullopt},
    {"out_of_range_then_letter", "99999999999999999999x", std::nullopt},
    {"arabic_digit", "\xd9\xa3", std::nullopt},
    {"fullwidth_digit", "\xef\xbc\x95", std::nullopt},
};

struct Option {
  const char* name;
  std::int64_t core::Settings::*field;
  const char* fullName;
  std::int64_t least;  // the option's rule
};
void PrintTo(const Option& o, std::ostream* os) { *os << o.name; }

class SetLimits : public ::testing::TestWithParam<std::tuple<Option, SetCase>> {};

TEST_P(SetLimits, ExactEffectOrMessageThenTheEditorStillWorks) {
  const auto& [opt, c] = GetParam();
  std::vector<std::string> lines;
  for (int i = 0; i < 100; ++i) lines.push_back("line " + std::to_string(i));
  Driven d(lines);
  d.Keys("50G");
  const core::Settings before = d.M().Settings();
  d.Keys(":set " + std::string(opt.name) + "=");
  d.Paste(c.value);  // pasted, so a multi-byte digit goes in whole
  d.Keys("<enter>");
  const core::Settings after = d.M().Settings();
  const std::string form = "Invalid argument: " + std::string(opt.fullName) + "=" + c.value;
  if (c.want && *c.want >= opt.least) {
    EXPECT_FALSE(d.M().CommandError().has_value()) << d.M().CommandError()->message;
    EXPECT_EQ(after.*opt.field, *c.want);
  } else {
    ASSERT_TRUE(d.M().CommandError().has_value());
    EXPECT_EQ(d.M().CommandError()->message,
              form + (c.want ? " (must be at least " + std::to_string(opt.least) + ")"
                             : " (must be a number of at most 19 digits)"));
    EXPECT_EQ(after.*opt.field, before.*opt.field);
  }
  EXPECT_EQ(after.Number, before.Number);
  EXPECT_EQ(after.GutterSize, before.GutterSize);

  // The screen draws its 24 rows, and scrolling, jumps and a tab work with
  // whatever value was set (a tab too large for the buffer is refused).
  EXPECT_EQ(ScreenRows(d.M()).size(), 24u);
  d.Keys("<ctrl+d><ctrl+d><ctrl+u>Ggg20j<ctrl+d>kkjj");
  const std::int64_t y = d.M().CursorY();
  EXPECT_EQ(ScreenRows(d.M()).size(), 24u);
  d.Keys("0i<tab><esc>");
  const std::int64_t ts = after.TabSize;
  const std::string_view line = d.M().Line(y);
  if (ts > 1000) {
    EXPECT_EQ(line.substr(0, 4), "line") << "a tab of " << ts << " spaces";
    EXPECT_EQ(d.M().CommandError()->message, core::BudgetMessage());
  } else {
    EXPECT_EQ(line, std::string(static_cast<std::size_t>(std::max<std::int64_t>(ts, 0)), ' ') + "line " +
                        std::to_string(y));
  }
  // The cursor line is on screen.
  const std::int64_t scroll = d.M().ScrollY();
  EXPECT_GE(y, scroll);
  EXPECT_LT(y, scroll + d.M().ViewPortH());
}

INSTANTIATE_TEST_SUITE_P(Hostile, SetLimits,
                         ::testing::Combine(::testing::Values(Option{"ts", &core::Settings::TabSize, "tabstop", 1},
                                                              Option{"so", &core::Settings::ScrollOff, "scrolloff", 0}),
                                            ::testing::ValuesIn(kValues)),
                         [](const auto& info) {
                           return std::string(std::get<0>(info.param).name) + "_" +
                                  std::get<1>(info.param).name;
                         });

// The boolean options given a number: only "1" (with "true" and "yes")
// switches them on; any other number, at the limits too, switches them
// off, without a message.
TEST(SetLimits, BooleanOptionsGivenNumbers) {
  const struct {
    const char* arg;
    bool want;
  } cases[] = {
      {"nu=1", true},
      {"nu=9223372036854775807", false},
      {"nu=-9223372036854775808", false},
      {"nu=99999999999999999999", false},
      {"nu=01", false},
      {"rnu=-1", false},
      {"rnu=+1", false},
  };
  for (const auto& c : cases) {
    Driven d({"x"});
    d.M().SetSettings([&] {
      core::Settings st = d.M().Settings();
      st.Number = !c.want;
      st.RelativeNumber = !c.want;
      return st;
    }());
    d.Keys(":set " + std::string(c.arg) + "<enter>");
    EXPECT_FALSE(d.M().CommandError().has_value()) << c.arg;
    const bool got = std::string(c.arg).starts_with("nu") ? d.M().Settings().Number
                                                          : d.M().Settings().RelativeNumber;
    EXPECT_EQ(got, c.want) << c.arg;
    EXPECT_EQ(ScreenRows(d.M()).size(), 24u) << c.arg;
  }
}

// A value of ten megabytes is quoted whole in the error, and the command
// bar shows it without slowing the editor down.
TEST(SetLimits, HugeValueIsQuotedInTheError) {
  Driven d({"x"});
  const std::string value(10u << 20, '9');
  d.Keys(":set ts=");
  d.Paste(value);
  d.Keys("<enter>");
  ASSERT_TRUE(d.M().CommandError().has_value());
  EXPECT_EQ(d.M().CommandError()->message,
            "Invalid argument: tabstop=" + value + " (must be a number of at most 19 digits)");
  EXPECT_EQ(d.M().Settings().TabSize, 2);
  // Longer than the screen, it pages; q leaves it.
  d.Keys("qix<esc>");
  EXPECT_EQ(d.M().Line(0), "xx");
}

}  // namespace
}  // namespace vell::hostile
