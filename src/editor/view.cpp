#include "editor/view.h"

#include <fmt/format.h>
#include <utf8proc.h>

#include <algorithm>
#include <charconv>
#include <utility>
#include <vector>

#include "core/budget.h"
#include "core/character.h"
#include "core/mode.h"
#include "core/offsets.h"
#include "editor/faces.h"
#include "editor/line_cells.h"
#include "editor/message_area.h"
#include "editor/row_drawer.h"
#include "editor/row_faces.h"
#include "editor/search_highlight.h"
#include "editor/wrap_rows.h"
#include "search/search_state.h"
#include "tui/style.h"
#include "tui/styled_row.h"

namespace vell::editor {

using core::SatAdd;
using core::SatSub;

namespace {

// No terminal is wider than this (its width is a 16-bit field): a row
// draws at most this many text cells, whatever a tab stop says.
constexpr std::int64_t kMaxRowCells = 65535;

std::string shown(const Glyph& g) {
  std::string s;
  AppendShown(s, g, false);
  return s;
}

// Writes the characters of text from byte pos on that start before byte
// until, as AppendShown writes them one by one; runs of printable ASCII,
// which show as themselves, are copied whole, so a long line costs little
// more than its bytes. Gives where it stopped: the start of the first
// character that holds or follows byte until.
std::int64_t appendPlain(std::string& out, std::string_view text, std::int64_t pos,
                         std::int64_t until, bool keepNewlines) {
  until = std::min(until, static_cast<std::int64_t>(text.size()));
  while (pos < until) {
    const std::int64_t run = PrintableRunEnd(text, pos, until);
    out.append(text.substr(static_cast<std::size_t>(pos), static_cast<std::size_t>(run - pos)));
    pos = run;
    if (pos >= until) break;
    Glyph g = GlyphAt(text, pos);
    if (g.Last >= until) break;
    AppendShown(out, g, keepNewlines);
    pos = g.Last + 1;
  }
  return pos;
}

void appendPlain(std::string& out, std::string_view text, bool keepNewlines) {
  appendPlain(out, text, 0, static_cast<std::int64_t>(text.size()), keepNewlines);
}

// Calls f(glyph) for each character of text.
template <typename F>
void forEachGlyph(std::string_view text, F&& f) {
  const auto size = static_cast<std::int64_t>(text.size());
  for (std::int64_t pos = 0; pos < size;) {
    Glyph g = GlyphAt(text, pos);
    f(g);
    pos = g.Last + 1;
  }
}

// Unicode's White_Space property.
bool isWhiteSpace(std::int32_t cp) {
  return (cp >= 0x09 && cp <= 0x0D) || cp == 0x20 || cp == 0x85 || cp == 0xA0 ||
         cp == 0x1680 || (cp >= 0x2000 && cp <= 0x200A) || cp == 0x2028 || cp == 0x2029 ||
         cp == 0x202F || cp == 0x205F || cp == 0x3000;
}

bool isBlank(std::string_view text) {
  const auto size = static_cast<std::int64_t>(text.size());
  for (std::int64_t pos = 0; pos < size;) {
    const Glyph g = GlyphAt(text, pos);
    if (!isWhiteSpace(g.Cp)) return false;
    pos = g.Last + 1;
  }
  return true;
}

// The part of a command-bar text that any terminal can show (see
// kMaxRowBytes): the bar is one row.
std::string_view rowPart(std::string_view text) {
  return text.substr(0, static_cast<std::size_t>(kMaxRowBytes));
}

// A confirmed substitution's question on the one row it has: when the
// replacement makes it too wide, the replacement is cut, with "…", so the
// answers it offers (from the last " (" on) stay in sight.
std::string confirmQuestion(std::string_view question, std::int64_t width) {
  const std::string whole = SafeText(rowPart(question));
  if (tui::TextWidth(whole) <= width) return whole;
  const std::size_t cut = whole.rfind(" (");
  if (cut == std::string::npos) return whole;
  const std::string tail = whole.substr(cut);
  const std::int64_t room = SatSub(SatSub(width, tui::TextWidth(tail)), 1);
  std::string head;
  std::int64_t used = 0;
  bool full = false;
  forEachGlyph(std::string_view(whole).substr(0, cut), [&](const Glyph& g) {
    const std::int64_t cells = GlyphCells(g, used, 1);
    if (full || used + cells > room) {
      full = true;
      return;
    }
    used += cells;
    head += g.Raw;
  });
  return head + "\xe2\x80\xa6" + tail;  // …
}

std::int64_t clampPad(std::int64_t cells) { return std::clamp<std::int64_t>(cells, 0, kMaxPadCells); }

// The number the gutter shows for buffer line i with the cursor on line
// cy, and whether it is the cursor's (which has its own colour).
std::pair<std::int64_t, bool> gutterNumber(const core::Settings& s, std::int64_t i,
                                           std::int64_t cy) {
  if (!s.RelativeNumber) return {SatAdd(i, 1), i == cy};
  if (i > cy) return {SatSub(i, cy), false};
  if (i == cy) return {s.Number ? SatAdd(i, 1) : 0, true};
  return {SatSub(cy, i), false};
}

// The cells the gutter of line i takes: the number, padded to the gutter
// size, and a blank (a number wider than the gutter widens it).
std::int64_t gutterCells(const core::Settings& s, std::int64_t i, std::int64_t cy) {
  if (!s.Number && !s.RelativeNumber) return 0;
  const std::int64_t pad = clampPad(SatSub(s.GutterSize, 1));
  std::int64_t n = gutterNumber(s, i, cy).first;
  // Most numbers fit the gutter's own width: no need to count digits.
  constexpr std::int64_t kPowers[] = {1, 10, 100, 1000, 10000, 100000, 1000000};
  if (pad >= 1 && pad < 7 && n < kPowers[pad]) return pad + 1;
  std::int64_t digits = 1;
  for (; n >= 10; n /= 10) ++digits;
  return std::max(digits, pad) + 1;
}

// The cells of the gutter that fits every line of b: the number of its
// last line (no number shown is larger), padded to the gutter size.
std::int64_t widestGutter(const core::Settings& s, const core::Buffer& b) {
  if (!s.Number && !s.RelativeNumber) return 0;
  std::int64_t digits = 1;
  for (std::int64_t n = b.LineCount(); n >= 10; n /= 10) ++digits;
  return std::max(digits, clampPad(SatSub(s.GutterSize, 1))) + 1;
}

// The gutter of line i into out: its number right-aligned, then a blank,
// at least `least` cells (a wrapped window's gutter has one width), cut
// at width; continuation rows (number false) get blanks. Gives the cells
// the gutter takes.
std::int64_t drawGutter(const Model& m, const core::Settings& s, const core::Window& w,
                        tui::StyledRow& out, std::int64_t i, std::int64_t width,
                        std::int64_t least = 0, bool number = true) {
  const core::Mode mode = m.CurrentMode();
  std::int64_t used = 0;
  if (s.Number || s.RelativeNumber) {
    const auto [n, current] = gutterNumber(s, i, w.Cursor.Line);
    // The number right-aligned in the gutter's width, then a blank.
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, n).ptr;
    const auto len = static_cast<std::int64_t>(end - digits);
    const std::int64_t pad = std::max(clampPad(SatSub(s.GutterSize, 1)), least - 1);
    used = std::max(pad, len) + 1;
    // ASCII: one cell a byte, cut at the window's edge.
    const std::int64_t shown = std::min(used, std::max<std::int64_t>(0, width));
    if (shown > 0) {
      std::string& text = out.Tail(FaceStyle(current && number ? Face::GutterCurrent : Face::Gutter, mode));
      const std::size_t at = text.size();
      text.append(static_cast<std::size_t>(std::max<std::int64_t>(0, pad - len)), ' ');
      if (number) {
        text.append(digits, end);
      } else {
        text.append(static_cast<std::size_t>(len), ' ');
      }
      text += ' ';
      text.resize(at + static_cast<std::size_t>(shown));
    }
  }
  return std::min<std::int64_t>(used, std::max<std::int64_t>(width, 0));
}

// Line i's cells [left, left + cells) into out, from `from` (a character
// start at or before left), in the faces of the providers.
std::int64_t drawCells(const Model& m, const core::Settings& s, const core::Window& w, bool active,
                       tui::StyledRow& out, std::int64_t i, CellPos from, std::int64_t left,
                       std::int64_t cells) {
  std::int64_t written = 0;
  const std::string_view line = w.Buffer->Line(i);
  cells = std::min(cells, kMaxRowCells);
  if (cells <= 0) return 0;
  const core::Mode mode = m.CurrentMode();
  RowSlice r = SliceRow(line, from, left, cells, TabStop(s.TabSize), kMaxRowBytes);
  core::ListMarks marks;
  if (s.List) {
    std::string error;
    marks = core::ParseListChars(s.ListChars, error);
    r.List = &marks;
    std::size_t last = line.find_last_not_of(" \t");
    r.TrailFrom = last == std::string_view::npos ? 0 : static_cast<std::int64_t>(last + 1);
  }
  const auto drawn = static_cast<std::int64_t>(r.Text.size());
  const RowAsk ask{m, w, active, i, r.Start.Byte, r.Whole ? SatAdd(drawn, 1) : drawn, cells};
  DrawRowCells(out, r, RowRuns(ask), mode, &written);
  return written;
}

// One text row of window w: the gutter, then line i's cells from the
// window's first text column on, in at most width cells.
std::int64_t drawLine(const Model& m, const core::Settings& s, const core::Window& w, bool active,
                      tui::StyledRow& out, std::int64_t i, std::int64_t width) {
  const std::int64_t used = drawGutter(m, s, w, out, i, width);
  return used + drawCells(m, s, w, active, out, i, CellPos{}, w.ScrollX, SatSub(width, used));
}

// The rows of window w's text area with soft wrap: from the window's top
// line (from its row SkipRows, when a line taller than the window holds
// the cursor), each line over as many rows as its cells need, its number
// on the first; only the rows shown are laid out.
template <typename Emit>
void drawWrapped(const Model& m, const core::Settings& s, const core::Window& w, bool active,
                 std::int64_t width, std::int64_t rows, Emit&& out, bool pad) {
  const std::int64_t lineCount = w.Buffer->LineCount();
  const std::int64_t gutter = std::min(widestGutter(s, *w.Buffer), std::max<std::int64_t>(0, width));
  const std::string showBreak = SafeText(rowPart(s.ShowBreak));
  const std::int64_t showCells = tui::TextWidth(showBreak);
  const core::Mode mode = m.CurrentMode();
  std::int64_t r = 0;
  for (std::int64_t i = std::max<std::int64_t>(0, w.ScrollY); r < rows && i < lineCount; ++i) {
    WrapWalk walk(w.Buffer->Line(i), WrapShapeOf(m, w, s, i));
    if (i == w.ScrollY && w.SkipRows > 0) walk.SeekRow(w.SkipRows);
    do {
      const WrapRow& row = walk.Row();
      tui::StyledRow line;
      std::int64_t cells = drawGutter(m, s, w, line, i, width, gutter, row.Index == 0);
      if (row.Lead > 0 && cells < width) {
        // The showbreak text where it fits, then the indent as blanks.
        const std::int64_t lead = std::min(row.Lead, width - cells);
        std::int64_t shown = 0;
        if (showCells > 0 && showCells <= lead) {
          line.Append(showBreak, FaceStyle(Face::ListMark, mode));
          shown = showCells;
        }
        line.Blanks(lead - shown);
        cells += lead;
      }
      const std::int64_t room = std::min(row.Cells, SatSub(width, cells));
      cells += drawCells(m, s, w, active, line, i, row.Start, row.Left, room);
      if (pad) line.Blanks(width - cells);
      out(std::move(line));
      ++r;
    } while (r < rows && walk.Next());
  }
  for (; r < rows; ++r) {
    tui::StyledRow row;
    std::string tilde = "~";
    if (gutter > 0) tilde = fmt::format("{:<{}}", "~", gutter);
    if (static_cast<std::int64_t>(tilde.size()) > width) tilde.resize(static_cast<std::size_t>(std::max<std::int64_t>(0, width)));
    row.Append(tilde);
    if (pad) row.Blanks(width - static_cast<std::int64_t>(tilde.size()));
    out(std::move(row));
  }
}

// The rows of window w's text area: rows rows of width cells each, a row
// past the buffer's end (or before its start) a tilde; each handed to
// out as it is made.
template <typename Emit>
void drawTextArea(const Model& m, const core::Window& w, bool active, std::int64_t width,
                  std::int64_t rows, Emit&& out, bool pad = false) {
  const core::Settings s = m.SettingsOf(w);
  if (s.Wrap) {
    drawWrapped(m, s, w, active, width, rows, out, pad);
    return;
  }
  const std::int64_t lineCount = w.Buffer->LineCount();
  for (std::int64_t r = 0; r < rows; ++r) {
    tui::StyledRow row;
    const std::int64_t i = SatAdd(w.ScrollY, r);
    std::int64_t cells = 0;
    if (i >= 0 && i < lineCount) {
      cells = drawLine(m, s, w, active, row, i, width);
    } else {
      std::string tilde = "~";
      if (s.Number || s.RelativeNumber) tilde = fmt::format("{:<{}} ", "~", clampPad(SatSub(s.GutterSize, 1)));
      if (static_cast<std::int64_t>(tilde.size()) > width) tilde.resize(static_cast<std::size_t>(std::max<std::int64_t>(0, width)));
      cells = static_cast<std::int64_t>(tilde.size());
      row.Append(tilde);
    }
    // A window beside another fills its width.
    if (pad) row.Blanks(width - cells);
    out(std::move(row));
  }
}

// What the status bar tells of a file buffer after its name.
std::string fileFlags(const core::Buffer& b) {
  std::string f;
  if (b.Modified) f += " [+]";
  if (b.NewFile) f += " [New]";
  if (b.Dos) f += " [dos]";
  if (b.ReadOnly) f += " [RO]";
  return f;
}

// The buffer's file name and flags in at most room cells, "" for a buffer
// without a file name. When the whole does not fit, the name is cut first:
// its end stays, after a "<"; then it goes, and the flags last.
std::string filePart(const core::Buffer& b, std::int64_t room) {
  if (b.Filename.empty()) return "";
  const std::string flags = fileFlags(b);
  const auto flagCells = static_cast<std::int64_t>(flags.size());
  // A name longer than any row is cut to its end first, on a character
  // boundary where the text allows.
  std::string_view name = b.Filename;
  bool cut = false;
  if (name.size() > static_cast<std::size_t>(kMaxRowBytes)) {
    name = name.substr(name.size() - static_cast<std::size_t>(kMaxRowBytes));
    for (int k = 0; k < 3 && !name.empty() && (static_cast<unsigned char>(name[0]) & 0xC0) == 0x80; ++k) {
      name.remove_prefix(1);
    }
    cut = true;
  }
  const std::string safe = SafeText(name);
  if (!cut && tui::TextWidth(safe) + flagCells <= room) return safe + flags;
  if (room - flagCells >= 2) {
    // The longest end of the name that fits beside the "<", if any does.
    const std::int64_t budget = room - flagCells - 1;
    std::vector<std::pair<std::int64_t, std::int64_t>> glyphs;  // start, cells
    forEachGlyph(safe, [&](const Glyph& g) { glyphs.emplace_back(g.First, GlyphCells(g, 0, 1)); });
    std::int64_t used = 0;
    std::size_t from = glyphs.size();
    while (from > 0 && used + glyphs[from - 1].second <= budget) used += glyphs[--from].second;
    if (from < glyphs.size()) {
      return "<" + safe.substr(static_cast<std::size_t>(glyphs[from].first)) + flags;
    }
  }
  if (!flags.empty() && flagCells - 1 <= room) return flags.substr(1);
  return "";
}

}  // namespace

