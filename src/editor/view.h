// The screen: the text area (gutter, cursor, selection, tilde rows), the
// status bar and the command bar, all built afresh from the model. Each
// text row is built as styled runs: the providers of row_faces.h give
// faces to byte ranges of its line, and the one drawer of row_drawer.h
// walks the line from the window's ScrollX (a cell column) to the window's
// right edge, tabs as blanks to the next tab stop (line_cells.h has the
// cell rules). Model::AdjustScroll keeps the cursor's cells inside the
// text area. Faces get their looks from one table (faces.h); only the
// terminal layer makes escape sequences of them.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "editor/line_cells.h"
#include "editor/model.h"
#include "editor/wrap_rows.h"

namespace vell::editor {

// No terminal is this large; rows and blank pads are capped here so that
// an absurd size or setting cannot make one screen cost gigabytes.
constexpr std::int64_t kMaxScreenRows = 4096;
constexpr std::int64_t kMaxPadCells = 4096;
// Nor is any terminal wider than 65535 cells (its width is a 16-bit
// field), and a character takes at most 4 bytes and, zero-width ones
// aside, at least one cell: of a line, the bytes past this many after the
// first one shown (the first at the window's ScrollX) would be drawn past
// the right edge of every terminal, so a row draws this many at most. A
// line of a gigabyte then costs a screen no more than a line of a quarter
// megabyte, plus, when it is scrolled sideways, one pass over the bytes
// before its first visible cell (words at a time where it is plain
// ASCII), which the cell count there needs.
constexpr std::int64_t kMaxRowBytes = 4 * 65535;

// The cells of window w's text area on its cursor's row: the window's
// width less the gutter there (zero or less when the gutter takes the
// whole row).
// With wrap, the gutter has one width for every row (the buffer's last
// line number fits it).
std::int64_t TextAreaWidth(const core::Window& w, const core::Settings& s);

// The shape of line i's rows in window w with soft wrap, s being the
// window's settings.
WrapShape WrapShapeOf(const Model& m, const core::Window& w, const core::Settings& s, std::int64_t i);

// The text row of the active window (from 0) its cursor is drawn on with
// soft wrap; -1 above the view, a row at or past the text rows below it
// (counted no further than one past them).
std::int64_t WrappedCursorRow(const Model& m);

// The status bar: leftBar, blanks, rightBar, exactly the terminal's width;
// empty when the two parts do not fit with at least one blank between.
// For a buffer with a file name, the name (shown like any text) and its
// flags follow the mode after two blanks: [+] modified, [New] not on disk
// yet, [dos] CR LF line ends, [RO] read-only. Where they do not fit, the
// name is cut to its end after a "<", then left out, then the flags.
std::string DrawStatusBar(const Model& m);
// " NORMAL", " INSERT", ...
std::string leftBar(const Model& m);
// "line:col " or, in a visual mode, "line:col  <lines spanned>"; col is
// the screen column of the cursor's character (from 0; the dump keeps
// the byte column).
std::string rightBar(const Model& m);

// The completion menu, in place of the status bar while it is open: the
// candidates two blanks apart, the one in the line drawn as the cursor
// is; when they do not fit, the part that holds it, "<" and ">" telling
// of more on either side.
std::string DrawCommandMenu(const Model& m);

// The command line while it is typed, else the error, the output or the
// last command text.
std::string DrawCommandBar(const Model& m);

// Text made safe to write to the terminal: every control character (C0,
// DEL, C1) becomes one visible cell and every invalid byte one U+FFFD.
// With keepNewlines, "\n" stays a line break.
std::string SafeText(std::string_view text, bool keepNewlines = false);

}  // namespace vell::editor
