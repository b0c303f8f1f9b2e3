#include "editor/model.h"
#include "editor/view.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "core/budget.h"
#include "editor/wrap_rows.h"

namespace vell::editor {

using core::SatAdd;
using core::SatMul;
using core::SatSub;

// Set by the entry point so the terminal is restored before the fatal
// message is printed; the editor itself knows nothing of terminals.
void (*beforeFatal)() = nullptr;

void FatalNoWindow() {
  if (beforeFatal != nullptr) beforeFatal();
  std::fputs("Could not find window\n", stderr);
  std::exit(1);
}

std::unique_ptr<Model> NewModel(std::vector<std::string> lines, Position pos) {
  std::unique_ptr<Model> m(new Model());
  m->input_ = input::NewHandler();
  m->settings_ = core::NewDefaultSettings();
  m->globalSettings_ = m->settings_;
  for (auto& [name, reg] : core::DefaultRegisters()) {
    m->registers_[name] = Model::StoredRegister{
        reg.Type, std::make_shared<const std::vector<std::string>>(std::move(reg.Content))};
  }
  auto wb = core::NewEmptyWindow(std::move(lines), 0, 0);
  wb.window->Cursor = pos;
  m->activeWindow_ = wb.window->Id;
  buffers::Entry scratch;
  scratch.Buffer = std::move(wb.buffer);
  m->buffers_.Add(std::move(scratch));
  m->layout_ = Layout(wb.window->Id);
  m->windows_.push_back(std::move(wb.window));
  return m;
}

// ---- windows -------------------------------------------------------------

core::Window& Model::ActiveWindow() {
  for (auto& w : windows_) {
    if (w->Id == activeWindow_) return *w;
  }
  FatalNoWindow();
}

const core::Window& Model::ActiveWindowView() const {
  for (const auto& w : windows_) {
    if (w->Id == activeWindow_) return *w;
  }
  FatalNoWindow();
}

core::Buffer& Model::buf() { return *ActiveWindow().Buffer; }

buffers::Entry& Model::active() {
  buffers::Entry* e = buffers_.Find(ActiveWindow().Buffer);
  // The window always shows a buffer of the list.
  if (e == nullptr) FatalNoWindow();
  return *e;
}
const core::Buffer& Model::Text() { return buf(); }

// ---- lines ---------------------------------------------------------------

core::SharedLines Model::Replace(std::int64_t first, std::int64_t n, core::NewLines lines) {
  ++edits_;
  return active().Replace(first, n, std::move(lines));
}

void Model::Rewrite(const std::shared_ptr<core::LineEdits>& edits) {
  if (edits == nullptr) return;
  buffers::Entry& e = active();
  const std::uint64_t before = e.Buffer->Version();
  e.Rewrite(edits);
  if (e.Buffer->Version() != before) ++edits_;
}

// ---- cursor -------------------------------------------------------------

Position Model::GetCursorPosition() { return ActiveWindow().Cursor; }

// ---- viewport ----------------------------------------------------------------

namespace {

// Sideways: when the cells the cursor covers leave the text area, the
// first column shown moves by half the text width, as many times as bring
// them back (the left edge winning when they cannot all fit), never before
// column 0. The gutter stays where it is. A view scrolled further than
// the cursor line needs (the window was widened, the line shortened)
// moves back by the same steps while the rest of the line still fits.
// With sidescrolloff, that many cells on each side of the cursor count as
// its own: at most a quarter of the area, so that a view moving in steps
// of half the area can always keep both sides.
void adjustScrollX(const Model& m, core::Window& w, CursorCellsMemo& memo) {
  const std::int64_t width = TextAreaWidth(w, m.CurrentSettings());
  if (width <= 0) return;  // no text shows: nothing to keep in view
  const std::int64_t step = std::max<std::int64_t>(1, width / 2);
  const std::int64_t off = std::clamp<std::int64_t>(m.CurrentSettings().SideScrollOff, 0, (width - step) / 2);
  const std::string_view line = w.Buffer->Line(w.Cursor.Line);
  const std::int64_t tabStop = TabStop(m.CurrentSettings().TabSize);
  // Most typing happens in an unscrolled view on plain text: when every
  // byte up to the cursor's is printable ASCII, its cell is its column.
  if (w.ScrollX == 0) {
    const auto size = static_cast<std::int64_t>(line.size());
    const std::int64_t col = std::clamp<std::int64_t>(w.Cursor.Col, 0, size);
    if (SatAdd(col, off) < width) {
      const std::int64_t through = std::min(col + 1, size);
      if (PrintableRunEnd(line, 0, through) == through) return;
    }
  }
  const bool onTabStart = m.CurrentMode() == core::InsertMode;
  const core::Buffer* b = w.Buffer;
  if (memo.Buffer != b || memo.BufferId != b->Id || memo.Changes != b->ChangeCount() ||
      memo.Cursor != w.Cursor || memo.TabStop != tabStop || memo.OnTabStart != onTabStart) {
    memo = CursorCellsMemo{b, b->Id, b->ChangeCount(), w.Cursor, tabStop, onTabStart,
                                  CursorCells(line, w.Cursor.Col, tabStop, onTabStart)};
  }
  CursorPlace cursor = memo.Place;
  cursor.First = std::max<std::int64_t>(0, SatSub(cursor.First, off));
  cursor.Last = SatAdd(cursor.Last, off);
  auto steps = [step](std::int64_t cells) {
    return SatMul(SatAdd(cells / step, cells % step != 0 ? 1 : 0), step);
  };
  std::int64_t x = std::max<std::int64_t>(0, w.ScrollX);
  const std::int64_t right = SatAdd(x, width);  // the first cell past the area
  if (cursor.Last >= right) x = SatAdd(x, steps(SatAdd(SatSub(cursor.Last, right), 1)));
  if (cursor.First < x) x = std::max<std::int64_t>(0, SatSub(x, steps(SatSub(x, cursor.First))));
  if (x > 0) {
    // The line-break cell must lie at or before this for one step back;
    // only the cells from the cursor up to it are walked.
    const std::int64_t last = SatSub(SatAdd(SatSub(x, step), width), 1);
    const CellPos end = Advance(line, cursor.At, INT64_MAX, last, tabStop);
    if (end.Byte >= static_cast<std::int64_t>(line.size()) && end.Cell <= last) {
      const std::int64_t back = SatMul(SatSub(SatSub(SatAdd(x, width), 1), end.Cell) / step, step);
      const std::int64_t back2 = std::max<std::int64_t>(0, SatSub(x, back));
      // Never so far back that the cells kept right of the cursor leave.
      if (cursor.Last < SatAdd(back2, width)) x = back2;
    }
  }
  w.ScrollX = x;
}

// With soft wrap the margins and the window count screen rows. The view
// starts at a line's first row, except when the cursor's line is taller
// than the window: then it starts at the row of that line that keeps the
// cursor's row in sight. Only the lines that can share the screen with
// the cursor are laid out, each no further than the window's height, so
// neither a long line nor a long file is walked.
void adjustScrollWrap(Model& m, core::Window& w, CursorCellsMemo& memo, std::int64_t h) {
  w.ScrollX = 0;
  const core::Settings& s = m.CurrentSettings();
  const core::Buffer& b = *w.Buffer;
  const std::int64_t lineCount = b.LineCount();
  if (lineCount <= 0) return;
  const std::int64_t cy = std::clamp<std::int64_t>(w.Cursor.Line, 0, lineCount - 1);
  const std::int64_t off = std::clamp<std::int64_t>(s.ScrollOff, 0, (h - 1) / 2);
  auto rows = [&](std::int64_t i) { return m.WrappedRows(i, SatAdd(h, 1)); };
  const std::string_view line = b.Line(cy);
  const std::int64_t tabStop = TabStop(s.TabSize);
  const bool onTabStart = m.CurrentMode() == core::InsertMode;
  if (memo.Buffer != &b || memo.BufferId != b.Id || memo.Changes != b.ChangeCount() ||
      memo.Cursor != w.Cursor || memo.TabStop != tabStop || memo.OnTabStart != onTabStart) {
    memo = CursorCellsMemo{&b, b.Id, b.ChangeCount(), w.Cursor, tabStop, onTabStart,
                           CursorCells(line, w.Cursor.Col, tabStop, onTabStart)};
  }
  WrapWalk walk(line, WrapShapeOf(m, w, s, cy));
  walk.SeekCell(memo.Place.First);
  const std::int64_t cr = walk.Row().Index;
  // The rows below the cursor's the margin asks for, as far as there are.
  std::int64_t below = 0;
  for (WrapWalk more = walk; below < off && more.Next();) ++below;
  for (std::int64_t i = cy + 1; below < off && i < lineCount; ++i) below = SatAdd(below, rows(i));
  below = std::min(below, off);
  if (cr + 1 + below > h) {
    // Taller than the window from its start: the view starts inside it.
    const std::int64_t lowest = cr + 1 + below - h;
    const std::int64_t highest = std::max(lowest, cr - std::min(off, cr));
    std::int64_t skip = w.ScrollY == cy ? w.SkipRows : (w.ScrollY < cy ? lowest : highest);
    w.ScrollY = cy;
    w.SkipRows = std::clamp(skip, lowest, highest);
    return;
  }
  w.SkipRows = 0;
  std::int64_t top = std::clamp<std::int64_t>(w.ScrollY, 0, cy);
  // Every line takes a row at least: no more than h lines above can show.
  top = std::max(top, cy - h);
  std::vector<std::int64_t> counts;  // rows of lines top .. cy-1
  std::int64_t total = SatAdd(cr + 1, below);
  for (std::int64_t i = top; i < cy; ++i) {
    counts.push_back(rows(i));
    total = SatAdd(total, counts.back());
  }
  std::size_t k = 0;
  while (total > h && top < cy) {
    total -= counts[k++];
    ++top;
  }
  // The margin above, with whole lines, where they fit.
  std::int64_t above = total - (cr + 1 + below) + cr;
  while (above < off && top > 0) {
    const std::int64_t r = rows(top - 1);
    if (SatAdd(total, r) > h) break;
    --top;
    total += r;
    above += r;
  }
  // No rows left empty below the text while lines above could fill them.
  if (top > 0) {
    std::int64_t used = SatAdd(total - (cr + 1 + below), rows(cy));
    for (std::int64_t i = cy + 1; i < lineCount && used < h; ++i) used = SatAdd(used, rows(i));
    while (used < h && top > 0) {
      const std::int64_t r = rows(top - 1);
      if (SatAdd(used, r) > h) break;
      --top;
      used += r;
    }
  }
  w.ScrollY = top;
}

}  // namespace

namespace {

core::Model::ScreenRow screenRow(const WrapRow& r) { return {r.Index, r.Left, r.Cells, r.Last}; }

}  // namespace

std::int64_t Model::WrappedRows(std::int64_t i, std::int64_t cap) {
  const core::Window& w = ActiveWindow();
  const core::Buffer* b = w.Buffer;
  const WrapShape shape = WrapShapeOf(*this, w, settings_, i);
  // The cursor's line may give its line-break cell a cell of its own
  // where no other line does: it is counted afresh.
  if (i == w.Cursor.Line) return RowsOfLine(b->Line(i), shape, cap);
  const bool listEnd = shape.EndCell;
  RowCountMemo& c = rowCounts_;
  if (c.Buffer != b || c.BufferId != b->Id || c.Changes != b->ChangeCount() || c.Width != shape.Width ||
      c.TabStop != shape.TabStop || c.Lead != shape.ShowBreakCells || c.Cap != cap || c.LineBreak != shape.LineBreak ||
      c.BreakIndent != shape.BreakIndent || c.EndCells != listEnd || c.Rows.size() > 4096) {
    c.Buffer = b;
    c.BufferId = b->Id;
    c.Changes = b->ChangeCount();
    c.Width = shape.Width;
    c.TabStop = shape.TabStop;
    c.Lead = shape.ShowBreakCells;
    c.Cap = cap;
    c.LineBreak = shape.LineBreak;
    c.BreakIndent = shape.BreakIndent;
    c.EndCells = listEnd;
    c.Rows.clear();
  }
  auto [it, fresh] = c.Rows.try_emplace(i, 0);
  if (fresh) it->second = RowsOfLine(b->Line(i), shape, cap);
  return it->second;
}

core::Model::ScreenRow Model::RowOfCell(std::int64_t i, std::int64_t cell) {
  const core::Window& w = ActiveWindow();
  if (i < 0 || i >= w.Buffer->LineCount()) return {};
  if (!settings_.Wrap) return {0, std::max<std::int64_t>(0, w.ScrollX), std::max<std::int64_t>(1, TextAreaWidth(w, settings_)), true};
  WrapWalk walk(w.Buffer->Line(i), WrapShapeOf(*this, w, settings_, i));
  walk.SeekCell(cell);
  return screenRow(walk.Row());
}

core::Model::ScreenRow Model::RowOfLine(std::int64_t i, std::int64_t k) {
  const core::Window& w = ActiveWindow();
  if (i < 0 || i >= w.Buffer->LineCount()) return {};
  if (!settings_.Wrap) return {0, std::max<std::int64_t>(0, w.ScrollX), std::max<std::int64_t>(1, TextAreaWidth(w, settings_)), true};
  WrapWalk walk(w.Buffer->Line(i), WrapShapeOf(*this, w, settings_, i));
  walk.SeekRow(k);
  return screenRow(walk.Row());
}

void Model::AdjustScroll() {
  auto& w = ActiveWindow();
  const std::int64_t h = SatSub(w.Height, 2);
  if (h <= 0) return;
  if (settings_.Wrap) {
    adjustScrollWrap(*this, w, cursorCells_, h);
    return;
  }
  w.SkipRows = 0;
  const std::int64_t off = std::min(settings_.ScrollOff, h / 2);
  const std::int64_t cy = w.Cursor.Line;
  std::int64_t s = w.ScrollY;
  if (cy < SatAdd(s, off)) s = SatSub(cy, off);
  // cy > s + h - off - 1, computed without overflow for any off.
  if (cy > SatSub(SatSub(SatAdd(s, h), off), 1)) s = SatAdd(SatAdd(SatSub(cy, h), off), 1);
  const std::int64_t maxScroll = std::max<std::int64_t>(0, LineCount() - h);
  s = std::min(s, maxScroll);
  if (s < 0) s = 0;
  w.ScrollY = s;
  adjustScrollX(*this, w, cursorCells_);
}

}  // namespace vell::editor