std::string SafeText(std::string_view text, bool keepNewlines) {
  std::string out;
  out.reserve(text.size());
  appendPlain(out, text, keepNewlines);
  return out;
}

std::int64_t TextAreaWidth(const core::Window& w, const core::Settings& s) {
  if (s.Wrap && w.Buffer != nullptr) return SatSub(w.Width, widestGutter(s, *w.Buffer));
  return SatSub(w.Width, gutterCells(s, w.Cursor.Line, w.Cursor.Line));
}

WrapShape WrapShapeOf(const Model& m, const core::Window& w, const core::Settings& s, std::int64_t i) {
  WrapShape shape;
  shape.Width = std::max<std::int64_t>(1, std::min(TextAreaWidth(w, s), kMaxRowCells));
  shape.TabStop = TabStop(s.TabSize);
  shape.LineBreak = s.LineBreak;
  shape.BreakIndent = s.BreakIndent;
  if (!s.ShowBreak.empty()) shape.ShowBreakCells = tui::TextWidth(SafeText(rowPart(s.ShowBreak)));
  // The line-break cell takes a cell of its own where it shows a mark or
  // where the cursor stands past the last character (typing at the end).
  bool endCell = false;
  if (s.List) {
    std::string error;
    endCell = !core::ParseListChars(s.ListChars, error).Eol.empty();
  }
  if (!endCell && w.Buffer != nullptr && i == w.Cursor.Line && i >= 0 && i < w.Buffer->LineCount()) {
    endCell = w.Cursor.Col >= core::Len(w.Buffer->Line(i)) && w.Cursor.Col > 0;
  }
  (void)m;
  shape.EndCell = endCell;
  return shape;
}

