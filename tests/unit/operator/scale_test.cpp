// The operators on a million lines: each must stay linear in the lines it
// touches (a step that costs O(lines) per removed line would never finish).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "operator/change.h"
#include "operator/delete.h"
#include "operator/yank.h"
#include "unit/operator/support.h"

namespace vell {
namespace {

constexpr std::int64_t kLines = 1000000;

std::vector<std::string> manyLines() { return testsupport::ManyLines(kLines); }

// Checks the size and the two ends rather than each line. The ASSERT guards front() and back(),
// which are undefined on an empty vector; when it fails it leaves only this helper, and the
// calling test goes on.
void expectAllSaved(core::Model& m) {
  auto reg = testsupport::Reg(m, U'"');
  EXPECT_EQ(reg.Type, core::LinewiseRegister);
  ASSERT_EQ(static_cast<std::int64_t>(reg.Content.size()), kLines);
  EXPECT_EQ(reg.Content.front(), "line 0");
  EXPECT_EQ(reg.Content.back(), "line 999999");
}

TEST(OperatorScale, DdWithCountOverEveryLine) {
  auto m = editor::NewModel(manyLines(), {0, 0});
  operator_::Delete(*m, operator_::Target::DoubledAt(m->GetCursorPosition(), kLines));
  // A buffer that loses all its lines still has one, the empty line.
  EXPECT_EQ(m->Text().ToVector(), std::vector<std::string>{""});
  expectAllSaved(*m);
}

TEST(OperatorScale, VisualLineDeleteOfEverything) {
  auto m = editor::NewModel(manyLines(), {kLines - 1, 0});
  m->SetMode(core::VisualLineMode);
  // The target is built from m->Mode(), so SetMode has to come first.
  operator_::Delete(*m, operator_::Target::FromMotion(m->Mode(), {0, 0}, {kLines - 1, 0}, core::Linewise));
  EXPECT_EQ(m->Text().ToVector(), std::vector<std::string>{""});
  expectAllSaved(*m);
}

// G then dgg: the span runs from the last line back to the first.
TEST(OperatorScale, DeleteFromLastLineToFirst) {
  auto m = editor::NewModel(manyLines(), {0, 0});
  operator_::Delete(*m, operator_::Target::FromMotion(m->Mode(), {kLines - 1, 0}, {0, 0}, core::Linewise));
  EXPECT_EQ(m->LineCount(), 1);
  expectAllSaved(*m);
}

TEST(OperatorScale, CharwiseDeleteAcrossEveryLine) {
  auto m = editor::NewModel(manyLines(), {kLines - 1, 2});
  m->SetMode(core::VisualMode);
  operator_::Delete(*m, operator_::Target::FromMotion(m->Mode(), {0, 2}, {kLines - 1, 2}, core::CharwiseInclusive));
  EXPECT_EQ(m->Text().ToVector(), std::vector<std::string>{"lie 999999"});
}

TEST(OperatorScale, CcAndYyOverEveryLine) {
  auto m = editor::NewModel(manyLines(), {0, 0});
  operator_::Yank(*m, operator_::Target::DoubledAt(m->GetCursorPosition(), kLines));
  expectAllSaved(*m);
  // The yank leaves the buffer whole, so the change still has kLines lines to take.
  operator_::Change(*m, operator_::Target::DoubledAt(m->GetCursorPosition(), kLines));
  EXPECT_EQ(m->Text().ToVector(), std::vector<std::string>{""});
  expectAllSaved(*m);
}

}  // namespace
}  // namespace vell
