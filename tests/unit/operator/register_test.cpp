// The register store: the 44 names, the single rotation of 0 to 9 on every
// recorded text, writes by name, and registers owning their copies.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "operator/delete.h"
#include "operator/yank.h"
#include "unit/operator/support.h"

namespace vell {
namespace {

using core::Position;
using core::Register;
using testsupport::CharReg;
using testsupport::LineReg;
using testsupport::Reg;

TEST(RegisterStore, NewModelHasTheFortyFourEmptyRegisters) {
  auto m = editor::NewModel({""}, {0, 0});
  // Eight special names, then 26 letters and 10 digits: 8 + 26 + 10 = 44. The list's own length is
  // asserted before the store's size is held against the same number.
  std::u32string names = U"\"_*+.%:#";
  for (char32_t c = U'a'; c <= U'z'; ++c) names += c;
  for (char32_t c = U'0'; c <= U'9'; ++c) names += c;
  ASSERT_EQ(names.size(), 44u);
  for (char32_t c : names) {
    auto [reg, found] = m->GetRegister(c);
    EXPECT_TRUE(found) << static_cast<int>(c);
    EXPECT_EQ(reg, Register{}) << static_cast<int>(c);
  }
  EXPECT_EQ(m->Registers().size(), 44u);
  // Upper case is not folded to lower case. An unknown name, the zero character included, gives
  // found == false together with an empty register.
  for (char32_t c : {U'A', U'~', U'-', U'Z', char32_t{0}}) {
    auto [reg, found] = m->GetRegister(c);
    EXPECT_FALSE(found) << static_cast<int>(c);
    EXPECT_EQ(reg, Register{});
  }
}

// Yanks go through the same rotation as deletes: no separate yank register.
TEST(RegisterStore, TwoYanksRotateOnce) {
  auto m = editor::NewModel({"one two"}, {0, 0});
  // The exclusive end {0, 3} leaves out the space, giving "one"; the next yank's inclusive end {0,
  // 6} takes in the last letter, giving "two".
  operator_::Yank(*m, operator_::Target::FromMotion(m->Mode(), {0, 0}, {0, 3}, core::CharwiseExclusive));
  operator_::Yank(*m, operator_::Target::FromMotion(m->Mode(), {0, 4}, {0, 6}, core::CharwiseInclusive));
  EXPECT_EQ(Reg(*m, U'"'), CharReg({"two"}));
  EXPECT_EQ(Reg(*m, U'0'), CharReg({"two"}));
  EXPECT_EQ(Reg(*m, U'1'), CharReg({"one"}));
  for (char32_t c = U'2'; c <= U'9'; ++c) EXPECT_EQ(Reg(*m, c), Register{});
}

TEST(RegisterStore, ElevenTextsDropTheFirst) {
  auto m = editor::NewModel({""}, {0, 0});
  for (int i = 1; i <= 11; ++i) {
    // Alternate the types: the rotation carries the type with the text.
    m->UpdateDefaultRegister(i % 2 ? core::LinewiseRegister : core::CharwiseRegister,
                             {"t" + std::to_string(i)});
  }
  EXPECT_EQ(Reg(*m, U'"'), LineReg({"t11"}));
  for (int n = 0; n <= 9; ++n) {
    // Register n holds the text written n steps before the last: n = 0 gives t11, linewise as 11
    // is odd, and n = 9 gives t2, charwise. No slot is left for t1.
    const int i = 11 - n;
    Register want{i % 2 ? core::LinewiseRegister : core::CharwiseRegister,
                  {"t" + std::to_string(i)}};
    EXPECT_EQ(Reg(*m, static_cast<char32_t>(U'0' + n)), want) << "register " << n;
  }
}

TEST(RegisterStore, EmptyWriteStillRotates) {
  auto m = editor::NewModel({""}, {0, 0});
  m->UpdateDefaultRegister(core::LinewiseRegister, std::vector<std::string>{"a", "b"});
  m->UpdateDefaultRegister(core::CharwiseRegister, std::vector<std::string>{});
  EXPECT_EQ(Reg(*m, U'"'), Register{});
  EXPECT_EQ(Reg(*m, U'0'), Register{});
  // Had the empty write been skipped, "a" and "b" would still be in 0, and 1 would be empty.
  EXPECT_EQ(Reg(*m, U'1'), LineReg({"a", "b"}));
}

TEST(RegisterStore, SetRegisterByName) {
  auto m = editor::NewModel({""}, {0, 0});
  // A copy to compare with later: a refused write must leave the whole store as it was, besides
  // returning an error.
  const auto before = m->Registers();

  struct Missing {
    char32_t name;
    std::string message;
  };
  for (const auto& c : {Missing{U'A', "Register 'A' does not exist."},
                        Missing{U'~', "Register '~' does not exist."},
                        Missing{U'\u00e9', "Register '\u00e9' does not exist."}}) {
    auto err = m->SetRegister(c.name, core::LinewiseRegister, {"x"});
    ASSERT_TRUE(err.has_value());
    EXPECT_EQ(err->message, c.message);
  }
  EXPECT_EQ(m->Registers(), before);

  // Every existing register takes writes, the special ones too; no rotation.
  EXPECT_FALSE(m->SetRegister(U'_', core::BlockwiseRegister, {"p", "q"}).has_value());
  // The extra parentheses keep the commas inside the braces from splitting the macro's arguments.
  EXPECT_EQ(Reg(*m, U'_'), (Register{core::BlockwiseRegister, {"p", "q"}}));
  EXPECT_FALSE(m->SetRegister(U'a', core::CharwiseRegister, {"z"}).has_value());
  EXPECT_EQ(Reg(*m, U'a'), CharReg({"z"}));
  // Had the two writes above gone through the rotation, the unnamed register would hold "z" and
  // register 1 would hold "p" and "q".
  EXPECT_EQ(Reg(*m, U'1'), Register{});
  EXPECT_EQ(Reg(*m, U'"'), Register{});
}

TEST(RegisterStore, RegisterKeepsItsCopyWhenTheBufferChanges) {
  auto m = editor::NewModel({"keep me", "other"}, {0, 0});
  operator_::Yank(*m, operator_::Target::DoubledAt(m->GetCursorPosition(), 1));
  m->SetLine(0, "changed");
  operator_::Delete(*m, operator_::Target::FromMotion(m->Mode(), {1, 0}, {1, 2}, core::CharwiseExclusive));
  // This also pins that the charwise delete of "ot" saves nothing: had it rotated, "ot" would be
  // here, and the write below would push "keep me" on to register 2 instead of 1.
  EXPECT_EQ(Reg(*m, U'"'), LineReg({"keep me"}));

  // And the other way: the buffer does not change with the register.
  m->UpdateDefaultRegister(core::LinewiseRegister, std::vector<std::string>{"new"});
  EXPECT_EQ(m->Line(0), "changed");
  EXPECT_EQ(Reg(*m, U'1'), LineReg({"keep me"}));
}

}  // namespace
}  // namespace vell