std::int64_t WrappedCursorRow(const Model& m) {
  const core::Window& w = m.ActiveWindowView();
  const core::Settings& s = m.CurrentSettings();
  const std::int64_t h = std::max<std::int64_t>(0, SatSub(w.Height, 2));
  const std::int64_t cy = w.Cursor.Line;
  if (cy < w.ScrollY) return -1;
  const std::string_view line = w.Buffer->Line(cy);
  const CursorPlace place = CursorCells(line, w.Cursor.Col, TabStop(s.TabSize), m.CurrentMode() == core::InsertMode);
  WrapWalk walk(line, WrapShapeOf(m, w, s, cy));
  walk.SeekCell(place.First);
  std::int64_t row = walk.Row().Index - (cy == w.ScrollY ? w.SkipRows : 0);
  if (cy == w.ScrollY) return row;
  row = SatAdd(row, RowsOfLine(w.Buffer->Line(w.ScrollY), WrapShapeOf(m, w, s, w.ScrollY), SatAdd(h, 1)) - w.SkipRows);
  for (std::int64_t i = w.ScrollY + 1; i < cy && row <= h; ++i) {
    row = SatAdd(row, RowsOfLine(w.Buffer->Line(i), WrapShapeOf(m, w, s, i), SatAdd(h, 1)));
  }
  return std::min(row, SatAdd(h, 1));
}

