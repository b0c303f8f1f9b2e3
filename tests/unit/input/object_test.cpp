// Every text object key after an operator and in the visual modes: the
// text left, and what the unnamed register took.
#include "unit/input/everyday_drive.h"

namespace vell::everyday {
namespace {

struct ObjectCase {
  const char* Name;
  // The bar marks the cursor and is not part of the text, here and in Want.
  const char* Start;
  const char* Keys;
  const char* Want;      // text and cursor after
  const char* Register;  // the unnamed register after
};

void PrintTo(const ObjectCase& c, std::ostream* os) { *os << c.Name; }

class Object : public testing::TestWithParam<ObjectCase> {};

TEST_P(Object, TakesItsText) {
  const ObjectCase& c = GetParam();
  // Each case gets a model of its own, so no register text is left from another case.
  auto m = Start(c.Start);
  Type(*m, c.Keys);
  // One string holds both text and cursor, so a yank that leaves the text alone is still checked
  // for where it puts the cursor.
  EXPECT_EQ(Shown(*m), c.Want) << c.Keys;
  EXPECT_EQ(Unnamed(*m), c.Register) << c.Keys;
}

// On "ab cd ef", yiw takes "cd" and yaw adds the space after it. y2i( inside "((a))" goes out one
// pair and takes "(a)". yap takes the empty line too, so its text ends in a line break where yip's
// does not. The angle bracket is typed as <lt>, because a bare one opens a key name in the
// notation.
const ObjectCase kObjects[] = {
    {"yiw", "ab c|d ef", "yiw", "ab |cd ef", "cd"},
    {"yaw", "ab c|d ef", "yaw", "ab |cd ef", "cd "},
    {"y2aw", "a|b cd ef", "y2aw", "|ab cd ef", "ab cd "},
    {"yiW", "a a.|b c", "yiW", "a |a.b c", "a.b"},
    {"yaW", "a a.|b c", "yaW", "a |a.b c", "a.b "},
    {"yip", "x\n\n|a\nb\n\ny", "yip", "x\n\n|a\nb\n\ny", "a\nb"},
    {"yap", "x\n\n|a\nb\n\ny", "yap", "x\n\n|a\nb\n\ny", "a\nb\n"},
    {"yi_paren", "f(a|b)", "yi(", "f(|ab)", "ab"},
    {"ya_paren", "f(a|b)", "ya(", "f|(ab)", "(ab)"},
    {"yi_close_paren", "f(a|b)", "yi)", "f(|ab)", "ab"},
    {"yib", "f(a|b)", "yib", "f(|ab)", "ab"},
    {"yab", "f(a|b)", "yab", "f|(ab)", "(ab)"},
    {"y2i_paren", "((a|))", "y2i(", "(|(a))", "(a)"},
    {"yi_bracket", "x[a|b]", "yi[", "x[|ab]", "ab"},
    {"ya_close_bracket", "x[a|b]", "ya]", "x|[ab]", "[ab]"},
    {"yi_brace", "{a|b}", "yi{", "{|ab}", "ab"},
    {"yiB", "{a|b}", "yiB", "{|ab}", "ab"},
    {"yaB", "{a|b}", "yaB", "|{ab}", "{ab}"},
    {"ya_close_brace", "{a|b}", "ya}", "|{ab}", "{ab}"},
    {"yi_angle", "<a|b>", "yi<lt>", "<|ab>", "ab"},
    {"ya_angle", "<a|b>", "ya>", "|<ab>", "<ab>"},
    {"yi_double_quote", "x \"a|b\" y", "yi\"", "x \"|ab\" y", "ab"},
    {"ya_double_quote", "x \"a|b\" y", "ya\"", "x |\"ab\" y", "\"ab\" "},
    {"yi_single_quote", "'a|b'", "yi'", "'|ab'", "ab"},
    {"yi_backtick", "`a|b`", "yi`", "`|ab`", "ab"},
    {"ya_backtick", "`a|b`", "ya`", "|`ab`", "`ab`"},
    {"di_paren_across_lines", "f(\n  a|b\n)", "di(", "f(\n)|", "  ab"},
    {"ci_paren", "f(a|b)", "ci(x<esc>", "f(|x)", "ab"},
    {"no_object_nothing", "a|b", "di(", "a|b", ""},
    {"d2aw", "a b|b c d", "d2aw", "a |d", ""},
    {"gUiw", "ab c|d", "gUiw", "ab |CD", ""},
    {"shift_ip", "|a\nb\n\nc", ">ip", "        |a\n        b\n\nc", ""},
    // The visual modes grow the selection to the object.
    {"viw", "ab c|d ef", "viwd", "ab | ef", ""},
    {"vi_paren", "f(a|b)", "vi(y", "f(|ab)", "ab"},
    {"va_bracket", "x[a|b]y", "va[d", "x|y", ""},
    {"vip_goes_linewise", "|a\nb\n\nc", "vipy", "|a\nb\n\nc", "a\nb"},
    {"v2i_paren", "((a|))", "v2i(y", "(|(a))", "(a)"},
    {"vi_quote_then_U", "'a|b'", "vi'U", "'|AB'", ""},
};

// Test names allow only letters, digits and underscores, so cases are called yi_paren and the
// like, not by their keys. Each name must be unique within the table.
INSTANTIATE_TEST_SUITE_P(Everyday, Object, testing::ValuesIn(kObjects),
                         [](const testing::TestParamInfo<ObjectCase>& info) { return info.param.Name; });

}  // namespace
}  // namespace vell::everyday
