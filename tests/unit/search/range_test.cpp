// Ranges and addresses resolved through a small context, and :g / :v.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "search/global.h"
#include "search/range.h"

namespace vell::search {
namespace {

// Ten lines, the cursor on line 5 (1-based), marks a, < and >.
class FakeContext final : public RangeContext {
 public:
  // Members are initialized in the order they are declared, so `lines_` has to stay above `text_`,
  // which is built from it.
  FakeContext() : text_(lines_) {}
  const core::LineSource& Text() const override { return text_; }
  std::int64_t CurrentLine() const override { return current; }
  // An unset mark gives nullopt, which ends up as `Mark not set`; a mark beyond the text still
  // gives its line and is refused as `Invalid range`.
  std::optional<std::int64_t> MarkLine(char name) const override {
    const auto it = marks.find(name);
    if (it == marks.end()) return std::nullopt;
    return it->second;
  }
  PatternOptions SearchOptions() const override { return options; }
  std::string LastPattern() const override { return last; }
  // Only records the pattern. `last` is not updated, so a test that needs a previous pattern has
  // to set it itself.
  void UsedPattern(std::string_view pattern) override { used.emplace_back(pattern); }

  std::int64_t current = 4;
  std::map<char, std::int64_t> marks{{'a', 2}, {'<', 1}, {'>', 3}};
  PatternOptions options;
  std::string last;
  std::vector<std::string> used;