std::string Model::View() const {
  if (layout_.Count() > 1) return viewOfWindows();
  const auto& w = ActiveWindowView();
  std::int64_t rows = std::min(SatSub(w.Height, 2), kMaxScreenRows);
  // A message longer than the command bar takes rows from the bottom of
  // the text area, the status bar staying above it, and the last row
  // holds the prompt.
  std::int64_t shownFrom = 0, shownRows = 0;
  const bool area = MessageAreaOpen();
  const std::vector<std::string>& message = MessageRows();
  if (area) {
    const std::int64_t page = std::max<std::int64_t>(1, SatSub(winH_, 1));
    const auto total = static_cast<std::int64_t>(message.size());
    shownFrom = std::clamp<std::int64_t>(messageTop_, 0, std::max<std::int64_t>(0, total - page));
    shownRows = std::min(page, total - shownFrom);
    rows = std::min(rows, std::max<std::int64_t>(0, SatSub(SatSub(winH_, 2), shownRows)));
  }
  std::string out;
  drawTextArea(*this, w, true, w.Width, rows, [&](tui::StyledRow&& row) {
    row.RenderTo(out);
    out += "\n";
  });
  if (!area || SatSub(winH_, 1) > shownRows) {
    const bool menu = mode_ == core::CommandMode && search_.Menu.Active;
    out += menu ? DrawCommandMenu(*this) : DrawStatusBar(*this);
    out += "\n";
  }
  bool error = false;
  (void)shownMessage(error);
  const tui::Style& look = FaceStyle(error ? Face::Error : Face::Message, mode_);
  for (std::int64_t k = 0; k < shownRows; ++k) {
    out += look.Render(message[static_cast<std::size_t>(shownFrom + k)]);
    out += "\n";
  }
  out += DrawCommandBar(*this);
  return out;
}

