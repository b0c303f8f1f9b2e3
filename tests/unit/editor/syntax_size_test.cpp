// The size past which a buffer is not highlighted is an option: lowered
// under a buffer's size it takes the colours away with a message, raised
// again it gives them back; a buffer under it keeps its tree.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "syntax/highlighter.h"
#include "unit/editor/hostile_drive.h"

namespace vell::hostile {
namespace {

TEST(SyntaxSize, TheOptionTurnsColoursOffAndOnBySize) {
  // A little over 1 MB of C.
  std::vector<std::string> lines;
  for (int i = 0; i < 40000; ++i) lines.push_back("int value_" + std::to_string(i) + " = " + std::to_string(i) + ";  // x");
  Driven d(lines);
  d.Keys(":set ft=c<enter>");
  ASSERT_NE(d.M().ActiveHighlighter(), nullptr);
  const syntax::Highlighter* before = d.M().ActiveHighlighter();
  d.Keys(":set syntaxmaxsize=2<enter>");
  EXPECT_EQ(d.M().ActiveHighlighter(), before);  // still under it: the same tree
  d.Keys(":set syntaxmaxsize=1<enter>");
  EXPECT_EQ(d.M().ActiveHighlighter(), nullptr);
  EXPECT_EQ(d.M().CommandOutput(), "Syntax highlighting off for this buffer: it is larger than 1 MB");
  d.Keys(":set smxs&<enter>");
  EXPECT_NE(d.M().ActiveHighlighter(), nullptr);
  d.Keys(":set smxs?<enter>");
  EXPECT_EQ(d.M().CommandOutput(), "syntaxmaxsize=32");
}

}  // namespace
}  // namespace vell::hostile
