// Undo and redo of changes of many lines: the lines a delete removed come
// back as the very strings the step and the register hold, not copies of
// them, and go again whole; edits over and around lines shown that way,
// mixed with every kind of move, leave each state its own text.
#include <gtest/gtest.h>

#include <map>
#include <random>
#include <string>
#include <vector>

#include "editor_session.h"
#include "history/tree.h"

namespace undo_test {
namespace {

std::string longLines(int n) {
  std::string text;
  for (int i = 0; i < n; ++i) text += "line " + std::to_string(i) + " of the text, long enough to live on the heap\n";
  text.pop_back();
  return text;
}

TEST(LargeChange, UndoOfADeleteShowsTheRemovedLinesThemselves) {
  constexpr int kLines = 1000;
  Session s(longLines(kLines));
  std::vector<const char*> bytes;
  for (int i = 0; i < kLines; ++i) bytes.push_back(s.Model().Line(i).data());
  const std::string start = s.Text();

  s.Type("1000dd");
  ASSERT_EQ(s.Model().LineCount(), 1);
  for (const char* keys : {"u", "<ctrl+r>u", "g-g+g-", ":undo 1<enter>:undo 0<enter>"}) {
    SCOPED_TRACE(keys);
    s.Type(keys);
    ASSERT_EQ(s.Text(), start);
    for (int i = 0; i < kLines; ++i) ASSERT_EQ(s.Model().Line(i).data(), bytes[static_cast<std::size_t>(i)]) << "line " << i << " was copied";
  }
  EXPECT_EQ(s.Bar(), "999 more lines; before #1");
  // The register holds the same lines: a put of it is the text again.
  s.Type("Gp");
  EXPECT_EQ(s.Model().LineCount(), 2 * kLines);
  s.Type("u");
  EXPECT_EQ(s.Text(), start);
}

// Random commands over a text of a few hundred lines, deletes of many
// lines among them so that undo shows shared lines, edits landing inside
// and next to those, and moves of every kind: after each command the text
// is the one its state had when it was first reached.
TEST(LargeChange, RandomEditsAndMovesOverSharedLinesKeepEachStatesText) {
  const std::vector<std::string> edits = {"dd", "x", "J", "ohi<esc>", "Oab<esc>", "yyp", "p", "P", "ccnew<esc>", "dG",
                                          "dgg", "Vjjd", ":s/line/LINE/<enter>", ":%s/t/T/g<enter>", "3yy"};
  const std::vector<std::string> moves = {"u", "<ctrl+r>", "g-", "g+", "2u", "3<ctrl+r>", ":earlier 2<enter>",
                                          ":later 3<enter>"};
  for (std::uint32_t seed = 1; seed <= 20; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 rng(seed);
    auto pick = [&](std::size_t n) { return static_cast<std::size_t>(rng() % n); };
    Session s(longLines(300));
    const auto& tree = s.Model().History().States();
    std::map<std::int64_t, std::string> textOf{{tree.Current(), s.Text()}};
    for (int op = 0; op < 300; ++op) {
      std::string keys = std::to_string(1 + pick(static_cast<std::size_t>(s.Model().LineCount()))) + "G";
      const std::size_t kind = pick(10);
      if (kind < 3) {
        keys += std::to_string(64 + pick(200)) + "dd";  // many lines: shared when put back
      } else if (kind < 6) {
        keys += edits[pick(edits.size())];
      } else {
        keys += moves[pick(moves.size())];
      }
      s.Type(keys);
      const auto [it, made] = textOf.try_emplace(tree.Current(), s.Text());
      if (!made) {
        ASSERT_EQ(s.Text(), it->second) << "op " << op << ": " << keys;
      }
    }
    // Every state reached again, by number.
    for (const auto& [seq, text] : textOf) {
      s.Type(":undo " + std::to_string(seq) + "<enter>");
      ASSERT_EQ(s.Text(), text) << "state " << seq;
    }
  }
}

}  // namespace
}  // namespace undo_test
