// :retab's line transform: runs of blanks written again so the text stays
// in the same screen columns under another tab stop.
#include <gtest/gtest.h>

#include <string>

#include "transform/retab.h"

namespace vell::transform {
namespace {

TEST(RetabLine, Table) {
  const struct {
    const char* Name;
    std::string Line;
    RetabOptions Options;
    std::string Want;
  } cases[] = {
      {"a tab for a smaller stop", "\tx", {8, 4, false, false}, "\t\tx"},
      {"tabs for a larger stop", "\t\tx", {4, 8, false, false}, "\tx"},
      {"a tab that ends off the new grid", "\tx", {4, 8, false, false}, "    x"},
      {"tabs between words", "ab\tc", {4, 2, false, false}, "ab\tc"},
      {"a run of tabs and spaces", "a \t b", {8, 4, false, false}, "a\t\t b"},
      {"expandtab: spaces only", "\ta\tb", {4, 4, true, false}, "    a   b"},
      {"spaces alone are kept without !", "    x  y", {8, 4, false, false}, "    x  y"},
      {"spaces alone with !", "    x  y", {8, 4, false, true}, "\tx  y"},
      {"one space is never a tab", "abc d", {4, 4, false, true}, "abc d"},
      {"two spaces to a stop with !", "ab  c", {4, 4, false, true}, "ab\tc"},
      {"a wide character counts two cells", "\xe6\x97\xa5\t|", {4, 2, false, false}, "\xe6\x97\xa5\t|"},
      {"a wide character before a tab", "\xe6\x97\xa5\t|", {8, 4, false, false}, "\xe6\x97\xa5\t\t|"},
      {"trailing blanks", "x\t", {8, 4, false, false}, "x\t\t"},
      {"no blanks", "abc", {8, 2, false, true}, "abc"},
      {"an empty line", "", {8, 2, false, true}, ""},
      {"invalid UTF-8 kept", "\xff\t\xfe", {8, 4, false, false}, "\xff\t\t\xfe"},
      {"stops below 1 count as 1", "\tx", {0, 0, false, false}, "\tx"},
  };
  for (const auto& c : cases) {
    const auto out = RetabLine(c.Line, c.Options);
    ASSERT_TRUE(out) << c.Name << ": " << out.Error;
    EXPECT_EQ(*out.Value, c.Want) << c.Name;
  }
}

// A huge tab stop would make a line of that many spaces: refused before
// anything that size is built, at the limit given.
TEST(RetabLine, GrowthPastTheLimitIsRefused) {
  const RetabOptions huge{std::int64_t{1} << 40, 8, true, false};
  const auto out = RetabLine("\tx", huge);
  EXPECT_FALSE(out);
  EXPECT_EQ(out.Error, kTooLongMessage);
  RetabOptions small{100, 8, true, false};
  small.MaxBytes = 50;
  const auto refused = RetabLine("\tx", small);
  EXPECT_FALSE(refused);
  small.MaxBytes = 101;
  EXPECT_TRUE(RetabLine("\tx", small));
}

}  // namespace
}  // namespace vell::transform
