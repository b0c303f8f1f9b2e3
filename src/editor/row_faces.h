// The faces of a text row, from ordered providers: a highlighter's syntax
// runs at the bottom, then the search matches, the visual selection, its
// anchor and, on top, the cursor. Each provider gives byte ranges of the
// row's line with a face; MergeRuns lays them over each other once, the
// later provider winning where they overlap, and the drawer walks the
// result with the line's characters.
#pragma once

#include <cstdint>
#include <vector>

#include "core/buffer.h"
#include "core/window.h"
#include "editor/faces.h"

namespace vell::editor {

class Model;

// Bytes [First, End) of a line in one face. End may reach one past the
// line's last byte: that position is the line-break cell.
struct FaceRun {
  std::int64_t First = 0;
  std::int64_t End = 0;
  Face Look = Face::Text;
};

// One row asked for: line Line of window W's buffer, whose row can draw
// the bytes [From, To) (To one past the line's end when all of it fits).
struct RowAsk {
  const Model& M;
  const core::Window& W;
  bool Active = false;  // W is the active window
  std::int64_t Line = 0;
  std::int64_t From = 0;
  std::int64_t To = 0;
  std::int64_t Cells = 0;  // the cells the row shows
};

// A source of runs for the rows on screen (a highlighter): it is asked for
// the rows drawn only, and gives runs in byte order.
class RunProvider {
 public:
  virtual ~RunProvider() = default;
  virtual void Runs(const RowAsk& ask, std::vector<FaceRun>& out) const = 0;
};

// A piece of the merged row: Look is the face of the highest provider over
// it, Under the one beneath that (Text where there is none), Rank the
// provider's place in the order (-1 for plain text).
struct MergedRun {
  std::int64_t First = 0;
  std::int64_t End = 0;
  Face Look = Face::Text;
  Face Under = Face::Text;
  int Rank = -1;
};

// The providers' runs laid over each other: layers[k] are the runs of the
// k-th provider (each in byte order, not overlapping); the result is in
// byte order, not overlapping, with the gaps (plain text) left out.
std::vector<MergedRun> MergeRuns(const std::vector<std::vector<FaceRun>>& layers);

// Whether the cell at byte column col of line lies inside the active
// window's visual selection (false outside the visual modes).
bool PosInsideSelection(const Model& m, std::int64_t col, std::int64_t line);

// Every provider's runs for the row, merged: syntax (when the model has a
// highlighter), search matches, the selection, its anchor, the cursor.
std::vector<MergedRun> RowRuns(const RowAsk& ask);

}  // namespace vell::editor
