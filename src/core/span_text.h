// Reading and cutting the text of a span: the one place that knows how
// each kind of span maps onto lines and columns, shared by delete, change,
// yank and the visual put.
#pragma once

#include <string>
#include <vector>

#include "core/character.h"
#include "core/model.h"
#include "core/span.h"

namespace vell::core {

// The span with an exclusive end made inclusive: the end column moves back
// by one (on one line a span that then ends before it starts is empty;
// over lines an end at column 0 keeps its whole line, and the line break
// before it goes). Other kinds are given back as they are.
Span Inclusive(Span s);

// The visual selection: the anchor and the cursor, the earlier first (the
// anchor first when they are one place), as lines, a block or characters
// by the mode.
Span VisualSpan(Model& m);

// Whether an inclusive characterwise span on one line covers no byte.
bool IsEmpty(const Span& s);

// The text a span covers, as a register holds it: for a characterwise
// span the first line's tail, the lines between and the last line's head
// (one element per line, an inclusive end); for lines the lines; for a
// block the columns From.Col ..= To.Col of each line (empty where a line
// is shorter). Line indexes are kept inside the buffer.
std::vector<std::string> SpanText(Model& m, const Span& s);

// Removes the text of a span (characterwise: the first line's head and
// the last line's tail join; lines: the lines go, possibly all of them; a
// block: the columns of each line that reaches them) in one change, and
// gives back what SpanText would have given (for lines, the very lines
// removed, shared). The cursor is not moved.
SharedLines CutSpan(Model& m, const Span& s);

// The tab stop the screen counts cells with.
std::int64_t TabStopOf(Model& m);

// The screen cells a block span covers (its corners' characters whole;
// after $, on to every line's end);
// BlockBytes (core/character.h) gives each line's bytes in them.
CellRange BlockCellsOf(Model& m, const Span& s);

}  // namespace vell::core
