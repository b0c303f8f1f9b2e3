/*
 * Checks which lines FindEnclosingLines reports as opening and closing the blocks around a region
 * of a buffer. A table of small texts covers brackets, shell comments, Python's indentation and a
 * filetype without such structure. A second test builds large and deeply nested texts to check
 * that the search stops at its byte limit and keeps a limited number of lines.
 */
#include "syntax/enclosing_lines.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/buffer.h"

namespace vell::syntax {
namespace {

// Each case: a text, the region's lines, the lines expected to open and
// close what the region lies inside.
TEST(EnclosingLines, OpenersAndClosersOfTheRegion) {
  struct {
    const char* name;
    const char* filetype;
    std::vector<std::string> lines;
    // Lines count from 0 and end is one past the region, so 2, 3 is the third line alone.
    std::int64_t first, end;
    // Both lists run in text order, so openers go from the outermost in and closers from the
    // innermost out: {0, 1} is closed by {6, 7}, where 6 closes 1.
    std::vector<std::int64_t> openers, closers;
  } cases[] = {
      {"a region at the top level", "c", {"int a;", "int b;", "int c;", "int d;"}, 2, 3, {}, {}},
      {"inside a function body",
       "c",
       {"int f(void) {", "  int a = 0;", "  a++;", "  return a;", "}", "int g;"},
       2, 3, {0}, {4}},
      {"inside a table, its items on lines of their own",
       "c",
       {"/* t */", "static int t[] = {", "  1, 2,", "  3, 4,", "  5, 6,", "};", "int main(void) { return 0; }"},
       3, 4, {1}, {5}},
      {"nested blocks, closed blocks between ignored",
       "c",
       {"namespace n {", "void f() {", "  if (x) {", "  }", "  y();", "  z();", "}", "}"},
       5, 6, {0, 1}, {6, 7}},
      {"brackets in strings, character literals and comments do not count",
       "c",
       {"void f() {", "  s = \"{{(\";", "  c = '}';  // }}}", "  /* { */ x();", "  y();", "}"},
       4, 5, {0}, {5}},
      {"a block opened inside the region is closed after it",
       "c",
       {"int a;", "void f() {", "  x();", "}", "int b;"},
       1, 3, {}, {3}},
      {"shell comments start with #",
       "bash",
       {"f() {", "  # }", "  echo a", "}"},
       2, 3, {0}, {3}},
      {"python: the lines of less indentation above",
       "python",
       {"class C:", "    def f(self):", "", "        # note", "        x = 1", "        return x", "y = 2"},
       5, 6, {0, 1}, {}},
      {"markdown has no structure of this kind", "markdown", {"# T", "  text", "  more"}, 2, 3, {}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const core::Buffer b(c.lines);
    const EnclosingLines got = FindEnclosingLines(b, c.first, c.end, c.filetype);
    EXPECT_EQ(got.Openers, c.openers);
    EXPECT_EQ(got.Closers, c.closers);
  }
}

TEST(EnclosingLines, ScanIsBounded) {
  // A region deep in a table longer than the scan finds no opener, and
  // at most the limit of lines either way is kept.
  std::vector<std::string> lines = {"int t[] = {"};
  // An item is 7 characters and a line break, 8 bytes. The region starts at line items - 5, which
  // leaves kEnclosingScanBytes / 8 + 4 items between it and the opener, just more than the scan
  // covers.
  const std::int64_t items = kEnclosingScanBytes / 8 + 10;
  for (std::int64_t i = 0; i < items; ++i) lines.push_back("  1, 2,");
  lines.push_back("};");
  const core::Buffer b(lines);
  const EnclosingLines far = FindEnclosingLines(b, items - 5, items - 4, "c");
  EXPECT_TRUE(far.Openers.empty());
  std::vector<std::string> deep;
  for (int i = 0; i < 40; ++i) deep.push_back("{");
  deep.push_back("x;");
  for (int i = 0; i < 40; ++i) deep.push_back("}");
  const EnclosingLines nested = FindEnclosingLines(core::Buffer(deep), 40, 41, "c");
  EXPECT_EQ(nested.Openers.size(), static_cast<std::size_t>(kMaxEnclosingLines));
  EXPECT_EQ(nested.Closers.size(), static_cast<std::size_t>(kMaxEnclosingLines));
}

}  // namespace
}  // namespace vell::syntax
