// Soft wrap's rows of a line: the rows a walk finds one by one are the
// rows the seeks find (which skip runs of plain ASCII whole rows at a
// time), over lines of every kind and every shape; and the rows cut the
// line's cells into pieces that follow each other, none wider than its
// row, none splitting a wide character.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "editor/line_cells.h"
#include "editor/wrap_rows.h"

namespace vell::editor {
namespace {

std::vector<WrapRow> stepped(std::string_view line, const WrapShape& shape) {
  std::vector<WrapRow> rows;
  WrapWalk walk(line, shape);
  rows.push_back(walk.Row());
  while (walk.Next()) rows.push_back(walk.Row());
  return rows;
}

bool same(const WrapRow& a, const WrapRow& b) {
  return a.Index == b.Index && a.Start.Byte == b.Start.Byte && a.Start.Cell == b.Start.Cell && a.Left == b.Left &&
         a.Cells == b.Cells && a.Lead == b.Lead && a.Last == b.Last;
}

std::string lineOf(std::mt19937& rng, int kind) {
  static const char* const pieces[] = {"a", "bc", " ", "\t", "\xe4\xb8\xad", "\xf0\x9f\x98\x83", "e\xcc\x81", "\x01", "\xff"};
  std::string s;
  const int n = static_cast<int>(rng() % 400);
  if (kind == 0) return std::string(static_cast<std::size_t>(n) * 10, 'x');  // plain ASCII, long
  for (int i = 0; i < n; ++i) {
    // Mostly plain text with the others mixed in, or all of them.
    const std::size_t k = kind == 1 ? (rng() % 10 < 8 ? rng() % 3 : rng() % 9) : rng() % 9;
    s += pieces[k];
    if (kind == 1 && rng() % 7 == 0) s += std::string(rng() % 120, 'y');
  }
  return s;
}

TEST(WrapRows, SeeksFindTheRowsOfTheWalk) {
  std::mt19937 rng(7);
  for (int round = 0; round < 300; ++round) {
    const std::string line = lineOf(rng, round % 3);
    WrapShape shape;
    shape.Width = 1 + static_cast<std::int64_t>(rng() % 30);
    shape.TabStop = 1 + static_cast<std::int64_t>(rng() % 9);
    shape.LineBreak = rng() % 3 == 0;
    shape.BreakIndent = rng() % 2 == 0;
    shape.ShowBreakCells = static_cast<std::int64_t>(rng() % 4);
    shape.EndCell = rng() % 2 == 0;
    SCOPED_TRACE("round " + std::to_string(round) + " width " + std::to_string(shape.Width));
    const std::vector<WrapRow> rows = stepped(line, shape);
    ASSERT_EQ(RowsOfLine(line, shape, INT64_MAX), static_cast<std::int64_t>(rows.size()));
    for (std::size_t k = 0; k < rows.size(); ++k) {
      const WrapRow& r = rows[k];
      const std::int64_t width = k == 0 ? shape.Width : std::max<std::int64_t>(1, shape.Width - r.Lead);
      // The rows follow each other in the line's cells, each within its width.
      if (k > 0) EXPECT_EQ(r.Left, rows[k - 1].Left + rows[k - 1].Cells);
      // (A character wider than the row takes it whole: two cells.)
      EXPECT_LE(r.Cells, std::max<std::int64_t>(width, 2)) << "row " << k;
      EXPECT_GE(r.Cells, 1) << "row " << k;
      EXPECT_EQ(r.Last, k + 1 == rows.size());
      // A character starting in the row, other than a tab, ends in it (or
      // takes the whole row, being wider).
      if (!r.Last && r.Start.Byte < static_cast<std::int64_t>(line.size()) && r.Start.Cell == r.Left) {
        const CellPos end = Advance(line, r.Start, INT64_MAX, r.Left + r.Cells, shape.TabStop);
        EXPECT_TRUE(end.Cell <= r.Left + r.Cells);
      }
      WrapWalk byRow(line, shape);
      byRow.SeekRow(static_cast<std::int64_t>(k));
      EXPECT_TRUE(same(byRow.Row(), r)) << "row " << k;
      WrapWalk byCell(line, shape);
      byCell.SeekCell(r.Left + r.Cells - 1);
      EXPECT_TRUE(same(byCell.Row(), r)) << "cell of row " << k;
      if (::testing::Test::HasFailure()) return;
    }
    // Past the end: the last row.
    WrapWalk far(line, shape);
    far.SeekRow(INT64_MAX);
    EXPECT_TRUE(same(far.Row(), rows.back()));
    for (std::int64_t cap = 1; cap < 5; ++cap) {
      EXPECT_EQ(RowsOfLine(line, shape, cap), std::min<std::int64_t>(cap, static_cast<std::int64_t>(rows.size())));
    }
  }
}

// A wide character never straddles a row's edge: it starts the next row.
TEST(WrapRows, AWideCharacterStartsTheNextRow) {
  const struct {
    const char* name;
    std::string line;
    std::int64_t width;
    std::vector<std::int64_t> starts;  // each row's first byte
  } cases[] = {
      {"fits exactly", "ab\xe4\xb8\xad", 4, {0}},
      {"would straddle", "abc\xe4\xb8\xad" "d", 4, {0, 3}},
      {"a row of one cell takes it whole", "\xe4\xb8\xad\xe4\xb8\xad", 1, {0, 3}},
      {"plain rows", std::string(10, 'x'), 4, {0, 4, 8}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    WrapShape shape;
    shape.Width = c.width;
    std::vector<std::int64_t> starts;
    for (const WrapRow& r : stepped(c.line, shape)) starts.push_back(r.Start.Byte);
    EXPECT_EQ(starts, c.starts);
  }
}

}  // namespace
}  // namespace vell::editor
