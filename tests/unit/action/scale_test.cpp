// Put at scale: a counted linewise put of a million lines, and a visual
// line put over a million lines, must stay linear.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "action/put.h"
#include "operator/yank.h"
#include "unit/operator/support.h"
#include "unit/step.h"

namespace vell {
namespace {

constexpr std::int64_t kLines = 1000000;

std::vector<std::string> manyLines() { return testsupport::ManyLines(kLines); }

TEST(PutScale, YyThenAMillionP) {
  auto m = editor::NewModel(manyLines(), {0, 0});
  ASSERT_EQ(operator_::Yank(*m, operator_::Target::DoubledAt(m->GetCursorPosition(), 1)), std::nullopt);
  ASSERT_EQ(action::Put(*m, testsupport::CountParams(kLines)), std::nullopt);
  ASSERT_EQ(m->LineCount(), 2 * kLines);
  EXPECT_EQ(m->Line(0), "line 0");
  EXPECT_EQ(m->Line(1), "line 0");
  EXPECT_EQ(m->Line(kLines), "line 0");
  EXPECT_EQ(m->Line(kLines + 1), "line 1");
  EXPECT_EQ(m->CursorY(), 1);
}

TEST(PutScale, VisualLinePutOverEverything) {
  auto m = editor::NewModel(manyLines(), {kLines - 1, 0});
  // A register as long as the buffer: every line is replaced.
  std::vector<std::string> reg(kLines, "new");
  m->UpdateDefaultRegister(core::LinewiseRegister, reg);
  m->SetMode(core::VisualLineMode);
  ASSERT_EQ(action::PutOverSelection(*m, testsupport::CountParams(1)), std::nullopt);
  ASSERT_EQ(m->LineCount(), kLines);
  EXPECT_EQ(m->Line(0), "new");
  EXPECT_EQ(m->Line(kLines - 1), "new");
  auto replaced = testsupport::Reg(*m, U'"');
  ASSERT_EQ(static_cast<std::int64_t>(replaced.Content.size()), kLines);
  EXPECT_EQ(replaced.Content.back(), "line 999999");
}

}  // namespace
}  // namespace vell
