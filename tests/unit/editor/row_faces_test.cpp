// The providers' runs laid over each other, and the row the drawer makes
// of them: the later provider wins, the face beneath is kept for the cells
// of a tab a point face does not take, and search matches show beside a
// selection.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/row_faces.h"
#include "screen.h"

namespace vell::viewtest {
namespace {

using editor::Face;
using editor::FaceRun;
using editor::MergedRun;

struct MergeCase {
  const char* name;
  std::vector<std::vector<FaceRun>> layers;
  std::vector<MergedRun> want;
};

TEST(MergeRuns, LaterProvidersWin) {
  const Face M = Face::SearchMatch, S = Face::Selection, C = Face::Cursor, T = Face::Text,
             K = Face::SyntaxKeyword;
  const std::vector<MergeCase> cases = {
      {"nothing", {{}, {}}, {}},
      {"one run", {{{2, 5, M}}}, {{2, 5, M, T, 0}}},
      {"empty and reversed runs are dropped", {{{3, 3, M}, {6, 4, M}}}, {}},
      {"a cursor inside a match splits it",
       {{{0, 6, M}}, {{2, 3, C}}},
       {{0, 2, M, T, 0}, {2, 3, C, M, 1}, {3, 6, M, T, 0}}},
      {"a selection over part of a match",
       {{{0, 4, M}}, {{2, 8, S}}},
       {{0, 2, M, T, 0}, {2, 4, S, M, 1}, {4, 8, S, T, 1}}},
      {"a lower layer shows where the upper leaves a gap",
       {{{0, 10, K}}, {{2, 4, M}, {6, 8, M}}},
       {{0, 2, K, T, 0}, {2, 4, M, K, 1}, {4, 6, K, T, 0}, {6, 8, M, K, 1}, {8, 10, K, T, 0}}},
      {"touching runs of one layer stay apart only where their faces differ",
       {{{0, 2, M}, {2, 4, M}, {4, 6, K}}},
       {{0, 4, M, T, 0}, {4, 6, K, T, 0}}},
      {"three layers: the face beneath is the next one down",
       {{{0, 9, K}}, {{0, 9, M}}, {{4, 5, C}}},
       {{0, 4, M, K, 1}, {4, 5, C, M, 2}, {5, 9, M, K, 1}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto got = editor::MergeRuns(c.layers);
    ASSERT_EQ(got.size(), c.want.size());
    for (std::size_t k = 0; k < got.size(); ++k) {
      SCOPED_TRACE(k);
      EXPECT_EQ(got[k].First, c.want[k].First);
      EXPECT_EQ(got[k].End, c.want[k].End);
      EXPECT_EQ(got[k].Look, c.want[k].Look);
      EXPECT_EQ(got[k].Under, c.want[k].Under);
      EXPECT_EQ(got[k].Rank, c.want[k].Rank);
    }
  }
}

std::string match(std::string_view t) { return fmt::format("{{bg#2a5f8f|{}}}", t); }

// Rows drawn with a search highlighted, in each mode the cursor can be in.
TEST(RowFaces, SearchMatchesShowInEveryMode) {
  struct Case {
    const char* name;
    core::Mode mode;
    core::Position anchor;
    std::string row;  // of "ab foo cd foo", the cursor on column 1
  };
  const std::vector<Case> cases = {
      {"normal", core::NormalMode, {0, 0}, "a" + Cur("b") + " " + match("foo") + " cd " + match("foo")},
      // The selection covers the first match; the second keeps its colour.
      {"visual", core::VisualMode, {0, 5}, "a" + Cur("b") + Hi(" fo") + Anc("o") + " cd " + match("foo")},
      {"visual line", core::VisualLineMode, {0, 0},
       Anc("a") + Cur("b") + Hi(" foo cd foo ")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto m = Sized({"ab foo cd foo"}, {0, 1}, 40, 4);
    SetGutter(*m, false, false);
    m->Search().LastPattern = "foo";
    m->SetAnchorY(c.anchor.Line);
    m->SetAnchorX(c.anchor.Col);
    m->SetMode(c.mode);
    EXPECT_EQ(Rows(*m)[0], c.row);
  }
}

// A point face on a tab takes one cell; the others keep what lies under it
// (a match, the selection), not plain text.
TEST(RowFaces, ACursorOnATabKeepsTheFaceBeneathOnItsOtherCells) {
  auto m = Sized({"x\ty"}, {0, 1}, 40, 4);
  SetGutter(*m, false, false);
  auto s = m->Settings();
  s.TabSize = 4;
  m->SetSettings(s);
  m->Search().LastPattern = "x\ty";
  EXPECT_EQ(Rows(*m)[0], match("x  ") + Cur(" ") + match("y"));
  m->SetMode(core::InsertMode);
  EXPECT_EQ(Rows(*m)[0], match("x") + Under(" ") + match("  y"));
}

}  // namespace
}  // namespace vell::viewtest