 private:
  std::vector<std::string> lines_{"alpha", "beta", "gamma", "delta", "epsilon",
                                  "zeta",  "eta",  "theta", "iota",  "kappa"};
  core::VectorLines text_;
};

// `addresses` counts the ones kept, not the ones typed: `1,2,3` keeps the last two and gives 2.
// `%` stands for two, and 0 means that the cursor line is only the default.
struct RangeCase {
  std::string input;
  std::int64_t first;  // 1-based, as typed
  std::int64_t last;
  int addresses;
  std::string rest;
};

class RangeTest : public testing::TestWithParam<RangeCase> {};

TEST_P(RangeTest, Resolves) {
  const RangeCase& c = GetParam();
  FakeContext ctx;
  const LineRange r = ParseRange(c.input, ctx);
  ASSERT_EQ(r.Error, "") << c.input;
  EXPECT_EQ(r.First + 1, c.first) << c.input;
  EXPECT_EQ(r.Last + 1, c.last) << c.input;
  EXPECT_EQ(r.Given, c.addresses > 0);
  EXPECT_EQ(r.Addresses, c.addresses);
  EXPECT_EQ(r.Rest, c.rest);
}

// `;` moves the line that later addresses start from and `,` does not: with the cursor on 5,
// `4,+2` ends at 7 but `4;+2` at 6. A missing side is the cursor line and a backward pair is
// swapped, so `7,` gives 5 to 7. Searches leave out the line they start from and wrap: `7;/eta/`
// passes over `eta` on 7 and finds `theta` on 8, and `?kappa?` goes up past the first line to 10.
INSTANTIATE_TEST_SUITE_P(
    All, RangeTest,
    testing::Values(RangeCase{"", 5, 5, 0, ""}, RangeCase{"d", 5, 5, 0, "d"},
                    RangeCase{"s/x/y/", 5, 5, 0, "s/x/y/"}, RangeCase{"3", 3, 3, 1, ""},
                    RangeCase{"3d", 3, 3, 1, "d"}, RangeCase{"0", 1, 1, 1, ""},
                    RangeCase{".", 5, 5, 1, ""}, RangeCase{"$", 10, 10, 1, ""},
                    RangeCase{"%d", 1, 10, 2, "d"}, RangeCase{"'<,'>s/a/b/", 2, 4, 2, "s/a/b/"},
                    RangeCase{"'a", 3, 3, 1, ""}, RangeCase{"2,4", 2, 4, 2, ""},
                    RangeCase{".+2", 7, 7, 1, ""}, RangeCase{".-2", 3, 3, 1, ""},
                    RangeCase{"$-3", 7, 7, 1, ""}, RangeCase{"+2", 7, 7, 1, ""},
                    RangeCase{"+", 6, 6, 1, ""}, RangeCase{"-", 4, 4, 1, ""},
                    RangeCase{".+2-1", 6, 6, 1, ""}, RangeCase{"'a+1", 4, 4, 1, ""},
                    RangeCase{"4,+2", 4, 7, 2, ""}, RangeCase{"4;+2", 4, 6, 2, ""},
                    RangeCase{",7", 5, 7, 2, ""}, RangeCase{"7,", 5, 7, 2, ""},
                    RangeCase{"8,3", 3, 8, 2, ""}, RangeCase{"1,2,3", 2, 3, 2, ""},
                    RangeCase{" 2 , 4 m 0", 2, 4, 2, "m 0"}, RangeCase{"::3", 3, 3, 1, ""},
                    RangeCase{"/eta/", 6, 6, 1, ""}, RangeCase{"/a$/", 6, 6, 1, ""},
                    RangeCase{"/alpha", 1, 1, 1, ""},  // wraps round the end
                    RangeCase{"?ta?", 4, 4, 1, ""}, RangeCase{"?kappa?d", 10, 10, 1, "d"},
                    RangeCase{"/eta/+1", 7, 7, 1, ""}, RangeCase{"/eta/,/iota/", 6, 9, 2, ""},
                    RangeCase{"7;/eta/", 7, 8, 2, ""}, RangeCase{"/\\/x\\/\\|alpha/", 1, 1, 1, ""}));

TEST(RangeTest, SearchUsesTheOptionsAndTheLastPattern) {
  FakeContext ctx;
  ctx.options.IgnoreCase = true;
  EXPECT_EQ(ParseRange("/ALPHA/", ctx).First, 0);
  ctx.last = "iota";
  const LineRange r = ParseRange("//d", ctx);
  EXPECT_EQ(r.First, 8);
  EXPECT_EQ(r.Rest, "d");
  // `//` is reported as the pattern it stood for, not as empty text.
  EXPECT_EQ(ctx.used, (std::vector<std::string>{"ALPHA", "iota"}));
}

struct ErrorCase {
  std::string input;
  std::string want;
};

class RangeErrorTest : public testing::TestWithParam<ErrorCase> {};

TEST_P(RangeErrorTest, Refuses) {
  FakeContext ctx;
  EXPECT_EQ(ParseRange(GetParam().input, ctx).Error, GetParam().want) << GetParam().input;
}

INSTANTIATE_TEST_SUITE_P(
    All, RangeErrorTest,
    testing::Values(ErrorCase{"11", "Invalid range"}, ErrorCase{"$+1", "Invalid range"},
                    ErrorCase{".-5", ""}, ErrorCase{".-6", "Invalid range"},
                    ErrorCase{"1,11d", "Invalid range"}, ErrorCase{"12;3", "Invalid range"},
                    ErrorCase{"99999999999999999999999", "Invalid range"},
                    ErrorCase{"'z", "Mark not set"}, ErrorCase{"'", "Invalid range"},
                    ErrorCase{"/nowhere/", "Pattern not found: nowhere"},
                    ErrorCase{"?a\\(?", "Invalid pattern: missing ): \\("},
                    ErrorCase{"//", "No previous pattern"}));

TEST(RangeTest, MarkOutsideTheTextIsInvalid) {
  FakeContext ctx;
  ctx.marks['q'] = 40;
  EXPECT_EQ(ParseRange("'q", ctx).Error, "Invalid range");
}

TEST(AddressTest, DestinationOfMoveAndCopy) {
  FakeContext ctx;
  EXPECT_EQ(ParseAddress("0", ctx).After, -1);
  EXPECT_EQ(ParseAddress(" $", ctx).After, 9);
  EXPECT_EQ(ParseAddress("'a", ctx).After, 2);
  EXPECT_EQ(ParseAddress(".+1", ctx).After, 5);
  const LineAddress rest = ParseAddress("3 x", ctx);
  EXPECT_EQ(rest.After, 2);
  EXPECT_EQ(rest.Rest, "x");
  EXPECT_EQ(ParseAddress("", ctx).Error, "Invalid address");
  EXPECT_EQ(ParseAddress("11", ctx).Error, "Invalid range");
  EXPECT_EQ(ParseAddress("'z", ctx).Error, "Mark not set");
}

struct GlobalCase {
  std::string args;
  bool v;
  std::string pattern;
  bool inverted;
  std::string command;
};

class GlobalTest : public testing::TestWithParam<GlobalCase> {};

TEST_P(GlobalTest, Parses) {
  const GlobalCase& c = GetParam();
  const ParsedGlobal g = ParseGlobal(c.args, c.v);
  ASSERT_TRUE(g.Value) << g.Error;
  EXPECT_EQ(g.Value->Pattern, c.pattern);
  EXPECT_EQ(g.Value->Inverted, c.inverted);
  EXPECT_EQ(g.Value->Command, c.command);
}

// `Inverted` is true when exactly one of the flag and `!` is given, so `!/x/d` with the flag set
// gives false. The pattern ends at the first delimiter without a backslash, and an escaped one
// loses its backslash: `a\#b` becomes `a#b`. Later delimiters belong to the command, as in
// `s/a/b/g`.
INSTANTIATE_TEST_SUITE_P(
    All, GlobalTest,
    testing::Values(GlobalCase{"/TODO/d", false, "TODO", false, "d"},
                    GlobalCase{"/x/s/a/b/g", false, "x", false, "s/a/b/g"},
                    GlobalCase{"/x/d", true, "x", true, "d"},
                    GlobalCase{"!/x/d", false, "x", true, "d"},
                    GlobalCase{"!/x/d", true, "x", false, "d"},
                    GlobalCase{"#a\\#b#  .,+1d", false, "a#b", false, ".,+1d"},
                    GlobalCase{"/x", false, "x", false, ""},
                    GlobalCase{"//", false, "", false, ""},
                    GlobalCase{" /x/ p", false, "x", false, "p"}));

TEST(GlobalTest, Errors) {
  EXPECT_EQ(ParseGlobal("", false).Error, "Missing pattern, as in :g/pattern/command");
  EXPECT_EQ(ParseGlobal("!", false).Error, "Missing pattern, as in :g/pattern/command");
  // A letter is refused as a delimiter rather than read as the start of a pattern that is never
  // closed.
  EXPECT_EQ(ParseGlobal("x/a/", false).Error, "Invalid delimiter: x");
}

}  // namespace
}  // namespace vell::search
