// Edits kept end to end in one block: exchanging their texts with a
// text's lines gives each line its edit's text and each edit its line's,
// whether the old texts fit over the new ones or need a block of their
// own; dropping edits keeps the rest whole.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/line_edits.h"

namespace vell {
namespace {

using Lines = std::vector<std::string>;

std::vector<std::string> texts(const core::LineEdits& e) {
  std::vector<std::string> out;
  for (std::size_t k = 0; k < e.size(); ++k) out.emplace_back(e[k].Text);
  return out;
}

TEST(LineEdits, ExchangeGivesEachSideTheOthersText) {
  struct Case {
    const char* name;
    Lines start;  // the text the edits apply to; edits on lines 0, 2, 4
    Lines edits;
  };
  const Case cases[] = {
      {"as long", {"aa", "x", "bb", "y", "cc"}, {"AA", "BB", "CC"}},
      {"longer", {"a", "x", "b", "y", "c"}, {"AAAA", "BBBB", "CCCC"}},
      {"shorter", {"aaaa", "x", "bbbb", "y", "cccc"}, {"A", "B", "C"}},
      {"longer, then much shorter", {"a", "x", "b", "y", "cccccccccc"}, {"AAA", "BBB", "C"}},
      {"empty texts on either side", {"", "x", "bb", "y", ""}, {"A", "", ""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Lines text = c.start;
    core::LineEdits edits{{0, c.edits[0]}, {2, c.edits[1]}, {4, c.edits[2]}};
    edits.ExchangeTexts([&](std::int64_t line, std::string_view with, std::string& old) {
      EXPECT_TRUE(old.empty());
      old = text[static_cast<std::size_t>(line)];
      text[static_cast<std::size_t>(line)] = std::string(with);
    });
    EXPECT_EQ(text, (Lines{c.edits[0], "x", c.edits[1], "y", c.edits[2]}));
    EXPECT_EQ(texts(edits), (Lines{c.start[0], c.start[2], c.start[4]}));
    EXPECT_EQ(edits.Bytes(), c.start[0].size() + c.start[2].size() + c.start[4].size());
    EXPECT_EQ(edits[1].Line, 2);
  }
}

TEST(LineEdits, KeepIfDropsEditsAndTheirTextsOnly) {
  core::LineEdits edits{{1, "one"}, {2, ""}, {3, "three"}, {5, "five"}, {8, "eight"}};
  edits.KeepIf([](std::int64_t line) { return line % 2 == 1; });
  ASSERT_EQ(edits.size(), 3u);
  EXPECT_EQ(texts(edits), (Lines{"one", "three", "five"}));
  EXPECT_EQ(edits.back().Line, 5);
  EXPECT_EQ(edits.Bytes(), 12u);
  edits.KeepIf([](std::int64_t) { return false; });
  EXPECT_TRUE(edits.empty());
  EXPECT_EQ(edits.Bytes(), 0u);
}

}  // namespace
}  // namespace vell
