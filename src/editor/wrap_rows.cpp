#include "editor/wrap_rows.h"

#include <algorithm>

#include "core/budget.h"

namespace vell::editor {

using core::SatAdd;
using core::SatMul;

std::int64_t WrapLead(std::string_view line, const WrapShape& shape) {
  const std::int64_t width = std::max<std::int64_t>(1, shape.Width);
  // Continuation rows keep at least half the width for text.
  const std::int64_t most = width - std::max<std::int64_t>(1, width / 2);
  std::int64_t lead = std::max<std::int64_t>(0, shape.ShowBreakCells);
  if (shape.BreakIndent) {
    // The indent's cells, counted no further than the row could show.
    std::int64_t cell = 0;
    for (std::size_t i = 0; i < line.size() && cell < width; ++i) {
      if (line[i] == ' ') {
        ++cell;
      } else if (line[i] == '\t') {
        cell = SatAdd(cell, shape.TabStop - cell % std::max<std::int64_t>(1, shape.TabStop));
      } else {
        break;
      }
    }
    lead = SatAdd(lead, cell);
  }
  return std::min(lead, most);
}

WrapWalk::WrapWalk(std::string_view line, const WrapShape& shape) : line_(line), shape_(shape) {
  shape_.Width = std::max<std::int64_t>(1, shape_.Width);
  shape_.TabStop = std::max<std::int64_t>(1, shape_.TabStop);
  lead_ = WrapLead(line, shape_);
  contWidth_ = std::max<std::int64_t>(1, shape_.Width - lead_);
  settle();
}

void WrapWalk::settle() {
  const std::int64_t width = row_.Index == 0 ? shape_.Width : contWidth_;
  const std::int64_t limit = SatAdd(row_.Left, width);
  const auto size = static_cast<std::int64_t>(line_.size());
  const CellPos p = Advance(line_, row_.Start, INT64_MAX, limit, shape_.TabStop);
  if (p.Byte >= size) {
    // The line ends in this row, unless its line-break cell needs the
    // cell just past the edge.
    if (!(shape_.EndCell && p.Cell >= limit)) {
      row_.Cells = width;
      row_.Last = true;
      return;
    }
    next_ = p;
    nextLeft_ = limit;
  } else {
    const Glyph g = GlyphAt(line_, p.Byte);
    if (p.Cell >= limit || g.Cp == '\t') {
      // At the edge, or a tab across it: the tab goes on in the next row.
      next_ = p;
      nextLeft_ = limit;
    } else if (p.Byte == row_.Start.Byte && p.Cell <= row_.Left) {
      // A character wider than the whole row: it takes the row, cut.
      next_ = CellPos{g.Last + 1, SatAdd(p.Cell, GlyphCells(g, p.Cell, shape_.TabStop))};
      nextLeft_ = next_.Cell;
      if (next_.Byte >= size && !shape_.EndCell) {
        row_.Cells = nextLeft_ - row_.Left;
        row_.Last = true;
        return;
      }
    } else {
      // A wide character that would straddle the edge starts the next row.
      next_ = p;
      nextLeft_ = p.Cell;
    }
    if (shape_.LineBreak) {
      // After the last blank that starts inside the row (a tab split by
      // the left edge is no break), if the row holds text before it.
      const std::int64_t from = row_.Start.Cell < row_.Left ? row_.Start.Byte + 1 : row_.Start.Byte;
      for (std::int64_t b = next_.Byte - 1; b > from; --b) {
        const char c = line_[static_cast<std::size_t>(b)];
        if (c != ' ' && c != '\t') continue;
        if (b + 1 < next_.Byte) {
          next_ = Advance(line_, row_.Start, b + 1, INT64_MAX, shape_.TabStop);
          nextLeft_ = std::max(next_.Cell, row_.Left + 1);
        }
        break;
      }
    }
  }
  row_.Cells = nextLeft_ - row_.Left;
  row_.Last = false;
}

bool WrapWalk::Next() {
  if (row_.Last) return false;
  ++row_.Index;
  row_.Start = next_;
  row_.Left = nextLeft_;
  row_.Lead = lead_;
  settle();
  return true;
}

void WrapWalk::skipPlain(std::int64_t most) {
  // Rows after the first all have one width; where a run of printable
  // ASCII covers many of them, each is exactly that many bytes.
  if (most <= 0 || row_.Index == 0 || row_.Start.Cell != row_.Left) return;
  const auto size = static_cast<std::int64_t>(line_.size());
  const std::int64_t reach = std::min(size, SatAdd(row_.Start.Byte, SatMul(SatAdd(most, 1), contWidth_)));
  std::int64_t run = PrintableRunEnd(line_, row_.Start.Byte, reach);
  if (shape_.LineBreak) {
    // With linebreak only a run without blanks breaks at the edge.
    const std::string_view plain = line_.substr(static_cast<std::size_t>(row_.Start.Byte),
                                                static_cast<std::size_t>(run - row_.Start.Byte));
    const std::size_t blank = plain.find(' ');
    if (blank != std::string_view::npos) run = row_.Start.Byte + static_cast<std::int64_t>(blank);
  }
  // One row short of the run's end, so the row reached is laid out as
  // any other where the run ends.
  const std::int64_t rows = std::min(most, (run - row_.Start.Byte) / contWidth_ - 1);
  if (rows <= 0) return;
  const std::int64_t by = rows * contWidth_;
  row_.Index += rows;
  row_.Start = CellPos{row_.Start.Byte + by, row_.Start.Cell + by};
  row_.Left = row_.Start.Cell;
  settle();
}

void WrapWalk::SeekCell(std::int64_t cell) {
  while (!row_.Last && SatAdd(row_.Left, row_.Cells) <= cell) {
    skipPlain((cell - row_.Left) / contWidth_ - 1);
    if (row_.Last || SatAdd(row_.Left, row_.Cells) > cell) break;
    Next();
  }
}

void WrapWalk::SeekRow(std::int64_t k) {
  while (!row_.Last && row_.Index < k) {
    skipPlain(k - row_.Index - 1);
    if (row_.Index >= k) break;
    Next();
  }
}

std::int64_t RowsOfLine(std::string_view line, const WrapShape& shape, std::int64_t cap) {
  WrapWalk walk(line, shape);
  walk.SeekRow(std::max<std::int64_t>(1, cap) - 1);
  return walk.Row().Index + 1;
}

}  // namespace vell::editor
