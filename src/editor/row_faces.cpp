#include "editor/row_faces.h"

#include <algorithm>
#include <array>
#include <utility>

#include "core/budget.h"
#include "core/character.h"
#include "core/mode.h"
#include "editor/model.h"
#include "editor/search_highlight.h"

namespace vell::editor {

using core::SatAdd;

namespace {

constexpr int kMaxLayers = 8;

void selectionRuns(const RowAsk& a, std::int64_t lineSize, std::vector<FaceRun>& out) {
  const core::Position anchor = a.W.Anchor, cursor = a.W.Cursor;
  const std::int64_t i = a.Line;
  // The line-break position counts as one more byte.
  const std::int64_t whole = SatAdd(lineSize, 1);
  switch (a.M.CurrentMode()) {
    case core::VisualLineMode:
      if (i >= std::min(anchor.Line, cursor.Line) && i <= std::max(anchor.Line, cursor.Line)) {
        out.push_back({INT64_MIN, whole, Face::Selection});
      }
      return;
    case core::VisualMode: {
      core::Position start = anchor, end = cursor;
      if (anchor.Line > cursor.Line || (anchor.Line == cursor.Line && anchor.Col > cursor.Col)) {
        std::swap(start, end);
      }
      if (i < start.Line || i > end.Line) return;
      const std::int64_t from = i == start.Line ? std::max<std::int64_t>(0, start.Col) : 0;
      const std::int64_t to = i == end.Line ? SatAdd(end.Col, 1) : whole;
      if (to > from) out.push_back({from, to, Face::Selection});
      return;
    }
    case core::VisualBlockMode: {
      if (i < std::min(anchor.Line, cursor.Line) || i > std::max(anchor.Line, cursor.Line)) return;
      // A block is the screen cells between its corners' characters; a
      // character with a cell in it is selected whole.
      const core::Buffer& b = *a.W.Buffer;
      const std::int64_t last = b.LineCount() - 1;
      if (last < 0) return;
      const std::int64_t tabStop = std::max<std::int64_t>(a.M.CurrentSettings().TabSize, 1);
      const std::string_view line = b.Line(std::clamp<std::int64_t>(i, 0, last));
      core::CellRange cells =
          core::BlockCells(b.Line(std::clamp<std::int64_t>(anchor.Line, 0, last)), anchor.Col,
                           b.Line(std::clamp<std::int64_t>(cursor.Line, 0, last)), cursor.Col, tabStop);
      const bool ends = a.M.CurrentBlockToLineEnds();
      if (ends) cells.Right = INT64_MAX;
      auto [from, to] = core::BlockBytes(line, cells, tabStop);
      // Past the line's end every column is one cell: the line-break
      // position first, then the places a put can leave the cursor. A
      // block after $ ends at each line's line-break position.
      const auto size = static_cast<std::int64_t>(line.size());
      if (ends) {
        const std::int64_t endCell = core::CellOfColumn(line, size, tabStop);
        if (from == size) from = SatAdd(size, std::max<std::int64_t>(0, cells.Left - endCell));
        if (from <= size) to = SatAdd(size, 1);
      } else if (to == size) {
        const std::int64_t endCell = core::CellOfColumn(line, size, tabStop);
        if (from == size) from = SatAdd(size, std::max<std::int64_t>(0, cells.Left - endCell));
        if (cells.Right >= endCell) to = SatAdd(size, SatAdd(cells.Right - endCell, 1));
      }
      if (to > from) out.push_back({from, to, Face::Selection});
      return;
    }
    default:
      return;
  }
}

}  // namespace

std::vector<MergedRun> MergeRuns(const std::vector<std::vector<FaceRun>>& layers) {
  struct Edge {
    std::int64_t At;
    int Layer;
    bool Start;
    Face Look;
  };
  std::vector<Edge> edges;
  const int n = std::min<int>(static_cast<int>(layers.size()), kMaxLayers);
  for (int k = 0; k < n; ++k) {
    for (const FaceRun& r : layers[static_cast<std::size_t>(k)]) {
      if (r.End <= r.First) continue;
      edges.push_back({r.First, k, true, r.Look});
      edges.push_back({r.End, k, false, r.Look});
    }
  }
  // Ends before starts at one place, so touching runs do not overlap.
  std::stable_sort(edges.begin(), edges.end(), [](const Edge& x, const Edge& y) {
    if (x.At != y.At) return x.At < y.At;
    return !x.Start && y.Start;
  });
  std::array<int, kMaxLayers> open{};
  std::array<Face, kMaxLayers> face{};
  std::vector<MergedRun> out;
  auto top = [&](int below, int& rank) {
    for (int k = below - 1; k >= 0; --k) {
      if (open[static_cast<std::size_t>(k)] > 0) {
        rank = k;
        return face[static_cast<std::size_t>(k)];
      }
    }
    rank = -1;
    return Face::Text;
  };
  for (std::size_t e = 0; e < edges.size();) {
    const std::int64_t at = edges[e].At;
    for (; e < edges.size() && edges[e].At == at; ++e) {
      const auto k = static_cast<std::size_t>(edges[e].Layer);
      if (edges[e].Start) {
        ++open[k];
        face[k] = edges[e].Look;
      } else if (open[k] > 0) {
        --open[k];
      }
    }
    if (e >= edges.size()) break;
    const std::int64_t next = edges[e].At;
    int rank = -1, underRank = -1;
    const Face look = top(kMaxLayers, rank);
    if (rank < 0 || next <= at) continue;
    const Face under = top(rank, underRank);
    if (!out.empty() && out.back().End == at && out.back().Look == look &&
        out.back().Under == under && out.back().Rank == rank) {
      out.back().End = next;
    } else {
      out.push_back({at, next, look, under, rank});
    }
  }
  return out;
}

bool PosInsideSelection(const Model& m, std::int64_t col, std::int64_t line) {
  std::vector<FaceRun> runs;
  // Whole lines reach any column.
  selectionRuns(RowAsk{m, m.ActiveWindowView(), true, line, 0, 0, 0}, INT64_MAX, runs);
  for (const FaceRun& r : runs) {
    if (col >= r.First && col < r.End) return true;
  }
  return false;
}

std::vector<MergedRun> RowRuns(const RowAsk& a) {
  const core::Buffer& b = *a.W.Buffer;
  const auto lineSize = static_cast<std::int64_t>(b.Line(a.Line).size());
  // The layers' room is kept from row to row: most rows have no run.
  thread_local std::vector<std::vector<FaceRun>> layers(5);
  for (auto& l : layers) l.clear();
  if (const RunProvider* syntax = a.M.SyntaxProvider()) syntax->Runs(a, layers[0]);
  // A character takes at most four bytes: the matches past that many a
  // cell are off the row.
  const std::int64_t searchTo =
      std::min(a.To, SatAdd(a.From, core::SatAdd(core::SatMul(std::max<std::int64_t>(a.Cells, 0), 4), 4)));
  for (const auto& [first, end] : SearchMatchesOnRow(a.M, b, a.Line, a.From, searchTo)) {
    layers[1].push_back({first, end, Face::SearchMatch});
  }
  const bool visual = core::IsVisualMode(a.M.CurrentMode());
  if (a.Active && visual) {
    selectionRuns(a, lineSize, layers[2]);
    // The anchor marks a character, never the line-break cell.
    if (a.W.Anchor.Line == a.Line && a.W.Anchor.Col >= 0 && a.W.Anchor.Col < lineSize &&
        a.W.Anchor.Col >= a.From && (a.To <= a.From || a.W.Anchor.Col < a.To)) {
      layers[3].push_back({a.W.Anchor.Col, a.W.Anchor.Col + 1, Face::SelectionAnchor});
    }
  }
  // Only on the row that holds it: a wrapped line's other rows merge none.
  if (a.Active && a.W.Cursor.Line == a.Line && a.W.Cursor.Col >= 0 && a.W.Cursor.Col <= lineSize &&
      a.W.Cursor.Col >= a.From && (a.To <= a.From || a.W.Cursor.Col < a.To)) {
    layers[4].push_back({a.W.Cursor.Col, a.W.Cursor.Col + 1, Face::Cursor});
  }
  // The cursor's line under everything else, with cursorline.
  if (a.Active && a.M.CurrentSettings().CursorLine && a.W.Cursor.Line == a.Line) {
    layers.insert(layers.begin(), std::vector<FaceRun>{{0, lineSize + 1, Face::CursorLine}});
  }
  if (std::all_of(layers.begin(), layers.end(), [](const auto& l) { return l.empty(); })) return {};
  return MergeRuns(layers);
}

}  // namespace vell::editor