std::string DrawCommandMenu(const Model& m) {
  const core::CommandMenu& menu = m.SearchView().Menu;
  const std::int64_t width = m.ScreenWidth();
  std::vector<std::string> labels;
  std::vector<std::int64_t> cells;
  for (const std::string& l : menu.Labels) {
    labels.push_back(SafeText(rowPart(l)));
    cells.push_back(tui::TextWidth(labels.back()));
  }
  const auto n = static_cast<std::int64_t>(labels.size());
  const std::int64_t selected = menu.Selected;
  // The first candidate shown: the earliest from which the selected one
  // still fits, with room for the two marks.
  auto fitsFrom = [&](std::int64_t first, std::int64_t last) {
    std::int64_t used = first > 0 ? 2 : 0;
    for (std::int64_t i = first; i <= last; ++i) used += cells[static_cast<std::size_t>(i)] + (i > first ? 2 : 0);
    return used + (last + 1 < n ? 2 : 0) <= width;
  };
  std::int64_t first = 0;
  while (selected > first && !fitsFrom(first, selected)) ++first;
  std::string out = first > 0 ? "< " : "";
  std::int64_t used = first > 0 ? 2 : 0;
  for (std::int64_t i = first; i < n; ++i) {
    const std::int64_t need = cells[static_cast<std::size_t>(i)] + (i > first ? 2 : 0);
    const std::int64_t more = i + 1 < n ? 2 : 0;
    if (used + need + more > width) {
      out += " >";
      return out;
    }
    if (i > first) out += "  ";
    const std::string& l = labels[static_cast<std::size_t>(i)];
    out += i == selected ? m.CursorStyle().Render(l) : l;
    used += need;
  }
  return out;
}

