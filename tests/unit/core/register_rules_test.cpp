// The register rules that need no editor: appending, the names a command
// may take, the name a put reads, a register's text as typed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/register.h"

namespace vell::core {
namespace {

// A row holds a register, the type and pieces appended to it, and the register wanted back, type
// included. The other tests check which names are accepted, how a read name is normalised and how
// each register type turns into text. All call free functions on values, so no state passes
// between cases.
struct AppendCase {
  const char* what;
  Register old;
  RegisterType type;
  std::vector<std::string> add;
  Register want;
};

TEST(RegisterRulesTest, Appended) {
  const std::vector<AppendCase> table = {
      {"to an empty register: the text as it is", {CharwiseRegister, {}}, LinewiseRegister, {"x"},
       {LinewiseRegister, {"x"}}},
      {"characters to characters join", {CharwiseRegister, {"ab"}}, CharwiseRegister, {"cd"},
       {CharwiseRegister, {"abcd"}}},
      {"characters over lines continue the last line", {CharwiseRegister, {"a", "b"}},
       CharwiseRegister, {"c", "d"}, {CharwiseRegister, {"a", "bc", "d"}}},
      {"lines to characters make it linewise", {CharwiseRegister, {"ab"}}, LinewiseRegister,
       {"l1", "l2"}, {LinewiseRegister, {"ab", "l1", "l2"}}},
      {"characters to lines stay lines", {LinewiseRegister, {"l"}}, CharwiseRegister, {"c"},
       {LinewiseRegister, {"l", "c"}}},
      {"a block takes more pieces", {BlockwiseRegister, {"a", "b"}}, CharwiseRegister, {"c"},
       {BlockwiseRegister, {"a", "b", "c"}}},
      {"nothing appended to characters", {CharwiseRegister, {"ab"}}, CharwiseRegister, {},
       {CharwiseRegister, {"ab"}}},
  };
  // Only characters added to characters merge lines: {a, b} with {c, d} joins b and c into bc,
  // then d follows. Otherwise pieces are added whole, and the result is linewise if either side
  // is, while an empty register takes the added type.
  for (const auto& c : table) EXPECT_EQ(Appended(c.old, c.type, c.add), c.want) << c.what;
}

TEST(RegisterRulesTest, NamesACommandTakesAndReads) {
  for (char32_t c : {U'a', U'z', U'A', U'Z', U'0', U'9', U'"', U'_', U'+', U'*'})
    EXPECT_TRUE(IsNameable(c)) << NameText(c);
  for (char32_t c : {U'.', U':', U'%', U'#', U'-', U'\0', U'{', U'\u00e9'})
    EXPECT_FALSE(IsNameable(c)) << NameText(c);
  // Zero reads as the unnamed register, and a capital folds to its small letter, so Q and q read
  // the same text.
  EXPECT_EQ(ReadName(0), U'"');
  EXPECT_EQ(ReadName(U'Q'), U'q');
  EXPECT_EQ(ReadName(U'q'), U'q');
  EXPECT_EQ(ReadName(U'+'), U'+');
  EXPECT_EQ(DefaultRegisters().count(U'+'), 1u);
}

TEST(RegisterRulesTest, TextAsTyped) {
  EXPECT_EQ(RegisterText({CharwiseRegister, {"a", "b"}}), "a\nb");
  // Linewise text ends in a break after its last line; the other types have breaks only between
  // pieces.
  EXPECT_EQ(RegisterText({LinewiseRegister, {"a", "b"}}), "a\nb\n");
  EXPECT_EQ(RegisterText({BlockwiseRegister, {"a", "b"}}), "a\nb");
  // With no lines there is no closing break either.
  EXPECT_EQ(RegisterText({LinewiseRegister, {}}), "");
}

}  // namespace
}  // namespace vell::core
