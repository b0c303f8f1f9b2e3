// Put: p and P with every register shape and count, p over the three kinds
// of visual selection, the messages, and the growth budget.
#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/budget.h"
#include "action/put.h"
#include "operator/yank.h"
#include "unit/forwarding_model.h"
#include "unit/operator/support.h"
#include "unit/step.h"

namespace vell {
namespace {

using core::Mode;
using core::Position;
using core::Register;
using testsupport::BlockReg;
using testsupport::CharReg;
using testsupport::LineReg;
using testsupport::Reg;

constexpr const char* kBroken = "\"\" register is broken. Uh oh.";

// A put with the count typed before it.
using Maker = testsupport::Step;
Maker p(std::int64_t count) { return {action::Put, count}; }
Maker P(std::int64_t count) { return {action::PutBefore, count}; }

// A model whose unnamed register is what the case names, as a yank or
// delete would leave it (register 1 stays empty).
std::unique_ptr<editor::Model> withRegister(std::vector<std::string> lines, Position cursor,
                                            const Register& reg) {
  auto m = editor::NewModel(std::move(lines), cursor);
  m->UpdateDefaultRegister(reg.Type, reg.Content);
  return m;
}

// ---- p and P -------------------------------------------------------------------

struct PutCase {
  std::string name;
  Maker make;
  std::vector<std::string> lines;
  Position cursor;
  Register reg;
  std::vector<std::string> wantLines;
  Position wantCursor;
  std::string error;
};
void PrintTo(const PutCase& c, std::ostream* os) { *os << c.name; }

class PutTest : public testing::TestWithParam<PutCase> {};

TEST_P(PutTest, Case) {
  const PutCase& c = GetParam();
  auto m = withRegister(c.lines, c.cursor, c.reg);
  const core::MaybeError err = c.make(*m);
  EXPECT_EQ(m->Text().ToVector(), c.wantLines);
  EXPECT_EQ(m->GetCursorPosition(), c.wantCursor);
  EXPECT_EQ(m->Mode(), core::NormalMode);
  testsupport::ExpectError(err, c.error);
  // A put gives its refusal back; showing it is the key handler's.
  EXPECT_FALSE(m->CommandError().has_value());
  // Putting changes no register.
  EXPECT_EQ(Reg(*m, U'"'), c.reg);
  EXPECT_EQ(Reg(*m, U'0'), c.reg);
  EXPECT_EQ(Reg(*m, U'1'), Register{});
}

INSTANTIATE_TEST_SUITE_P(
    Put, PutTest,
    testing::Values(
        // At start-up the unnamed register is charwise and empty.
        PutCase{"p_at_start_up", p(1), {"abc"}, {0, 1}, Register{}, {"abc"}, {0, 1}, ""},
        PutCase{"P_at_start_up", P(1), {"abc"}, {0, 1}, Register{}, {"abc"}, {0, 1}, ""},
        PutCase{"p_linewise", p(1), {"abc", "def"}, {0, 2}, LineReg({"abc"}),
                {"abc", "abc", "def"}, {1, 2}, ""},
        PutCase{"3p_linewise", p(3), {"abc", "def"}, {0, 2}, LineReg({"abc"}),
                {"abc", "abc", "abc", "abc", "def"}, {1, 2}, ""},
        PutCase{"2p_linewise_two_lines_on_last_line", p(2), {"a"}, {0, 0}, LineReg({"x", "y"}),
                {"a", "x", "y", "x", "y"}, {1, 0}, ""},
        // The column stays, even past the end of the new cursor line.
        PutCase{"p_linewise_keeps_column", p(1), {"abcdef"}, {0, 5}, LineReg({"x"}),
                {"abcdef", "x"}, {1, 5}, ""},
        PutCase{"P_linewise", P(1), {"abc", "def"}, {1, 2}, LineReg({"abc"}),
                {"abc", "abc", "def"}, {1, 2}, ""},
        PutCase{"3P_linewise", P(3), {"abc"}, {0, 1}, LineReg({"x"}), {"x", "x", "x", "abc"},
                {0, 1}, ""},
        PutCase{"p_empty_linewise", p(1), {"abc"}, {0, 1}, LineReg({}), {"abc"}, {0, 1}, ""},
        PutCase{"P_empty_linewise", P(1), {"abc"}, {0, 1}, LineReg({}), {"abc"}, {0, 1}, ""},
        PutCase{"3p_charwise", p(3), {"abc"}, {0, 1}, CharReg({"xy"}), {"abxyxyxyc"}, {0, 7}, ""},
        PutCase{"P_charwise", P(1), {"abc"}, {0, 1}, CharReg({"xy"}), {"axybc"}, {0, 3}, ""},
        PutCase{"3P_charwise", P(3), {"abc"}, {0, 1}, CharReg({"xy"}), {"axyxyxybc"}, {0, 7}, ""},
        PutCase{"p_charwise_empty_line", p(1), {""}, {0, 0}, CharReg({"xy"}), {"xy"}, {0, 2}, ""},
        PutCase{"p_charwise_end_of_line", p(1), {"abc"}, {0, 2}, CharReg({"xy"}), {"abcxy"},
                {0, 4}, ""},
        PutCase{"p_charwise_column_past_end", p(1), {"abc"}, {0, 9}, CharReg({"xy"}), {"abcxy"},
                {0, 5}, ""},
        PutCase{"p_charwise_empty_text", p(5), {"abc"}, {0, 1}, CharReg({""}), {"abc"}, {0, 1},
                ""},
        // Characters over lines go in with their line breaks; a block as a
        // block, one piece a line, short lines padded.
        PutCase{"p_charwise_several_lines", p(1), {"abc"}, {0, 1}, CharReg({"a", "b"}), {"aba", "bc"},
                {0, 2}, ""},
        PutCase{"P_charwise_several_lines", P(1), {"abc"}, {0, 1}, CharReg({"a", "b"}), {"aa", "bbc"},
                {0, 1}, ""},
        PutCase{"p_blockwise", p(1), {"abc"}, {0, 1}, BlockReg({"b", "c"}), {"abbc", "  c"}, {0, 2}, ""},
        PutCase{"P_blockwise", P(1), {"abc"}, {0, 1}, BlockReg({"b", "c"}), {"abbc", " c"}, {0, 1}, ""},
        // p looks at an empty register first; P does not.
        PutCase{"p_empty_blockwise", p(1), {"abc"}, {0, 1}, BlockReg({}), {"abc"}, {0, 1}, ""},
        PutCase{"P_empty_blockwise", P(1), {"abc"}, {0, 1}, BlockReg({}), {"abc"}, {0, 1}, ""},
        // Counts below 1 come from no key; p then puts nothing and keeps the
        // cursor on a line of the buffer.
        PutCase{"0p_linewise_on_last_line", p(0), {"a", "b"}, {1, 0}, LineReg({"x"}), {"a", "b"},
                {1, 0}, ""},
        PutCase{"0p_charwise_puts_once", p(0), {"abc"}, {0, 0}, CharReg({"x"}), {"axbc"}, {0, 1},
                "" }),
    [](const testing::TestParamInfo<PutCase>& i) { return i.param.name; });

// The unnamed register filled by a real block yank is refused by p and P.
// A block yanked goes back in as a block at the cursor's column.
TEST(Put, AfterBlockYankPutsTheBlock) {
  const std::pair<Maker, std::vector<std::string>> cases[] = {
      // The yank leaves the cursor at the block's start, column 0.
      {p(1), {"aabbc", "ddeef"}},
      {P(1), {"ababc", "dedef"}},
  };
  for (const auto& [make, want] : cases) {
    auto m = editor::NewModel({"abc", "def"}, {1, 1});
    m->SetMode(core::VisualBlockMode);
    EXPECT_EQ(operator_::Yank(*m, operator_::Target::FromMotion(m->Mode(), {0, 0}, {1, 1},
                                                                core::CharwiseInclusive)),
              std::nullopt);
    m->SetMode(core::NormalMode);
    EXPECT_EQ(make(*m), std::nullopt);
    EXPECT_EQ(m->Text().ToVector(), want);
  }
}

// ---- the growth budget -------------------------------------------------------------

struct BudgetCase {
  std::string name;
  Maker make;
  Register reg;
};
void PrintTo(const BudgetCase& c, std::ostream* os) { *os << c.name; }

class PutBudgetTest : public testing::TestWithParam<BudgetCase> {};

TEST_P(PutBudgetTest, HugeCountIsRefusedAtOnce) {
  const BudgetCase& c = GetParam();
  auto m = withRegister({"abc", "def"}, {0, 1}, c.reg);
  const core::MaybeError err = c.make(*m);
  testsupport::ExpectError(err, core::BudgetMessage());
  EXPECT_EQ(m->Text().ToVector(), (std::vector<std::string>{"abc", "def"}));
  EXPECT_EQ(m->GetCursorPosition(), (Position{0, 1}));
}

constexpr std::int64_t kHuge = 999999999;
constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();

INSTANTIATE_TEST_SUITE_P(
    Budget, PutBudgetTest,
    testing::Values(BudgetCase{"p_linewise", p(kHuge), LineReg({"a", "b", "c"})},
                    // Empty lines cost too: a billion of them is no small buffer.
                    BudgetCase{"p_empty_lines", p(kHuge), LineReg({""})},
                    BudgetCase{"P_linewise", P(kHuge), LineReg({"a", "b"})},
                    BudgetCase{"p_charwise", p(kHuge), CharReg({"xy"})},
                    BudgetCase{"P_charwise", P(kHuge), CharReg({"xy"})},
                    BudgetCase{"p_max_count", p(kMax), LineReg(std::vector<std::string>(7, "xyz"))},
                    BudgetCase{"P_max_count", P(kMax), CharReg({"xyz"})}),
    [](const testing::TestParamInfo<BudgetCase>& i) { return i.param.name; });

// Huge counts of nothing cost nothing and are not refused.
TEST(PutBudget, HugeCountOfNothingIsAccepted) {
  for (const Register& reg : {CharReg({""}), LineReg({})}) {
    for (const Maker& make : {p(kHuge), P(kHuge)}) {
      auto m = withRegister({"abc"}, {0, 1}, reg);
      EXPECT_EQ(make(*m), std::nullopt);
      EXPECT_EQ(m->Text().ToVector(), std::vector<std::string>{"abc"});
    }
  }
}

TEST(PutBudget, CountedPutWithinTheBudgetIsMade) {
  auto m = withRegister({""}, {0, 0}, CharReg({"xy"}));
  EXPECT_EQ(action::Put(*m, testsupport::CountParams(100000)), std::nullopt);
  EXPECT_EQ(m->Line(0).size(), 200000u);
}

// ---- p over a visual selection ----------------------------------------------------

struct VisualCase {
  std::string name;
  std::vector<std::string> lines;
  Mode mode;
  Position anchor;
  Position cursor;
  Register reg;
  std::vector<std::string> wantLines;
  Position wantCursor;
  Register replaced;  // what " and 0 hold afterwards
};
void PrintTo(const VisualCase& c, std::ostream* os) { *os << c.name; }

class VisualPutTest : public testing::TestWithParam<VisualCase> {};

TEST_P(VisualPutTest, Case) {
  const VisualCase& c = GetParam();
  auto m = withRegister(c.lines, c.cursor, c.reg);
  m->SetMode(c.mode);
  m->SetAnchorY(c.anchor.Line);
  m->SetAnchorX(c.anchor.Col);
  EXPECT_EQ(action::PutOverSelection(*m, testsupport::CountParams(1)), std::nullopt);
  EXPECT_EQ(m->Text().ToVector(), c.wantLines);
  EXPECT_EQ(m->GetCursorPosition(), c.wantCursor);
  EXPECT_EQ(m->Mode(), core::NormalMode);
  // The replaced text is recorded, so a later put brings it back; what was
  // put moves to register 1.
  EXPECT_EQ(Reg(*m, U'"'), c.replaced);
  EXPECT_EQ(Reg(*m, U'0'), c.replaced);
  EXPECT_EQ(Reg(*m, U'1'), c.reg);
}

constexpr Mode V = core::VisualMode;
constexpr Mode VL = core::VisualLineMode;
constexpr Mode VB = core::VisualBlockMode;

INSTANTIATE_TEST_SUITE_P(
    VisualPut, VisualPutTest,
    testing::Values(
        VisualCase{"v_one_char", {"abc"}, V, {0, 1}, {0, 1}, CharReg({"X"}), {"aXc"}, {0, 1},
                   CharReg({"b"})},
        VisualCase{"v_cursor_before_anchor", {"abcd"}, V, {0, 2}, {0, 0}, CharReg({"XY"}),
                   {"XYd"}, {0, 1}, CharReg({"abc"})},
        VisualCase{"v_across_lines", {"abc", "def"}, V, {0, 1}, {1, 0}, CharReg({"X"}), {"aXef"},
                   {0, 1}, CharReg({"bc", "d"})},
        // Started after the end of the line (after $).
        VisualCase{"v_from_end_of_line", {"abc", "def"}, V, {0, 3}, {1, 0}, CharReg({"X"}),
                   {"abcXef"}, {0, 3}, CharReg({"", "d"})},
        VisualCase{"v_three_lines", {"ab", "cd", "ef", "gh"}, V, {0, 1}, {2, 0}, CharReg({"X"}),
                   {"aXf", "gh"}, {0, 1}, CharReg({"b", "cd", "e"})},
        VisualCase{"v_empty_register_only_removes", {"abc"}, V, {0, 0}, {0, 1}, Register{},
                   {"c"}, {0, 0}, CharReg({"ab"})},
        VisualCase{"v_charwise_several_lines", {"abc"}, V, {0, 1}, {0, 1},
                   CharReg({"x", "y"}), {"ax", "yc"}, {0, 1}, CharReg({"b"})},
        VisualCase{"v_blockwise_puts_nothing", {"abc"}, V, {0, 1}, {0, 1}, BlockReg({"x"}),
                   {"ac"}, {0, 1}, CharReg({"b"})},
        VisualCase{"v_linewise_one_line", {"abcd"}, V, {0, 1}, {0, 2}, LineReg({"L"}), {"aLd"},
                   {0, 1}, CharReg({"bc"})},
        // The text after the selection closes the last put line: nothing of
        // the buffer is lost.
        VisualCase{"v_linewise_several_lines_keeps_the_rest", {"aXc", "z"}, V, {0, 1}, {0, 1},
                   LineReg({"L1", "L2", "L3"}), {"aL1", "L2", "L3c", "z"}, {0, 1}, CharReg({"X"})},
        VisualCase{"V_two_lines", {"a", "b", "c"}, VL, {0, 0}, {1, 0}, LineReg({"L"}),
                   {"L", "c"}, {0, 0}, LineReg({"a", "b"})},
        VisualCase{"V_cursor_above_anchor", {"a", "bb", "c"}, VL, {2, 0}, {1, 1},
                   LineReg({"L", "M"}), {"a", "L", "M"}, {1, 0}, LineReg({"bb", "c"})},
        VisualCase{"V_everything_empty_register", {"a", "b"}, VL, {0, 0}, {1, 0}, Register{},
                   {""}, {0, 0}, LineReg({"a", "b"})},
        VisualCase{"V_last_line_empty_register", {"a", "b"}, VL, {1, 0}, {1, 0}, LineReg({}),
                   {"a"}, {0, 0}, LineReg({"b"})},
        VisualCase{"V_charwise_text_becomes_a_line", {"a", "b"}, VL, {0, 0}, {0, 0},
                   CharReg({"xy"}), {"xy", "b"}, {0, 0}, LineReg({"a"})},
        VisualCase{"V_multi_line_charwise_puts_first_only", {"a", "b"}, VL, {1, 0}, {1, 0},
                   CharReg({"x", "y"}), {"a", "x"}, {1, 0}, LineReg({"b"})},
        VisualCase{"block", {"abcd", "ef", "ghij"}, VB, {0, 1}, {2, 2}, CharReg({"Z"}),
                   {"aZd", "eZ", "gZj"}, {0, 1}, BlockReg({"bc", "f", "hi"})},
        VisualCase{"block_pads_short_line", {"abcdef", "ab", "abcdef"}, VB, {0, 4}, {2, 4},
                   CharReg({"Z"}), {"abcdZf", "ab  Z", "abcdZf"}, {0, 4}, BlockReg({"e", "", "e"})},
        VisualCase{"block_anchor_right_of_cursor", {"abcd", "efgh"}, VB, {0, 2}, {1, 1},
                   CharReg({"ZZ"}), {"aZZd", "eZZh"}, {0, 1}, BlockReg({"bc", "fg"})},
        VisualCase{"block_multi_line_register_puts_first_line", {"abc", "def"}, VB, {0, 1},
                   {1, 1}, LineReg({"L", "M"}), {"aLc", "dLf"}, {0, 1}, BlockReg({"b", "e"})},
        VisualCase{"block_empty_register_only_removes", {"abc", "def"}, VB, {0, 0}, {1, 1},
                   Register{}, {"c", "f"}, {0, 0}, BlockReg({"ab", "de"})},
        // Started past the end of a short first line (after a linewise
        // put): that line keeps its text and the cursor is clamped to it.
        VisualCase{"block_empty_register_from_past_line_end", {"ab", "abcdef"}, VB, {0, 4},
                   {1, 5}, Register{}, {"ab", "abcd"}, {0, 2}, BlockReg({"", "ef"})}),
    [](const testing::TestParamInfo<VisualCase>& i) { return i.param.name; });

TEST(VisualPutBudget, BlockPutThatWouldExceedIsRefused) {
  // 2000 lines each receiving a 1 MiB text: about 2 GiB.
  auto m = withRegister(std::vector<std::string>(2000, "ab"), {1999, 1},
                        CharReg({std::string(1 << 20, 'x')}));
  m->SetMode(core::VisualBlockMode);
  testsupport::ExpectError(action::PutOverSelection(*m, testsupport::CountParams(1)),
                           core::BudgetMessage());
  EXPECT_EQ(m->Text().ToVector(), std::vector<std::string>(2000, "ab"));
  EXPECT_EQ(m->Mode(), core::VisualBlockMode);
  EXPECT_EQ(Reg(*m, U'1'), Register{});
}

// Block columns far past the lines would pad them without end: the padding
// counts against the budget like the put text.
TEST(VisualPutBudget, PaddingToAHugeColumnIsRefused) {
  auto m = withRegister({"ab", "cd"}, {1, std::int64_t{1} << 40}, CharReg({"Z"}));
  m->SetMode(core::VisualBlockMode);
  m->SetAnchorX(std::int64_t{1} << 40);
  testsupport::ExpectError(action::PutOverSelection(*m, testsupport::CountParams(1)),
                           core::BudgetMessage());
  EXPECT_EQ(m->Text().ToVector(), (std::vector<std::string>{"ab", "cd"}));
}

// ---- a missing unnamed register -------------------------------------------------------

// The real model with the unnamed register hidden: every call goes to it,
// but GetRegister('"') finds nothing.
class WithoutUnnamed final : public testsupport::ForwardingModel {
 public:
  using ForwardingModel::ForwardingModel;
  std::pair<Register, bool> GetRegister(char32_t name) override {
    if (name == U'"') return {Register{}, false};
    return m_.GetRegister(name);
  }
};

TEST(Put, MissingUnnamedRegisterIsReported) {
  const Maker makers[] = {p(1), P(1), Maker{action::PutOverSelection, 1}};
  for (const Maker& make : makers) {
    auto real = withRegister({"abc"}, {0, 1}, CharReg({"X"}));
    real->SetMode(core::VisualMode);
    WithoutUnnamed m(*real);
    testsupport::ExpectError(make(m), kBroken);
    EXPECT_EQ(real->Text().ToVector(), std::vector<std::string>{"abc"});
    // Visual p stays in its mode when it cannot read the register.
    EXPECT_EQ(real->Mode(), core::VisualMode);
  }
}

}  // namespace
}  // namespace vell