std::string leftBar(const Model& m) {
  std::string bar = fmt::format(" {}", core::ToString(m.CurrentMode()));
  // A macro being recorded says so next to the mode.
  if (const char32_t name = m.MacroRecording()) bar += "  recording @" + core::NameText(name);
  return bar;
}

// The cursor's column as the screen counts it: the first cell of the
// character under it (a tab's first cell), from 0; past the line's end
// one cell a byte. Plain ASCII without tabs is its byte column.
std::int64_t cursorCell(const core::Window& w, std::int64_t tabSize) {
  const std::int64_t cx = w.Cursor.Col;
  if (w.Buffer == nullptr || cx <= 0 || w.Cursor.Line < 0 || w.Cursor.Line >= w.Buffer->LineCount()) return cx;
  const std::string_view line = w.Buffer->Line(w.Cursor.Line);
  const auto size = static_cast<std::int64_t>(line.size());
  const std::int64_t upTo = std::min(cx, size);
  if (PrintableRunEnd(line, 0, upTo) == upTo) return cx;
  return SatAdd(core::CellOfColumn(line, upTo, TabStop(tabSize)), cx - upTo);
}

std::string rightBar(const Model& m) {
  const auto& w = m.ActiveWindowView();
  const std::int64_t cy = w.Cursor.Line, ay = w.Anchor.Line;
  const std::int64_t cx = cursorCell(w, m.CurrentSettings().TabSize);
  if (core::IsVisualMode(m.CurrentMode())) {
    std::int64_t span = SatAdd(SatSub(std::max(ay, cy), std::min(ay, cy)), 1);
    return fmt::format("{}:{}  <{}>", cy, cx, span);
  }
  return fmt::format("{}:{} ", cy, cx);
}

