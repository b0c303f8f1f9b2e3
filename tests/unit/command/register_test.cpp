// The register command: one register's type and content, or why not.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "command/handlers.h"
#include "editor/model.h"

namespace vell {
namespace {

// One row of the table. setup prepares a model whose text is "abc", then args go straight to the
// handler. An empty wantError means the command must succeed; the rows that expect an error also
// expect no output.
struct RegisterCase {
  std::string name;
  std::function<void(core::Model&)> setup;
  command::Args args;
  std::string wantOutput;
  std::string wantError;
};

// For rows that need the registers as a new model has them. The test calls setup without checking
// it, and an empty std::function would throw there.
void fresh(core::Model&) {}

class RegisterCommandTest : public testing::TestWithParam<RegisterCase> {};

TEST_P(RegisterCommandTest, ShowsOneRegister) {
  const RegisterCase& c = GetParam();
  auto m = editor::NewModel({"abc"}, {0, 0});
  c.setup(*m);
  // Taken after setup, so the comparison at the end sees only what the command itself changed.
  const auto before = m->Registers();
  const core::MaybeError err = command::cmdRegisters(*m, c.args);
  EXPECT_EQ(m->CommandOutput(), c.wantOutput);
  if (c.wantError.empty()) {
    EXPECT_FALSE(err.has_value());
  } else {
    // ASSERT leaves the test here when there is no error, before the next line would read an empty
    // optional.
    ASSERT_TRUE(err.has_value());
    EXPECT_EQ(err->message, c.wantError);
  }
  EXPECT_EQ(m->Registers(), before);
}

// One argument may name several registers, so "ab" lists a and b, and one unknown name fails the
// whole command: "aA" shows nothing for a. The type shown is 0 for charwise, 1 for linewise and 2
// for blockwise text.
INSTANTIATE_TEST_SUITE_P(
    Cases, RegisterCommandTest,
    testing::Values(
        RegisterCase{"no_argument_all_empty", fresh, {}, "Every register is empty.", ""},
        RegisterCase{"no_argument_lists_those_holding_text",
                     [](core::Model& m) {
                       // One update fills both the unnamed register and 0, hence two equal rows in
                       // the listing. The break between lines is shown as a backslash and an n,
                       // which keeps each register on one row.
                       m.UpdateDefaultRegister(core::LinewiseRegister, {"l1", "l2"});
                       ASSERT_FALSE(m.SetRegister(U'c', core::BlockwiseRegister, {"b"}).has_value());
                     },
                     {}, "Reg Type   Content\n\"\"  lines  l1\\nl2\n\"0  lines  l1\\nl2\n\"c  block  b", ""},
        RegisterCase{"empty_register", fresh, {"a"}, "Type: 0 Name: \"a Content: ", ""},
        RegisterCase{"unnamed_after_line_yank",
                     [](core::Model& m) {
                       m.UpdateDefaultRegister(core::LinewiseRegister, {"abc"});
                     },
                     {"\""}, "Type: 1 Name: \"\" Content: abc", ""},
        RegisterCase{"two_lines_joined",
                     [](core::Model& m) {
                       m.UpdateDefaultRegister(core::LinewiseRegister, {"one", "two"});
                     },
                     {"0"}, "Type: 1 Name: \"0 Content: one\\ntwo", ""},
        RegisterCase{"rotated_numbered",
                     [](core::Model& m) {
                       m.UpdateDefaultRegister(core::CharwiseRegister, {"first"});
                       // The second update moves "first" on to register 1, the one this row reads.
                       m.UpdateDefaultRegister(core::CharwiseRegister, {"second"});
                     },
                     {"1"}, "Type: 0 Name: \"1 Content: first", ""},
        RegisterCase{"block",
                     [](core::Model& m) {
                       // The empty middle line must survive, which shows as two separators in a
                       // row.
                       ASSERT_FALSE(m.SetRegister(U'b', core::BlockwiseRegister,
                                                  {"ab", "", "cd"})
                                        .has_value());
                     },
                     {"b"}, "Type: 2 Name: \"b Content: ab\\n\\ncd", ""},
        RegisterCase{"names_over_arguments_in_their_order",
                     [](core::Model& m) {
                       // Only a is filled. Rows follow the arguments, and b is listed although it
                       // is empty, unlike in the listing without arguments.
                       ASSERT_FALSE(m.SetRegister(U'a', core::CharwiseRegister, {"x"})
                                        .has_value());
                     },
                     {"b", "a"}, "Reg Type   Content\n\"b  chars  \n\"a  chars  x", ""},
        RegisterCase{"names_with_one_unknown", fresh, {"aA"}, "", "Could not find register 'A'."},
        RegisterCase{"upper_case", fresh, {"A"}, "", "Could not find register 'A'."},
        RegisterCase{"plus", fresh, {"+"}, "Type: 0 Name: \"+ Content: ", ""},
        RegisterCase{"two_names", fresh, {"ab"}, "Reg Type   Content\n\"a  chars  \n\"b  chars  ", ""},
        RegisterCase{"multibyte_char", fresh, {"\xc3\xa9"}, "",
                     "Could not find register '\xc3\xa9'."},
        // A byte that is no character names U+FFFD.
        RegisterCase{"lone_high_byte", fresh, {"\xe9"}, "",
                     "Could not find register '\xef\xbf\xbd'."}),
    [](const testing::TestParamInfo<RegisterCase>& i) { return i.param.name; });

}  // namespace
}  // namespace vell
