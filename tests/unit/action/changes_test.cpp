// The normal-mode changes x, D, C, s and S, with counts.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "action/normal_change.h"
#include "unit/operator/support.h"
#include "unit/step.h"

namespace vell {
namespace {

using core::Mode;
using core::Position;
using core::Register;
using testsupport::CharReg;
using testsupport::LineReg;

// A change with the count typed before it.
using Maker = testsupport::Step;
// Each maker only pairs an action with its count. Nothing runs until the test calls the step on a
// model, so the case table can be built before any model exists.
Maker x(std::int64_t n) { return {action::DeleteChar, n}; }
Maker D(std::int64_t n) { return {action::DeleteToEndOfLine, n}; }
Maker C(std::int64_t n) { return {action::ChangeToEndOfLine, n}; }
Maker s(std::int64_t n) { return {action::SubstituteChar, n}; }
Maker S(std::int64_t n) { return {action::SubstituteLine, n}; }

constexpr Mode N = core::NormalMode;
constexpr Mode I = core::InsertMode;
// More than the characters or lines of any case here, so it shows where a count stops: x at the
// end of its line (the "d" below stays), D and S at the last line.
constexpr std::int64_t kHuge = 999999999;

// Filled by position in the table, so the order of the fields matters. The name also becomes the
// test's name: keep it unique and to letters, digits and underscores, as googletest requires.
// Positions are line then column, both from 0, and the start column may lie past the end of the
// line.
struct ChangeCase {
  std::string name;
  Maker make;
  std::vector<std::string> lines;
  Position cursor;
  std::vector<std::string> wantLines;
  // After D the cursor steps back onto the last character kept: "abcdef" cut at column 2 leaves
  // "ab" with the cursor at 1. C makes the same cut but stays at 2, since insert mode can stand
  // after the text.
  Position wantCursor;
  Mode wantMode;
  // The x and D cases expect none even when text is deleted. C and s save what they cut as
  // characters, and nothing when there is nothing to cut; S saves whole lines.
  std::optional<Register> saved;  // none: no register written
};
// googletest finds this by argument-dependent lookup, so it must stay in the namespace of
// ChangeCase. Without it a failure would not show the case by its name.
void PrintTo(const ChangeCase& c, std::ostream* os) { *os << c.name; }

class NormalChangeTest : public testing::TestWithParam<ChangeCase> {};

TEST_P(NormalChangeTest, Case) {
  const ChangeCase& c = GetParam();
  auto m = testsupport::MakeModel(c.lines, c.cursor);
  // The change runs here, and the checks below read the model it leaves. Cases that change no text
  // must return nullopt too.
  EXPECT_EQ(c.make(*m), std::nullopt);
  EXPECT_EQ(m->Text().ToVector(), c.wantLines);
  // Compared exactly, with no clamping first: x at column 7 of "abc" must leave the cursor at 7.
  EXPECT_EQ(m->GetCursorPosition(), c.wantCursor);
  EXPECT_EQ(m->Mode(), c.wantMode);
  testsupport::ExpectRegisters(*m, c.saved);
  // None of them starts an insert recording.
  EXPECT_EQ(m->InsertCount(), 0);
}

// Counts differ by command. 3D at column 1 of "abc" cuts "bc" and removes the two lines below,
// while 3C cuts only "bc". 5S from the second of three lines takes the two that are left and puts
// one empty line in their place.
INSTANTIATE_TEST_SUITE_P(
    Changes, NormalChangeTest,
    testing::Values(
        ChangeCase{"x_empty_line", x(1), {""}, {0, 0}, {""}, {0, 0}, N, std::nullopt},
        ChangeCase{"x_middle", x(1), {"abc"}, {0, 1}, {"ac"}, {0, 1}, N, std::nullopt},
        // The cursor is left after the end, not clamped.
        ChangeCase{"3x_runs_out", x(3), {"abcde"}, {0, 3}, {"abc"}, {0, 3}, N, std::nullopt},
        ChangeCase{"huge_x", x(kHuge), {"abc", "d"}, {0, 0}, {"", "d"}, {0, 0}, N, std::nullopt},
        ChangeCase{"x_column_past_end", x(1), {"abc"}, {0, 7}, {"abc"}, {0, 7}, N, std::nullopt},
        ChangeCase{"D_middle", D(1), {"abcdef"}, {0, 2}, {"ab"}, {0, 1}, N, std::nullopt},
        ChangeCase{"D_col0", D(1), {"abcdef"}, {0, 0}, {""}, {0, 0}, N, std::nullopt},
        ChangeCase{"D_column_past_end", D(1), {"abc"}, {0, 7}, {"abc"}, {0, 3}, N, std::nullopt},
        ChangeCase{"3D", D(3), {"abc", "d", "e", "f"}, {0, 1}, {"a", "f"}, {0, 0}, N,
                   std::nullopt},
        ChangeCase{"3D_last_line", D(3), {"abc", "def"}, {1, 1}, {"abc", "d"}, {1, 0}, N,
                   std::nullopt},
        // The column is clamped against each line that moves up on the way:
        // 'yy' pulls it from 3 to 2, and the cut line keeps that.
        ChangeCase{"2D_column_clamped_on_the_way", D(2), {"abcdef", "x", "yy"}, {0, 4},
                   {"abcd", "yy"}, {0, 2}, N, std::nullopt},
        ChangeCase{"2D_long_line_below", D(2), {"abcdef", "xxxxxxx", "yy"}, {0, 4},
                   {"abcd", "yy"}, {0, 2}, N, std::nullopt},
        ChangeCase{"2D_no_line_below", D(2), {"ab", "abcdef"}, {1, 3}, {"ab", "abc"}, {1, 2}, N,
                   std::nullopt},
        ChangeCase{"huge_D", D(kHuge), {"a", "bc", "d", "e"}, {1, 1}, {"a", "b"}, {1, 0}, N,
                   std::nullopt},
        ChangeCase{"C_middle", C(1), {"abcdef"}, {0, 2}, {"ab"}, {0, 2}, I, CharReg({"cdef"})},
        ChangeCase{"C_end_of_line", C(1), {"abc"}, {0, 3}, {"abc"}, {0, 3}, I, std::nullopt},
        ChangeCase{"C_column_past_end", C(1), {"abc"}, {0, 8}, {"abc"}, {0, 8}, I, std::nullopt},
        ChangeCase{"3C_is_C", C(3), {"abc", "def"}, {0, 1}, {"a", "def"}, {0, 1}, I,
                   CharReg({"bc"})},
        ChangeCase{"s", s(1), {"abc"}, {0, 1}, {"ac"}, {0, 1}, I, CharReg({"b"})},
        ChangeCase{"5s_runs_out", s(5), {"abc"}, {0, 1}, {"a"}, {0, 1}, I, CharReg({"bc"})},
        ChangeCase{"s_empty_line", s(1), {""}, {0, 0}, {""}, {0, 0}, I, std::nullopt},
        ChangeCase{"s_column_past_end", s(1), {"abc"}, {0, 5}, {"abc"}, {0, 5}, I, std::nullopt},
        ChangeCase{"S_middle", S(1), {"a", "  b", "c"}, {1, 2}, {"a", "", "c"}, {1, 0}, I,
                   LineReg({"  b"})},
        ChangeCase{"5S_runs_out", S(5), {"l0", "l1", "l2"}, {1, 1}, {"l0", ""}, {1, 0}, I,
                   LineReg({"l1", "l2"})},
        ChangeCase{"S_only_line", S(1), {"only"}, {0, 3}, {""}, {0, 0}, I, LineReg({"only"})},
        ChangeCase{"huge_S", S(kHuge), {"a", "b"}, {0, 0}, {""}, {0, 0}, I, LineReg({"a", "b"})}),
    [](const testing::TestParamInfo<ChangeCase>& i) { return i.param.name; });

}  // namespace
}  // namespace vell
