// The line index is built from the parts of a file as they are read, so
// it must find the same line ends however the text is cut into parts:
// a "\r\n" split between two parts, a step of 64 bytes full of breaks, an
// index segment filling in the middle of a step.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "file/line_index.h"

namespace vell::file {
namespace {

struct Found {
  std::vector<std::uint64_t> Ends;
  bool AllCrLf = true;
};

// What the index should find, a byte at a time.
Found expected(const std::string& text) {
  Found f;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\n') continue;
    f.Ends.push_back(i);
    f.AllCrLf = f.AllCrLf && i > 0 && text[i - 1] == '\r';
  }
  return f;
}

// The index built from text handed over in parts of the given sizes
// (the last size repeated), each part appended to what came before.
Found scanned(const std::string& text, const std::vector<std::size_t>& parts) {
  LineIndex index;
  std::size_t have = 0;
  for (std::size_t k = 0; have < text.size(); ++k) {
    const std::size_t part = parts[std::min(k, parts.size() - 1)];
    have = std::min(text.size(), have + part);
    EXPECT_TRUE(index.Scan(text.data(), have));
    EXPECT_LE(index.Scanned(), have);
    EXPECT_LT(have - index.Scanned(), 64u) << "a whole step was left for later";
  }
  EXPECT_TRUE(index.Finish(text.data(), text.size()));
  EXPECT_EQ(index.Scanned(), text.size());
  Found f;
  for (std::int64_t i = 0; i < index.Count(); ++i) f.Ends.push_back(index.End(i));
  f.AllCrLf = index.AllCrLf();
  return f;
}

std::string repeat(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

TEST(LineIndex, FindsEveryLineEndHoweverTheTextArrives) {
  std::mt19937 random(12345);
  std::string noise(20000, ' ');
  for (char& c : noise) {
    const int r = static_cast<int>(random() % 8);
    c = r == 0 ? '\n' : r == 1 ? '\r' : static_cast<char>('a' + r);
  }
  const struct {
    const char* Name;
    std::string Text;
  } texts[] = {
      {"empty", ""},
      {"one break", "\n"},
      {"no break at all", repeat("abc", 50)},
      {"short unix lines", repeat("line\n", 300)},
      {"dos lines", repeat("a dos line\r\n", 300)},
      {"\\r\\n split across a step", std::string(63, 'x') + "\r\n" + std::string(70, 'y') + "\r\n"},
      {"a lone \\n right after a step of \\r\\n", repeat("\r\n", 32) + "\nrest"},
      {"a lone \\n late in a dos text", repeat("ok\r\n", 1000) + "lone\n" + repeat("ok\r\n", 10)},
      {"a \\r at a step's end, the \\n at the next's start", std::string(63, 'x') + "\r" + "\n" + "z\n"},
      {"a \\r not before a break", std::string(63, 'x') + "\r" + "y\n"},
      {"a step full of breaks", std::string(64 * 5, '\n')},
      // More ends than the first index segments hold (4096, then 8192):
      // segments fill inside steps of dense breaks.
      {"twenty thousand empty lines", std::string(20000, '\n') + "end"},
      {"breaks, returns and letters at random", noise},
  };
  const std::vector<std::vector<std::size_t>> partings = {
      {1u << 20}, {1}, {63}, {64}, {65}, {7, 64, 1, 200, 3}, {4096}};
  for (const auto& t : texts) {
    const Found want = expected(t.Text);
    for (const auto& parts : partings) {
      SCOPED_TRACE(std::string(t.Name) + ", first part " + std::to_string(parts[0]));
      const Found got = scanned(t.Text, parts);
      EXPECT_EQ(got.Ends, want.Ends);
      EXPECT_EQ(got.AllCrLf, want.AllCrLf);
    }
  }
}

// The text may move between parts (a block grown by realloc): the index
// keeps offsets, never pointers.
TEST(LineIndex, TheTextMayMoveBetweenParts) {
  const std::string text = repeat("0123456789\n", 100);
  std::string first = text.substr(0, 500);
  LineIndex index;
  ASSERT_TRUE(index.Scan(first.data(), first.size()));
  first.clear();
  first.shrink_to_fit();
  const std::string moved = text;
  ASSERT_TRUE(index.Finish(moved.data(), moved.size()));
  ASSERT_EQ(index.Count(), 100);
  for (std::int64_t i = 0; i < 100; ++i) EXPECT_EQ(index.End(i), static_cast<std::uint64_t>(11 * i + 10));
}

// A last line without a break ends where the text does, added by hand.
TEST(LineIndex, AnEndAddedByHandFollowsThoseFound) {
  const std::string text = "a\nbc";
  LineIndex index;
  ASSERT_TRUE(index.Finish(text.data(), text.size()));
  ASSERT_TRUE(index.Add(text.size()));
  ASSERT_EQ(index.Count(), 2);
  EXPECT_EQ(index.End(0), 1u);
  EXPECT_EQ(index.End(1), 4u);
  EXPECT_EQ(index.MemoryBytes(), 8);
}

}  // namespace
}  // namespace vell::file
