// Soft wrap: how one line falls into the screen rows of a window. The
// rows cut the line's own cell space (line_cells.h: cells counted from the
// line's start, tabs to their stops) into pieces, so the cursor's cells,
// the screen column of j and k and the drawer's cell rules are the same
// wrapped or not. A row ends at the window's edge, except that a wide
// character that would straddle it starts the next row (a tab, which is
// blanks, is split instead); with linebreak it ends after the last blank
// that fits. Rows after the first are narrower by the lead: the showbreak
// text and, with breakindent, the line's indent.
//
// Only the rows asked for are laid out, from the line's start: a row is
// found by walking the rows before it, runs of plain ASCII (without
// blanks, with linebreak) whole rows at a time, so a line of a hundred
// megabytes costs what reaching the cursor's byte costs and no more. (A
// long line of words with linebreak is walked a row at a time.)
#pragma once

#include <cstdint>
#include <string_view>

#include "editor/line_cells.h"

namespace vell::editor {

struct WrapShape {
  std::int64_t Width = 1;  // the text cells of a line's first row (at least 1)
  std::int64_t TabStop = 1;
  bool LineBreak = false;
  bool BreakIndent = false;
  std::int64_t ShowBreakCells = 0;
  // The line-break cell needs a cell of its own (it shows a mark, or the
  // cursor stands there): a line that fills its last row exactly then
  // takes one more.
  bool EndCell = false;
};

struct WrapRow {
  std::int64_t Index = 0;
  // The first character the row draws: a tab split by the row's left edge
  // starts before Left.
  CellPos Start;
  std::int64_t Left = 0;   // the first cell of the line the row holds
  // The cells of the line the row holds: up to the next row's Left (less
  // than the row's width where a wide character or a break at a blank
  // moved on), the row's width for the last row.
  std::int64_t Cells = 0;
  std::int64_t Lead = 0;   // cells before the text, 0 on the first row
  bool Last = true;
};

class WrapWalk {
 public:
  // Starts on the line's first row.
  WrapWalk(std::string_view line, const WrapShape& shape);

  const WrapRow& Row() const { return row_; }
  // The width of the text of continuation rows.
  std::int64_t ContinuationWidth() const { return contWidth_; }
  // On to the next row; false on the last one.
  bool Next();
  // On to the row that holds cell `cell` (the last one when the line ends
  // before it), or to row k (the last one when there are fewer); forward
  // only.
  void SeekCell(std::int64_t cell);
  void SeekRow(std::int64_t k);

 private:
  void settle();
  // Skips whole rows of plain ASCII, at most `most` of them.
  void skipPlain(std::int64_t most);

  std::string_view line_;
  WrapShape shape_;
  std::int64_t lead_ = 0;
  std::int64_t contWidth_ = 1;
  WrapRow row_;
  CellPos next_;
  std::int64_t nextLeft_ = 0;
};

// The rows line takes, counted up to cap at most (cap >= 1).
std::int64_t RowsOfLine(std::string_view line, const WrapShape& shape, std::int64_t cap);

// The lead of continuation rows for a line: the showbreak text and, with
// breakindent, the line's indent, kept within half the row.
std::int64_t WrapLead(std::string_view line, const WrapShape& shape);

}  // namespace vell::editor
