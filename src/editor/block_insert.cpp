// I and A in block visual mode: the insert runs on the block's top line,
// and when it ends the text typed there goes onto the block's other lines.
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "core/budget.h"
#include "core/character.h"
#include "editor/model.h"

namespace vell::editor {

void Model::StartBlockInsert(core::BlockInsert b) {
  const std::int64_t last = LineCount() - 1;
  b.Top = std::clamp<std::int64_t>(b.Top, 0, last);
  b.Bottom = std::clamp<std::int64_t>(b.Bottom, b.Top, last);
  b.Col = std::max<std::int64_t>(b.Col, 0);
  auto& w = ActiveWindow();
  std::string top(Line(b.Top));
  const auto topLen = static_cast<std::int64_t>(top.size());
  if (b.Pad && topLen < b.Col) {
    // A on a short top line: blanks up to the block's right edge first,
    // as on every other short line.
    top.append(static_cast<std::size_t>(b.Col - topLen), ' ');
    SetLine(b.Top, top);
  }
  // I on a top line that does not reach the block starts at its end, and
  // $A at the end of every line.
  // The block's column may come from another line: on the top line it is
  // the start of the character holding it, never inside one.
  const std::int64_t col = b.AtLineEnds ? static_cast<std::int64_t>(top.size())
                                        : core::CharStartAt(top, std::min(b.Col, static_cast<std::int64_t>(top.size())));
  block_ = PendingBlock{b, std::move(top), LineCount(), col};
  w.Cursor = {b.Top, col};
  SetInsertRecording(1, core::InsertEntry::Before);
  mode_ = core::InsertMode;
}

// The text typed on the top line is what the line gained at the block's
// column, the rest of it as it was. When the insert did anything else
// (broke the line, deleted before the column, moved off the line) the
// other lines are left alone.
void Model::applyBlockInsert(const PendingBlock& b) {
  if (LineCount() != b.LinesBefore || b.Block.Top >= LineCount()) return;
  const std::string_view now = Line(b.Block.Top);
  const std::string_view before = b.TopBefore;
  const auto topCol = static_cast<std::size_t>(b.TopCol);
  const auto col = static_cast<std::size_t>(b.Block.Col);
  if (now.size() <= before.size() || topCol > before.size()) return;
  const std::size_t added = now.size() - before.size();
  if (now.substr(0, topCol) != before.substr(0, topCol) || now.substr(topCol + added) != before.substr(topCol)) {
    return;
  }
  const std::string text(now.substr(topCol, added));
  // The cursor goes to the block's top-left, as after the other block
  // operations (esc steps back from the column after it).
  ActiveWindow().Cursor = {b.Block.Top, std::min(b.Block.Left, static_cast<std::int64_t>(now.size()) - 1) + 1};
  const std::int64_t others = b.Block.Bottom - b.Block.Top;
  if (others <= 0) return;
  const std::int64_t grow = core::SatMul(core::SatAdd(static_cast<std::int64_t>(text.size()), b.Block.Col), others);
  if (!core::FitsBudget(*this, grow, 0)) {
    bar_.Error = core::Error{core::BudgetMessage()};
    return;
  }
  std::vector<std::string> lines;
  lines.reserve(static_cast<std::size_t>(others));
  const std::int64_t tabStop = std::max<std::int64_t>(settings_.TabSize, 1);
  for (std::int64_t y = b.Block.Top + 1; y <= b.Block.Bottom; ++y) {
    std::string line(Line(y));
    if (!b.Block.At.empty()) {
      const auto i = static_cast<std::size_t>(y - b.Block.Top - 1);
      const std::int64_t want = i < b.Block.At.size() ? b.Block.At[i] : -1;
      if (want >= 0) {
        const std::int64_t at = core::CharStartAt(line, std::min<std::int64_t>(want, static_cast<std::int64_t>(line.size())));
        line.insert(static_cast<std::size_t>(at), text);
      }
      lines.push_back(std::move(line));
      continue;
    }
    if (b.Block.AtLineEnds) {
      line += text;
    } else if (b.Block.Cell) {
      // By screen cells: a character half inside the block is in it.
      const std::int64_t cell = *b.Block.Cell;
      const auto size = static_cast<std::int64_t>(line.size());
      const std::int64_t lineCells = core::CellOfColumn(line, size, tabStop);
      std::int64_t at = size;
      if (lineCells < cell) {
        if (!b.Block.Pad) {
          lines.push_back(std::move(line));
          continue;
        }
        line.append(static_cast<std::size_t>(cell - lineCells), ' ');
        at = static_cast<std::int64_t>(line.size());
      } else if (lineCells > cell) {
        at = core::ColumnOfCell(line, cell, tabStop);
        if (b.Block.Pad && core::CellOfColumn(line, at, tabStop) < cell) at = core::NextCharStart(line, at);
      }
      line.insert(static_cast<std::size_t>(at), text);
    }
    if (b.Block.AtLineEnds || b.Block.Cell) {
      lines.push_back(std::move(line));
      continue;
    }
    if (line.size() < col) {
      if (!b.Block.Pad) {
        lines.push_back(std::move(line));
        continue;
      }
      line.append(col - line.size(), ' ');
    }
    line.insert(col, text);
    lines.push_back(std::move(line));
  }
  core::NewLines l;
  l.Moved = std::move(lines);
  (void)Replace(b.Block.Top + 1, others, std::move(l));
}

}  // namespace vell::editor
