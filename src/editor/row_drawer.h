// The one drawer of text rows: it walks a line's characters once, from
// the first cell a row shows to its right edge, and writes each cell in
// the face the merged runs give it (row_faces.h). Every row of every
// window comes through here, so the cell rules live in one place: tabs
// as blanks to the next stop, a wide character cut by an edge as blanks,
// controls and invalid bytes as one visible symbol, and a point face (the
// cursor, the anchor) over a tab on one of its cells.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/list_chars.h"
#include "core/mode.h"
#include "editor/line_cells.h"
#include "editor/row_faces.h"
#include "tui/styled_row.h"

namespace vell::editor {

// The text written for one character: controls become their pictures (C0
// U+2400+c, DEL U+2421), C1 controls and invalid bytes U+FFFD, so that no
// text can drive the terminal and every character is one visible cell.
// With keepNewlines, a line break stays one.
void AppendShown(std::string& out, const Glyph& g, bool keepNewlines = false);

// The part of a line one row draws: the cells [Left, Right) of it.
struct RowSlice {
  std::string_view Text;  // the line up to the last byte the row may draw
  bool Whole = false;     // Text is the whole line: its line-break cell may show
  CellPos Start;          // the first character drawn, possibly cut by the left edge
  std::int64_t Left = 0;  // the first cell shown
  std::int64_t Right = 0; // the cell past the last one shown
  std::int64_t TabStop = 1;
  // With the list option: the marks, and the byte from which the line's
  // blanks are trailing ones.
  const core::ListMarks* List = nullptr;
  std::int64_t TrailFrom = 0;
};

// The slice of line for the cells [left, left + cells), walking only the
// bytes before the first of them (from `from`, a character start at or
// before it) and taking at most maxBytes bytes after it.
RowSlice SliceRow(std::string_view line, CellPos from, std::int64_t left, std::int64_t cells,
                  std::int64_t tabStop, std::int64_t maxBytes);

// Draws the slice's cells into out with the faces of runs; the cursor on a
// tab takes its first cell in insert mode and its last one otherwise.
// Gives where the walk stopped: the first character not drawn whole; adds
// the cells written to *cells when given.
CellPos DrawRowCells(tui::StyledRow& out, const RowSlice& r, const std::vector<MergedRun>& runs,
                     core::Mode mode, std::int64_t* cells = nullptr);

}  // namespace vell::editor