namespace {

// The status line of window w, width cells: for the active window the
// mode, the file and the cursor's place (and a recording macro); for
// another its file and place. Empty when the parts do not fit. The file
// type stands before the place, when there is room for it.
std::string statusLine(const Model& m, const core::Window& w, std::int64_t width, bool active) {
  std::string left = active ? leftBar(m) : std::string();
  std::string right =
      active ? rightBar(m)
             : std::to_string(w.Cursor.Line) + ":" + std::to_string(cursorCell(w, m.SettingsOf(w).TabSize)) + " ";
  if (const std::string& ft = w.Buffer->Filetype; !ft.empty()) {
    std::string typed = SafeText(rowPart(ft)) + "  " + right;
    if (SatAdd(static_cast<std::int64_t>(left.size()), tui::TextWidth(typed)) < width) {
      right = std::move(typed);
    }
  }
  const auto used = static_cast<std::int64_t>(left.size() + right.size());
  std::int64_t gap = SatSub(width, used);
  if (gap <= 0) return "";
  // The file part follows the mode after two blanks and keeps one blank
  // before the position.
  const std::string file = filePart(*w.Buffer, SatSub(gap, 3));
  if (!file.empty()) {
    left += "  " + file;
    gap = SatSub(gap, 2 + tui::TextWidth(file));
  }
  return left + std::string(static_cast<std::size_t>(std::min(gap, kMaxPadCells)), ' ') + right;
}

// The rows above the command line with every window in its place: its
// text rows, its status line (the active one highlighted), and the
// separator columns between windows side by side; each row rendered to
// out and ended with a line break. Rows from messageFrom on are the
// message area's (messageRows, rendered).
void drawWindows(const Model& m, std::int64_t rows, std::string& out, std::int64_t messageFrom,
                 const std::vector<std::string>& messageRows) {
  // Each screen row is rendered into a string of its own as its pieces
  // come, the windows and separators taken from left to right, so a row's
  // pieces arrive in the order they stand. The strings are kept from one
  // screen to the next.
  thread_local std::vector<std::string> lines;
  lines.resize(static_cast<std::size_t>(std::max<std::int64_t>(rows, 0)));
  for (std::string& l : lines) l.clear();
  auto into = [&](std::int64_t row) -> std::string* {
    return row >= 0 && row < rows && row < messageFrom ? &lines[static_cast<std::size_t>(row)] : nullptr;
  };
  struct Piece {
    std::int64_t Left;
    const core::Window* W;        // a window, or null for a separator
    Layout::Separator Sep;
  };
  std::vector<Piece> pieces;
  pieces.reserve(m.WindowList().size() * 2);
  for (const auto& wp : m.WindowList()) pieces.push_back({wp->Left, wp.get(), {}});
  for (const auto& sep : m.WindowLayout().Separators()) pieces.push_back({sep.Left, nullptr, sep});
  // A handful of pieces: sorted in place, equal ones keeping their order.
  for (std::size_t i = 1; i < pieces.size(); ++i) {
    for (std::size_t j = i; j > 0 && pieces[j].Left < pieces[j - 1].Left; --j) std::swap(pieces[j], pieces[j - 1]);
  }
  // The separator's cell, rendered once.
  static const std::string bar = FaceStyle(Face::Separator, core::NormalMode).Render("|");
  for (const Piece& p : pieces) {
    if (p.W == nullptr) {
      for (std::int64_t k = 0; k < p.Sep.Height; ++k) {
        if (std::string* to = into(p.Sep.Top + k)) *to += bar;
      }
      continue;
    }
    const core::Window& w = *p.W;
    const std::int64_t height = w.Height - 1;  // text rows and the status line
    if (w.Width <= 0 || height <= 0) continue;
    const bool active = w.Id == m.ActiveWindowId();
    std::int64_t k = 0;
    drawTextArea(m, w, active, w.Width, std::min(height - 1, SatSub(messageFrom, w.Top)), [&](tui::StyledRow&& row) {
      if (std::string* to = into(w.Top + k)) row.RenderTo(*to);
      ++k;
    }, true);
    std::string* to = into(w.Top + height - 1);
    if (to == nullptr) continue;
    const tui::Style& look = FaceStyle(active ? Face::StatusActive : Face::StatusInactive, m.CurrentMode());
    // The line is exactly the width, or empty where its parts do not fit.
    const std::string line = statusLine(m, w, w.Width, active);
    if (line.empty()) {
      look.RenderTo(*to, std::string(static_cast<std::size_t>(std::min(w.Width, kMaxPadCells)), ' '));
    } else {
      look.RenderTo(*to, line);
    }
  }
  for (std::int64_t r = 0; r < rows; ++r) {
    out += r >= messageFrom ? messageRows[static_cast<std::size_t>(r - messageFrom)] : lines[static_cast<std::size_t>(r)];
    out += "\n";
  }
}

}  // namespace

