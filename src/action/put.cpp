#include "action/put.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "core/budget.h"
#include "core/character.h"
#include "core/offsets.h"
#include "core/span_text.h"

namespace vell::action {

using namespace core;

namespace {

constexpr const char* kBrokenRegister = "\"\" register is broken. Uh oh.";

std::int64_t totalBytes(const std::vector<std::string>& lines) {
  std::int64_t n = 0;
  for (const auto& l : lines) n = SatAdd(n, Len(l));
  return n;
}

// Whether a step that adds addBytes bytes and addLines lines (either may
// be negative: what the step removes) keeps the buffer within the budget;
// a step that would not is refused, with the budget message.
bool withinBudget(Model& m, std::int64_t addBytes, std::int64_t addLines) {
  return FitsBudget(m, addBytes, addLines);
}

// Puts count copies of lines as whole lines from index first on. Refused
// (false, nothing put) when the result would exceed the budget.
bool putLines(Model& m, const std::vector<std::string>& lines, std::int64_t count,
              std::int64_t first) {
  if (count <= 0 || lines.empty()) return true;
  if (!withinBudget(m, SatMul(count, totalBytes(lines)), SatMul(count, Len(lines)))) return false;
  if (first >= 0 && first <= m.LineCount()) {
    m.InsertLines(first, lines, count);  // room made once for all copies
    return true;
  }
  std::int64_t y = first;
  for (std::int64_t c = 0; c < count; ++c) {
    for (const auto& l : lines) m.InsertLine(y++, l);
  }
  return true;
}

// Puts piece, repeated count times (once for a count below 2), into the
// cursor line after the cursor byte or before it. Refused (false, nothing
// put) when the result would exceed the budget.
bool putChars(Model& m, const std::string& piece, std::int64_t count, bool after) {
  const std::int64_t reps = std::max<std::int64_t>(count, 1);
  if (!withinBudget(m, SatMul(reps, Len(piece)), 0)) return false;
  std::string text;
  if (!piece.empty()) {
    text.reserve(static_cast<std::size_t>(reps) * piece.size());
    for (std::int64_t i = 0; i < reps; ++i) text += piece;
  }
  const std::int64_t x = m.CursorX();
  const std::int64_t y = m.CursorY();
  std::string line(m.Line(y));
  // After the whole character under the cursor, the cursor then on the
  // last character put; before it, the cursor after what was put.
  const bool inside = after && x >= 0 && x < Len(line) && !text.empty();
  const std::int64_t at = after ? (inside ? NextCharStart(line, x) : SatAdd(x, 1)) : x;
  const std::size_t a = ClampedOffset(line, at);
  line.insert(a, text);
  m.SetLine(y, std::move(line));
  const std::int64_t end = SatAdd(static_cast<std::int64_t>(a), Len(text));
  m.SetCursorX(inside ? PrevCharStart(m.Line(y), end) : SatAdd(x, Len(text)));
  m.ClampCursorX();
  return true;
}

// Puts count copies of characterwise text of several lines at byte col of
// line y: the line breaks open new lines, the line's tail closes the last
// one, and the cursor goes to the first byte put. Refused (false, nothing
// put) when the result would exceed the budget.
bool putCharLines(Model& m, const std::vector<std::string>& lines, std::int64_t count,
                  std::int64_t y, std::int64_t col) {
  const std::int64_t reps = std::max<std::int64_t>(count, 1);
  const std::int64_t breaks = Len(lines) - 1;
  if (!withinBudget(m, SatMul(reps, totalBytes(lines)), SatMul(reps, breaks))) return false;
  const std::string_view cur = m.Line(y);
  const std::size_t a = ClampedOffset(cur, col);
  NewLines out;
  out.Moved.reserve(static_cast<std::size_t>(SatAdd(SatMul(reps, breaks), 1)));
  out.Moved.emplace_back(cur.substr(0, a));
  for (std::int64_t r = 0; r < reps; ++r) {
    out.Moved.back() += lines.front();
    out.Moved.insert(out.Moved.end(), lines.begin() + 1, lines.end());
  }
  out.Moved.back() += cur.substr(a);
  m.Replace(y, 1, std::move(out));
  m.SetCursorY(y);
  m.SetCursorX(static_cast<std::int64_t>(a));
  m.ClampCursorX();
  return true;
}

// The cells text takes on screen when it starts at cell `at`.
std::int64_t cellsFrom(std::string_view text, std::int64_t at, std::int64_t tabStop) {
  std::int64_t cell = at;
  for (std::int64_t i = 0; i < Len(text);) {
    std::int64_t next = 0;
    cell = AddCells(cell, CellsAt(text, i, cell, tabStop, next));
    i = next;
  }
  return cell - at;
}

// Where a block put at screen cell `cell` goes into one line: at byte At,
// after Before blanks (padding a short line up to the cell, or filling
// the cells of a character the cell is inside of), with After blanks
// after it; a tab the cell is inside of is replaced by blanks (Tab), any
// other character there stays whole after the block.
struct BlockPlace {
  std::int64_t At = 0;
  std::int64_t Before = 0;
  std::int64_t After = 0;
  bool Tab = false;
  bool Follows = false;  // text stays after the block
};

BlockPlace placeAtCell(std::string_view line, std::int64_t cell, std::int64_t tabStop) {
  BlockPlace p;
  const std::int64_t at = ColumnOfCell(line, cell, tabStop);
  if (at >= Len(line)) {
    p.At = Len(line);
    p.Before = std::max<std::int64_t>(0, cell - CellOfColumn(line, Len(line), tabStop));
    return p;
  }
  p.At = at;
  p.Follows = true;
  const std::int64_t first = CellOfColumn(line, at, tabStop);
  if (first < cell) {
    p.Before = cell - first;
    if (line[static_cast<std::size_t>(at)] == '\t') {
      std::int64_t next = 0;
      p.Tab = true;
      p.After = SatSub(CellsAt(line, at, first, tabStop, next), p.Before);
      p.Follows = at + 1 < Len(line) || p.After > 0;
    }
  }
  return p;
}

// Puts a block at screen cell `cell` of line y on: each piece, count
// times, into its line at that cell, short lines padded with spaces up to
// it and pieces padded to the block's width (in cells) where text follows
// them, lines added at the end as needed; a wide character the cell is
// inside of moves after the block whole, a tab there turns into blanks
// around it. The cursor goes to the block's top left. Refused (false,
// nothing put) when the result would exceed the budget.
bool putBlock(Model& m, const std::vector<std::string>& pieces, std::int64_t count,
              std::int64_t y, std::int64_t cell) {
  const std::int64_t reps = std::max<std::int64_t>(count, 1);
  const std::int64_t tabStop = TabStopOf(m);
  std::vector<std::int64_t> widths;
  widths.reserve(pieces.size());
  std::int64_t width = 0;
  for (const auto& piece : pieces) {
    widths.push_back(cellsFrom(piece, cell, tabStop));
    width = std::max(width, widths.back());
  }
  const std::int64_t n = Len(pieces);
  const std::int64_t existing = std::clamp<std::int64_t>(m.LineCount() - y, 0, n);
  std::vector<BlockPlace> places;
  places.reserve(static_cast<std::size_t>(n));
  std::int64_t growth = 0;
  for (std::int64_t i = 0; i < n; ++i) {
    const std::string_view line = i < existing ? m.Line(y + i) : std::string_view();
    places.push_back(placeAtCell(line, cell, tabStop));
    const BlockPlace& p = places.back();
    const auto k = static_cast<std::size_t>(i);
    const std::int64_t pad = width - widths[k];
    const std::int64_t copy = SatAdd(Len(pieces[k]), pad);
    std::int64_t add = SatAdd(SatAdd(p.Before, p.After), SatMul(reps, copy));
    if (!p.Follows) add = SatSub(add, pad);
    if (p.Tab) add = SatSub(add, 1);
    growth = SatAdd(growth, add);
  }
  if (!withinBudget(m, growth, n - existing)) return false;
  NewLines out;
  out.Moved.reserve(static_cast<std::size_t>(n));
  std::int64_t topAt = 0;
  for (std::int64_t i = 0; i < n; ++i) {
    const std::string_view line = i < existing ? m.Line(y + i) : std::string_view();
    const BlockPlace& p = places[static_cast<std::size_t>(i)];
    const std::string& piece = pieces[static_cast<std::size_t>(i)];
    const auto pad = static_cast<std::size_t>(width - widths[static_cast<std::size_t>(i)]);
    std::string next(line.substr(0, static_cast<std::size_t>(p.At)));
    next.append(static_cast<std::size_t>(p.Before), ' ');
    if (i == 0) topAt = Len(next);
    for (std::int64_t r = 0; r < reps; ++r) {
      next += piece;
      if (r + 1 < reps || p.Follows) next.append(pad, ' ');
    }
    next.append(static_cast<std::size_t>(p.After), ' ');
    next += line.substr(std::min(line.size(), static_cast<std::size_t>(p.At + (p.Tab ? 1 : 0))));
    out.Moved.push_back(std::move(next));
  }
  m.Replace(y, existing, std::move(out));
  m.SetCursorY(y);
  m.SetCursorX(topAt);
  m.ClampCursorX();
  return true;
}

// Characterwise or block text put at the cursor, after it or before it.
MaybeError putAtCursor(Model& m, const Register& reg, std::int64_t count, bool after) {
  const std::int64_t y = m.CursorY();
  const std::string_view line = m.Line(y);
  const std::int64_t x = std::clamp<std::int64_t>(m.CursorX(), 0, Len(line));
  // After the cursor's character; on an empty line there is none.
  const std::int64_t col = after && !line.empty() ? std::min(SatAdd(x, 1), Len(line)) : x;
  bool done = true;
  if (reg.Type == BlockwiseRegister) {
    // A block goes in by screen cells: after the cells of the cursor's
    // character, or at its first cell.
    const std::int64_t tabStop = TabStopOf(m);
    // At the line's end ($ leaves the cursor there) both go in after it.
    const CellRange cells = CellsOfChar(line, x, tabStop);
    const std::int64_t cell = !after || x >= Len(line) ? cells.Left : SatAdd(cells.Right, 1);
    done = putBlock(m, reg.Content, count, y, cell);
  } else if (reg.Content.size() == 1) {
    done = putChars(m, reg.Content[0], count, after);
  } else {
    done = putCharLines(m, reg.Content, count, y, col);
  }
  if (!done) return Error{BudgetMessage()};
  return std::nullopt;
}

// Replaces a characterwise selection with the register's text. False when
// the result would exceed the budget; then nothing has changed.
bool visualCharPaste(Model& m, RegisterType type, const std::vector<std::string>& lines,
                     Position start, Position end) {
  const Span span{SpanKind::CharInclusive, start, end};
  std::vector<std::string> removed = SpanText(m, span);
  const std::int64_t removedLines = ClampLine(m, end.Line) - ClampLine(m, start.Line);
  std::int64_t putBytes = 0;
  std::int64_t putLinesCount = 0;
  if (type == CharwiseRegister && !lines.empty()) {
    putBytes = totalBytes(lines);
    putLinesCount = Len(lines) - 1;
  } else if (type == LinewiseRegister && !lines.empty()) {
    putBytes = totalBytes(lines);
    putLinesCount = Len(lines) - 1;
  }
  if (!withinBudget(m, SatSub(putBytes, totalBytes(removed)),
                    putLinesCount - removedLines)) {
    return false;
  }

  (void)CutSpan(m, span);
  m.SetCursorY(start.Line);
  m.SetCursorX(start.Col);
  if (!lines.empty()) {
    if (type == CharwiseRegister && lines.size() == 1) {
      std::string cur(m.Line(start.Line));
      const std::size_t a = ClampedOffset(cur, start.Col);
      cur.insert(a, lines[0]);
      m.SetLine(start.Line, std::move(cur));
      m.SetCursorX(PrevCharStart(m.Line(start.Line), static_cast<std::int64_t>(a) + Len(lines[0])));
      m.SetCursorY(start.Line);
    } else if (type == CharwiseRegister) {
      (void)putCharLines(m, lines, 1, start.Line, start.Col);  // within the budget checked above
    } else if (type == LinewiseRegister) {
      std::string cur(m.Line(start.Line));
      const std::size_t a = ClampedOffset(cur, start.Col);
      std::string rest(cur.substr(a));
      cur.resize(a);
      cur += lines[0];
      if (lines.size() == 1) {
        cur += rest;
        m.SetLine(start.Line, std::move(cur));
      } else {
        m.SetLine(start.Line, std::move(cur));
        // The text that followed the selection stays in the buffer: it
        // closes the last put line.
        for (std::size_t i = 1; i < lines.size(); ++i) {
          std::string l = lines[i];
          if (i + 1 == lines.size()) l += rest;
          m.InsertLine(start.Line + static_cast<std::int64_t>(i), std::move(l));
        }
      }
      m.SetCursorY(start.Line);
      m.SetCursorX(start.Col);
    }
    // A block over a characterwise selection puts nothing.
  }
  m.ClampCursorX();
  m.UpdateDefaultRegister(CharwiseRegister, std::move(removed));
  return true;
}

// Replaces whole lines with the register's lines. False when the result
// would exceed the budget; then nothing has changed.
bool visualLinePaste(Model& m, RegisterType type, const std::vector<std::string>& lines,
                     Position start, Position end) {
  const std::int64_t top = ClampLine(m, start.Line);
  const std::int64_t bottom = ClampLine(m, end.Line);
  const std::int64_t removedCount = bottom - top + 1;
  std::int64_t removedBytes = 0;
  for (std::int64_t y = top; y <= bottom; ++y) removedBytes = SatAdd(removedBytes, Len(m.Line(y)));

  std::int64_t putBytes = 0;
  std::int64_t putLinesCount = 0;
  if (!lines.empty()) {
    putBytes = type == LinewiseRegister ? totalBytes(lines) : Len(lines[0]);
    putLinesCount = type == LinewiseRegister ? Len(lines) : 1;
  }
  if (!withinBudget(m, SatSub(putBytes, removedBytes), putLinesCount - removedCount)) {
    return false;
  }

  // Moved out in one step; a buffer without lines reads as one empty line.
  SharedLines removed = m.TakeLines(top, removedCount);
  if (removed->empty()) removed = std::make_shared<const std::vector<std::string>>(1);
  if (lines.empty()) {
    if (m.LineCount() == 0) m.InsertLine(0, "");
  } else if (type == LinewiseRegister) {
    m.InsertLines(top, lines, 1);
  } else {
    // A charwise or block register gives its first line as a whole line.
    m.InsertLine(top, lines[0]);
  }
  if (m.LineCount() == 0) m.InsertLine(0, "");
  m.SetCursorY(top < m.LineCount() ? top : m.LineCount() - 1);
  m.SetCursorX(0);
  m.ClampCursorX();
  m.UpdateDefaultRegister(LinewiseRegister, std::move(removed));
  return true;
}

// Replaces a block with the register's first line on every line of the
// block. The block is screen cells (after $, to every line's end): each
// line loses the characters with a cell in it, and the text goes in where
// they were; a line that ends before the block is padded with spaces up
// to the block's left cell and gets the text there. False when the result
// would exceed the budget; then nothing has changed.
bool visualBlockPaste(Model& m, RegisterType /*type*/, const std::vector<std::string>& lines,
                      const Span& sel) {
  const std::int64_t top = ClampLine(m, sel.From.Line);
  const std::int64_t bottom = ClampLine(m, sel.To.Line);
  const CellRange cells = BlockCellsOf(m, sel);
  const std::int64_t tabStop = TabStopOf(m);
  const std::int64_t text = lines.empty() ? 0 : Len(lines[0]);

  struct Cut {
    std::int64_t From, To, Pad;
  };
  std::vector<Cut> cuts;
  std::vector<std::string> pieces;
  cuts.reserve(static_cast<std::size_t>(bottom - top + 1));
  pieces.reserve(static_cast<std::size_t>(bottom - top + 1));
  std::int64_t growth = 0;
  for (std::int64_t y = top; y <= bottom; ++y) {
    const std::string_view cur = m.Line(y);
    const auto [from, to] = BlockBytes(cur, cells, tabStop);
    const std::int64_t pad =
        lines.empty() || from < Len(cur) ? 0 : std::max<std::int64_t>(0, cells.Left - CellOfColumn(cur, Len(cur), tabStop));
    cuts.push_back({from, to, pad});
    pieces.push_back(Slice(cur, from, to));
    growth = SatAdd(growth, SatSub(SatAdd(text, pad), to - from));
  }
  if (!withinBudget(m, growth, 0)) return false;

  for (std::int64_t y = top; y <= bottom; ++y) {
    const Cut& c = cuts[static_cast<std::size_t>(y - top)];
    std::string cur(m.Line(y));
    cur.erase(static_cast<std::size_t>(c.From), static_cast<std::size_t>(c.To - c.From));
    if (!lines.empty()) {
      cur.append(static_cast<std::size_t>(c.Pad), ' ');
      cur.insert(static_cast<std::size_t>(c.From + c.Pad), lines[0]);
    }
    m.SetLine(y, std::move(cur));
  }
  const Cut& first = cuts.front();
  m.SetCursorY(top);
  m.SetCursorX(first.From + first.Pad);
  m.ClampCursorX();

  m.UpdateDefaultRegister(BlockwiseRegister, std::move(pieces));
  return true;
}

}  // namespace

MaybeError Put(Model& m, const Params& p) {
  auto [reg, found] = m.GetRegister(ReadName(p.Register));
  if (!found) return Error{kBrokenRegister};
  if (reg.Content.empty()) return std::nullopt;
  if (reg.Type == LinewiseRegister) {
    const std::int64_t first = SatAdd(m.CursorY(), 1);
    if (!putLines(m, reg.Content, p.Count, first)) return Error{BudgetMessage()};
    // The column stays, even past the end of the new cursor line.
    if (p.Count > 0 && m.LineCount() > 1) m.SetCursorY(first);
    return std::nullopt;
  }
  return putAtCursor(m, reg, p.Count, true);
}

MaybeError PutBefore(Model& m, const Params& p) {
  auto [reg, found] = m.GetRegister(ReadName(p.Register));
  if (!found) return Error{kBrokenRegister};
  if (reg.Content.empty()) return std::nullopt;
  if (reg.Type == LinewiseRegister) {
    // The cursor's line index now designates the first put line.
    if (!putLines(m, reg.Content, p.Count, m.CursorY())) return Error{BudgetMessage()};
    return std::nullopt;
  }
  return putAtCursor(m, reg, p.Count, false);
}

MaybeError PutOverSelection(Model& m, const Params& p) {
  // Taken before anything changes: each put below overwrites the unnamed
  // register with the replaced text at its end.
  auto [reg, found] = m.GetRegister(ReadName(p.Register));
  if (!found) return Error{kBrokenRegister};
  const Mode mode = m.Mode();
  const Span sel = VisualSpan(m);
  bool done = true;
  switch (mode) {
    case VisualMode:
      done = visualCharPaste(m, reg.Type, reg.Content, sel.From, sel.To);
      break;
    case VisualLineMode:
      done = visualLinePaste(m, reg.Type, reg.Content, sel.From, sel.To);
      break;
    case VisualBlockMode:
      done = visualBlockPaste(m, reg.Type, reg.Content, sel);
      break;
    default:
      break;
  }
  // A refused put leaves everything as it was, the selection included.
  if (!done) return Error{BudgetMessage()};
  m.SetMode(NormalMode);
  return std::nullopt;
}

}  // namespace vell::action
