// Stepping by characters over valid and invalid UTF-8.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/utf8_step.h"

namespace vell::core {
namespace {

struct LengthCase {
  std::string bytes;
  std::int64_t want;  // CharLength at 0
};

TEST(CharLengthTest, ValidSequencesWholeAndAnythingElseOneByte) {
  const std::vector<LengthCase> table = {
      {"a", 1},
      {std::string(1, '\0'), 1},
      {"\xC3\xA9", 2},
      {"\xE2\x82\xAC", 3},
      {"\xF0\x9F\x98\x80", 4},
      {"\xF4\x8F\xBF\xBF", 4},  // U+10FFFF
      {"\xF4\x90\x80\x80", 1},  // past U+10FFFF
      {"\xC0\xAF", 1},          // overlong
      {"\xE0\x80\xAF", 1},      // overlong
      {"\xF0\x80\x80\xAF", 1},  // overlong
      {"\xED\xA0\x80", 1},      // surrogate
      {"\xC3", 1},              // cut short
      {"\xE2\x82", 1},          // cut short
      {"\xE2\x82z", 1},
      {"\x80", 1},
      {"\xFF", 1},
      {"", 0},
  };
  for (const LengthCase& c : table) EXPECT_EQ(CharLength(c.bytes, 0), c.want) << testing::PrintToString(c.bytes);
}

TEST(CharStepTest, NextPrevAndStartAgree) {
  // a, é, an invalid byte, €, a cut-short sequence, z
  const std::string line = "a\xC3\xA9\xFF\xE2\x82\xAC\xE2\x82z";
  const std::vector<std::int64_t> starts = {0, 1, 3, 4, 7, 8, 9};
  const auto len = static_cast<std::int64_t>(line.size());
  std::vector<std::int64_t> forward;
  for (std::int64_t i = 0; i < len; i = NextCharStart(line, i)) forward.push_back(i);
  EXPECT_EQ(forward, starts);
  std::vector<std::int64_t> backward;
  for (std::int64_t i = len; i > 0;) {
    i = PrevCharStart(line, i);
    backward.insert(backward.begin(), i);
  }
  EXPECT_EQ(backward, starts);
  EXPECT_EQ(CharStartAt(line, 2), 1);
  EXPECT_EQ(CharStartAt(line, 6), 4);
  EXPECT_EQ(CharStartAt(line, 8), 8);  // the cut-short bytes stand alone
  EXPECT_EQ(CharStartAt(line, 99), len);
  EXPECT_EQ(CharStartAt(line, -3), 0);
  EXPECT_EQ(NextCharStart(line, -3), 0);
  EXPECT_EQ(NextCharStart(line, 99), len);
  EXPECT_EQ(PrevCharStart(line, 99), 9);
  EXPECT_EQ(PrevCharStart(line, -3), 0);
}

}  // namespace
}  // namespace vell::core