std::string DrawStatusBar(const Model& m) {
  return statusLine(m, m.ActiveWindowView(), m.ScreenWidth(), true);
}

std::string Model::viewOfWindows() const {
  const std::int64_t rows = std::min(SatSub(winH_, 1), kMaxScreenRows);
  // A message longer than the command bar covers the bottom rows.
  std::vector<std::string> shownRows;
  if (MessageAreaOpen()) {
    const std::vector<std::string>& message = MessageRows();
    const std::int64_t page = std::max<std::int64_t>(1, SatSub(winH_, 1));
    const auto total = static_cast<std::int64_t>(message.size());
    const std::int64_t from = std::clamp<std::int64_t>(messageTop_, 0, std::max<std::int64_t>(0, total - page));
    const std::int64_t shown = std::min({page, total - from, std::max<std::int64_t>(rows, 0)});
    bool error = false;
    (void)shownMessage(error);
    const tui::Style& look = FaceStyle(error ? Face::Error : Face::Message, mode_);
    for (std::int64_t k = 0; k < shown; ++k) shownRows.push_back(look.Render(message[static_cast<std::size_t>(from + k)]));
  }
  std::string out;
  out.reserve(static_cast<std::size_t>(std::max<std::int64_t>(0, winW_ + 16) * std::max<std::int64_t>(0, winH_)));
  drawWindows(*this, rows, out, rows - static_cast<std::int64_t>(shownRows.size()), shownRows);
  out += DrawCommandBar(*this);
  return out;
}

std::string DrawCommandBar(const Model& m) {
  const std::string& cmd = m.CommandText();
  if (m.CurrentMode() == core::CommandMode) {
    const std::int64_t cur = m.CommandCursorAt();
    std::string out(1, m.SearchView().Prompt);
    forEachGlyph(rowPart(cmd), [&](const Glyph& g) {
      if (cur >= g.First && cur <= g.Last) {
        out += m.CursorStyle().Render(shown(g));
      } else {
        AppendShown(out, g, false);
      }
    });
    if (cur >= static_cast<std::int64_t>(cmd.size())) out += m.CursorStyle().Render(" ");
    if (!m.SearchView().IncrementalNote.empty()) out += "  " + m.SearchView().IncrementalNote;
    return out;
  }
  if (m.MessageAreaOpen()) {
    // The message stands above; this row says how to go on.
    const std::int64_t page = std::max<std::int64_t>(1, SatSub(m.ScreenHeight(), 1));
    const auto total = static_cast<std::int64_t>(m.MessageRows().size());
    const bool more = m.MessageTop() < total - page;
    return FaceStyle(Face::Prompt, m.CurrentMode()).Render(more ? kMorePrompt : kContinuePrompt);
  }
  if (const auto& err = m.ShownError()) {
    return m.CommandErrorStyle().Render(SafeText(rowPart(err->message)));
  }
  const std::string& output = m.ShownOutput();
  if (m.SearchView().Confirm && !isBlank(output)) return confirmQuestion(output, m.ScreenWidth());
  if (!isBlank(output)) return SafeText(rowPart(output), true);
  if (isBlank(cmd)) return "";
  return ":" + SafeText(rowPart(cmd));
}

}  // namespace vell::editor
