#include "editor/view.h"

#include <fmt/format.h>
#include <utf8proc.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "core/budget.h"
#include "core/mode.h"
#include "editor/line_cells.h"
#include "editor/search_highlight.h"
#include "syntax/highlighter.h"
#include "tui/style.h"

namespace vell::editor {

using core::SatAdd;
using core::SatSub;

namespace {

// No terminal is wider than this (its width is a 16-bit field): a row
// draws at most this many text cells, whatever a tab stop says.
constexpr std::int64_t kMaxRowCells = 65535;

void appendCodePoint(std::string& out, std::int32_t cp) {
  utf8proc_uint8_t buf[4];
  utf8proc_ssize_t n = utf8proc_encode_char(cp, buf);
  out.append(reinterpret_cast<const char*>(buf), static_cast<std::size_t>(n));
}

// The text written for one character: controls become their pictures (C0
// U+2400+c, DEL U+2421), C1 controls and invalid bytes U+FFFD, so that no
// text can drive the terminal and every character is one visible cell.
void appendShown(std::string& out, const Glyph& g, bool keepNewlines) {
  if (g.Cp < 0) {
    appendCodePoint(out, 0xFFFD);
  } else if (g.Cp == '\n' && keepNewlines) {
    out += '\n';
  } else if (g.Cp < 0x20) {
    appendCodePoint(out, 0x2400 + g.Cp);
  } else if (g.Cp == 0x7F) {
    appendCodePoint(out, 0x2421);
  } else if (g.Cp >= 0x80 && g.Cp <= 0x9F) {
    appendCodePoint(out, 0xFFFD);
  } else {
    out += g.Raw;
  }
}

std::string shown(const Glyph& g) {
  std::string s;
  appendShown(s, g, false);
  return s;
}

// Writes the characters of text from byte pos on that start before byte
// until, as appendShown writes them one by one; runs of printable ASCII,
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
    appendShown(out, g, keepNewlines);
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

// Whether a cell covering bytes [first, last] of line intersects the
// selection. Columns are byte offsets, so a character is selected when any
// of its bytes is; for ASCII this is the single column test.
bool rangeInsideSelection(const Model& m, std::int64_t first, std::int64_t last,
                          std::int64_t line) {
  const auto& w = m.ActiveWindowView();
  const std::int64_t ay = w.Anchor.Line, ax = w.Anchor.Col;
  const std::int64_t cy = w.Cursor.Line, cx = w.Cursor.Col;
  switch (m.CurrentMode()) {
    case core::VisualLineMode:
      return line >= std::min(ay, cy) && line <= std::max(ay, cy);
    case core::VisualMode: {
      core::Position start{ay, ax}, end{cy, cx};
      if (ay > cy || (ay == cy && ax > cx)) std::swap(start, end);
      bool afterStart = line > start.Line || (line == start.Line && last >= start.Col);
      bool beforeEnd = line < end.Line || (line == end.Line && first <= end.Col);
      return afterStart && beforeEnd;
    }
    case core::VisualBlockMode:
      return last >= std::min(ax, cx) && first <= std::max(ax, cx) &&
             line >= std::min(ay, cy) && line <= std::max(ay, cy);
    default:
      return false;
  }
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

// The gutter of buffer line i with the cursor on line cy.
std::string gutter(const Model& m, std::int64_t i, std::int64_t cy) {
  const auto& s = m.CurrentSettings();
  const auto [n, current] = gutterNumber(s, i, cy);
  std::string text = fmt::format("{:>{}} ", n, clampPad(SatSub(s.GutterSize, 1)));
  return m.GutterStyle(current).Render(text);
}

// The cells gutter(m, i, cy) takes: the number, padded to the gutter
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

// The part of a line one row draws, sideways scrolling applied: the
// cells from left on. The row starts at the character that covers cell
// left (or the first one after it) and draws at most kMaxRowBytes bytes
// and kMaxRowCells cells from there.
struct RowPart {
  std::string_view text;    // the line up to the last byte the row may draw
  bool whole = false;       // text is the whole line: its line-break cell may show
  CellPos start;            // the first character drawn, possibly cut by the left edge
  std::int64_t left = 0;    // the first cell shown
  std::int64_t right = 0;   // the cell past the last one drawn
  std::int64_t tabStop = 1;
};

RowPart visiblePart(const Model& m, std::string_view line) {
  RowPart r;
  r.left = std::max<std::int64_t>(0, m.ActiveWindowView().ScrollX);
  r.right = SatAdd(r.left, kMaxRowCells);
  r.tabStop = TabStop(m.CurrentSettings().TabSize);
  // Only the bytes before the first cell shown are walked to find it.
  if (r.left > 0) r.start = Advance(line, CellPos{}, INT64_MAX, r.left, r.tabStop);
  const auto size = static_cast<std::int64_t>(line.size());
  const std::int64_t end = std::min(size, SatAdd(r.start.Byte, kMaxRowBytes));
  r.text = line.substr(0, static_cast<std::size_t>(end));
  r.whole = end == size;
  return r;
}

// The cells [from, to) of a character that takes [at, at + cells): the
// character itself when all of it shows; blanks for a tab, and for a wide
// character cut by an edge of the row.
void appendCells(std::string& out, const Glyph& g, std::int64_t at, std::int64_t cells,
                 std::int64_t from, std::int64_t to) {
  if (g.Cp == '\t' || from > at || to < SatAdd(at, cells)) {
    out.append(static_cast<std::size_t>(std::max<std::int64_t>(0, to - from)), ' ');
  } else {
    appendShown(out, g, false);
  }
}

// A tab's visible cells [from, to), the cell `mark` written by marked(),
// the blanks around it by blanks(n).
template <typename Blanks, typename Marked>
void splitTab(std::int64_t from, std::int64_t to, std::int64_t mark, Blanks&& blanks,
              Marked&& marked) {
  if (mark < from || mark >= to) {
    blanks(to - from);
    return;
  }
  if (mark > from) blanks(mark - from);
  marked();
  if (to > mark + 1) blanks(to - mark - 1);
}

// A row outside the visual modes: at most one styled cell, the cursor's,
// on its line; the rest is copied in runs.
void drawPlainRow(const Model& m, std::string& out, const RowPart& r, std::int64_t cx,
                  std::int64_t lineSize) {
  const auto n = static_cast<std::int64_t>(r.text.size());
  const bool insert = m.CurrentMode() == core::InsertMode;
  CellPos p = r.start;
  while (p.Byte < n && p.Cell < r.right) {
    if (p.Cell >= r.left) {
      // Printable ASCII up to the cursor or the row's end: one cell a byte.
      std::int64_t until = std::min(n, p.Byte + (r.right - p.Cell));
      if (cx >= p.Byte && cx < until) until = cx;
      const std::int64_t run = PrintableRunEnd(r.text, p.Byte, until);
      out.append(r.text.substr(static_cast<std::size_t>(p.Byte), static_cast<std::size_t>(run - p.Byte)));
      p.Cell += run - p.Byte;
      p.Byte = run;
      if (p.Byte >= n || p.Cell >= r.right) break;
    }
    const Glyph g = GlyphAt(r.text, p.Byte);
    const std::int64_t cells = GlyphCells(g, p.Cell, r.tabStop);
    const std::int64_t end = SatAdd(p.Cell, cells);
    const std::int64_t from = std::max(p.Cell, r.left), to = std::min(end, r.right);
    if (cx < g.First || cx > g.Last) {
      appendCells(out, g, p.Cell, cells, from, to);
    } else if (g.Cp == '\t') {
      splitTab(from, to, insert ? p.Cell : end - 1,
               [&](std::int64_t k) { out.append(static_cast<std::size_t>(k), ' '); },
               [&] { out += m.CursorStyle().Render(" "); });
    } else {
      std::string cell;
      appendCells(cell, g, p.Cell, cells, from, to);
      out += m.CursorStyle().Render(cell);
    }
    p = CellPos{g.Last + 1, end};
  }
  // The line-break cell stands just past the whole line.
  if (r.whole && p.Byte >= n && cx == lineSize && p.Cell >= r.left && p.Cell < r.right) {
    out += m.CursorStyle().Render(" ");
  }
}

// Cells written in runs: neighbouring cells of one kind (styled or plain)
// go out as one piece, so a long styled stretch costs about its bytes, not
// a style's control sequences for every character; a marked cell (the
// cursor, the anchor) is a piece of its own.
class CellRuns {
 public:
  CellRuns(std::string& out, tui::Style style) : out_(out), style_(std::move(style)) {}
  // The run the next cells join.
  std::string& Of(bool styled) {
    if (styled != styled_) {
      Flush();
      styled_ = styled;
    }
    return run_;
  }
  void Single(const tui::Style& style, const std::string& cell) {
    Flush();
    out_ += style.Render(cell);
  }
  void Flush() {
    if (run_.empty()) return;
    out_ += styled_ ? style_.Render(run_) : run_;
    run_.clear();
  }

 private:
  std::string& out_;
  tui::Style style_;
  bool styled_ = false;
  std::string run_;
};

// A row in a visual mode, the selected characters in runs.
void drawSelectedRow(const Model& m, std::string& out, const RowPart& r, std::int64_t i,
                     std::int64_t lineSize) {
  const auto& w = m.ActiveWindowView();
  const bool cursorLine = i == w.Cursor.Line;
  const std::int64_t cx = cursorLine ? w.Cursor.Col : -1;
  const std::int64_t ax = i == w.Anchor.Line ? w.Anchor.Col : -1;
  const tui::Style cursor = m.CursorStyle();
  const tui::Style anchor = m.VisualAnchorStyle();
  CellRuns runs(out, m.VisualHighlightStyle());
  const auto n = static_cast<std::int64_t>(r.text.size());
  CellPos p = r.start;
  while (p.Byte < n && p.Cell < r.right) {
    const Glyph g = GlyphAt(r.text, p.Byte);
    const std::int64_t cells = GlyphCells(g, p.Cell, r.tabStop);
    const std::int64_t end = SatAdd(p.Cell, cells);
    const std::int64_t from = std::max(p.Cell, r.left), to = std::min(end, r.right);
    const bool selected = rangeInsideSelection(m, g.First, g.Last, i);
    const tui::Style* mark = nullptr;
    if (cx >= g.First && cx <= g.Last) {
      mark = &cursor;
    } else if (ax >= g.First && ax <= g.Last) {
      mark = &anchor;
    }
    if (mark == nullptr) {
      appendCells(runs.Of(selected), g, p.Cell, cells, from, to);
    } else if (g.Cp == '\t') {
      // The cursor and the anchor stand on a tab's last cell.
      splitTab(from, to, end - 1,
               [&](std::int64_t k) { runs.Of(selected).append(static_cast<std::size_t>(k), ' '); },
               [&] { runs.Single(*mark, " "); });
    } else {
      std::string cell;
      appendCells(cell, g, p.Cell, cells, from, to);
      runs.Single(*mark, cell);
    }
    p = CellPos{g.Last + 1, end};
  }
  // The line-break position is the byte just past the line.
  if (r.whole && p.Byte >= n && p.Cell >= r.left && p.Cell < r.right) {
    if (cx == lineSize) {
      runs.Single(cursor, " ");
    } else if (rangeInsideSelection(m, lineSize, lineSize, i)) {
      runs.Of(true) += ' ';
    }
  }
  runs.Flush();
}

// Cells written in runs of one style each, as CellRuns does for two:
// the text's own look (kind 0), a search match (kind 1), or a syntax
// face (kind 2 on, by face).
class KindRuns {
 public:
  KindRuns(std::string& out, const tui::Style& match, const syntax::Scheme* scheme)
      : out_(out), match_(match), scheme_(scheme) {}
  std::string& Of(int kind) {
    if (kind != kind_) {
      Flush();
      kind_ = kind;
    }
    return run_;
  }
  void Single(const tui::Style& style, const std::string& cell) {
    Flush();
    out_ += style.Render(cell);
  }
  void Flush() {
    if (run_.empty()) return;
    if (kind_ == 0) {
      out_ += run_;
    } else if (kind_ == 1) {
      out_ += match_.Render(run_);
    } else {
      out_ += (*scheme_)[static_cast<std::size_t>(kind_ - 2)].Render(run_);
    }
    run_.clear();
  }

 private:
  std::string& out_;
  const tui::Style& match_;
  const syntax::Scheme* scheme_;
  int kind_ = 0;
  std::string run_;
};

// A row outside the visual modes with search matches or syntax colours
// on it: the matched characters in the match colour over the syntax
// faces, each run of one look one styled piece, the cursor's cell over
// them. matches are byte ranges [first, end), in order; so are faces.
void drawStyledRow(const Model& m, std::string& out, const RowPart& r, std::int64_t cx,
                   std::int64_t lineSize,
                   const std::vector<std::pair<std::int64_t, std::int64_t>>& matches,
                   const syntax::RowFaces* faces) {
  const bool insert = m.CurrentMode() == core::InsertMode;
  const tui::Style cursor = m.CursorStyle();
  const tui::Style matchStyle = m.SearchMatchStyle();
  KindRuns runs(out, matchStyle, &m.SyntaxScheme());
  std::size_t next = 0;  // the first match that may still cover a byte
  std::size_t nextFace = 0;
  auto kindAt = [&](std::int64_t byte) {
    while (next < matches.size() && matches[next].second <= byte) ++next;
    if (next < matches.size() && matches[next].first <= byte) return 1;
    if (faces == nullptr) return 0;
    while (nextFace < faces->size() && (*faces)[nextFace].End <= byte) ++nextFace;
    if (nextFace < faces->size() && (*faces)[nextFace].First <= byte) {
      return 2 + static_cast<int>((*faces)[nextFace].What);
    }
    return 0;
  };
  const auto n = static_cast<std::int64_t>(r.text.size());
  CellPos p = r.start;
  while (p.Byte < n && p.Cell < r.right) {
    const Glyph g = GlyphAt(r.text, p.Byte);
    const std::int64_t cells = GlyphCells(g, p.Cell, r.tabStop);
    const std::int64_t end = SatAdd(p.Cell, cells);
    const std::int64_t from = std::max(p.Cell, r.left), to = std::min(end, r.right);
    const int kind = kindAt(g.First);
    if (cx < g.First || cx > g.Last) {
      appendCells(runs.Of(kind), g, p.Cell, cells, from, to);
    } else if (g.Cp == '\t') {
      splitTab(from, to, insert ? p.Cell : end - 1,
               [&](std::int64_t k) { runs.Of(kind).append(static_cast<std::size_t>(k), ' '); },
               [&] { runs.Single(cursor, " "); });
    } else {
      std::string cell;
      appendCells(cell, g, p.Cell, cells, from, to);
      runs.Single(cursor, cell);
    }
    p = CellPos{g.Last + 1, end};
  }
  if (r.whole && p.Byte >= n && cx == lineSize && p.Cell >= r.left && p.Cell < r.right) {
    runs.Single(cursor, " ");
  }
  runs.Flush();
}

// One text row: the gutter, then the line's cells from the window's first
// text column on, with the cursor and the selection marked.
void drawLine(const Model& m, std::string& out, std::int64_t i, const syntax::RowFaces* faces) {
  const auto& w = m.ActiveWindowView();
  const auto& s = m.CurrentSettings();
  const std::int64_t cy = w.Cursor.Line;
  if (s.Number || s.RelativeNumber) out += gutter(m, i, cy);
  const std::string_view line = w.Buffer->Line(i);
  const RowPart r = visiblePart(m, line);
  const auto size = static_cast<std::int64_t>(line.size());
  if (core::IsVisualMode(m.CurrentMode())) {
    drawSelectedRow(m, out, r, i, size);
    return;
  }
  const std::int64_t cx = i == cy ? w.Cursor.Col : -1;
  // Matches are looked for only in the bytes this row can draw.
  const auto matches = SearchMatchesOnRow(m, i, static_cast<std::int64_t>(r.text.size()));
  if (faces != nullptr && faces->empty()) faces = nullptr;
  if (matches.empty() && faces == nullptr) {
    drawPlainRow(m, out, r, cx, size);
  } else {
    drawStyledRow(m, out, r, cx, size, matches, faces);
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

bool PosInsideSelection(const Model& m, std::int64_t col, std::int64_t line) {
  return rangeInsideSelection(m, col, col, line);
}

std::int64_t TextAreaWidth(const core::Window& w, const core::Settings& s) {
  return SatSub(w.Width, gutterCells(s, w.Cursor.Line, w.Cursor.Line));
}

std::string Model::View() const {
  const auto& w = ActiveWindowView();
  const auto& s = settings_;
  const std::int64_t lineCount = w.Buffer->LineCount();
  const std::int64_t rows = std::min(SatSub(w.Height, 2), kMaxScreenRows);
  std::string out;
  // The syntax faces of the rows on screen, when the buffer has them.
  const std::vector<syntax::RowFaces>* faces = SyntaxRows(w.ScrollY, rows);
  for (std::int64_t r = 0; r < rows; ++r) {
    const std::int64_t i = SatAdd(w.ScrollY, r);
    if (i >= 0 && i < lineCount) {
      const bool shown = faces != nullptr && r < static_cast<std::int64_t>(faces->size());
      drawLine(*this, out, i, shown ? &(*faces)[static_cast<std::size_t>(r)] : nullptr);
    } else if (s.Number || s.RelativeNumber) {
      // A row with no line (past the end, or before the first line when
      // the scroll position is negative).
      out += fmt::format("{:<{}} ", "~", clampPad(SatSub(s.GutterSize, 1)));
    } else {
      out += "~";
    }
    out += "\n";
  }
  out += DrawStatusBar(*this);
  out += "\n";
  out += DrawCommandBar(*this);
  return out;
}

std::string leftBar(const Model& m) {
  std::string bar = fmt::format(" {}", core::ToString(m.CurrentMode()));
  // A macro being recorded says so next to the mode.
  if (const char32_t name = m.MacroRecording()) bar += "  recording @" + core::NameText(name);
  return bar;
}

std::string rightBar(const Model& m) {
  const auto& w = m.ActiveWindowView();
  const std::int64_t cy = w.Cursor.Line, cx = w.Cursor.Col, ay = w.Anchor.Line;
  if (core::IsVisualMode(m.CurrentMode())) {
    std::int64_t span = SatAdd(SatSub(std::max(ay, cy), std::min(ay, cy)), 1);
    return fmt::format("{}:{}  <{}>", cy, cx, span);
  }
  return fmt::format("{}:{} ", cy, cx);
}

std::string DrawStatusBar(const Model& m) {
  std::string left = leftBar(m);
  std::string right = rightBar(m);
  // The file type stands before the position, when there is room for it.
  if (const std::string& ft = m.ActiveWindowView().Buffer->Filetype; !ft.empty()) {
    std::string typed = SafeText(rowPart(ft)) + "  " + right;
    if (SatAdd(static_cast<std::int64_t>(left.size()), tui::TextWidth(typed)) < m.ScreenWidth()) {
      right = std::move(typed);
    }
  }
  const auto used = static_cast<std::int64_t>(left.size() + right.size());
  std::int64_t gap = SatSub(m.ScreenWidth(), used);
  if (gap <= 0) return "";
  // The file part follows the mode after two blanks and keeps one blank
  // before the position.
  const std::string file = filePart(*m.ActiveWindowView().Buffer, SatSub(gap, 3));
  if (!file.empty()) {
    left += "  " + file;
    gap = SatSub(gap, 2 + tui::TextWidth(file));
  }
  return left + std::string(static_cast<std::size_t>(std::min(gap, kMaxPadCells)), ' ') + right;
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
        appendShown(out, g, false);
      }
    });
    if (cur >= static_cast<std::int64_t>(cmd.size())) out += m.CursorStyle().Render(" ");
    if (!m.SearchView().IncrementalNote.empty()) out += "  " + m.SearchView().IncrementalNote;
    return out;
  }
  if (const auto& err = m.ShownError()) {
    return m.CommandErrorStyle().Render(SafeText(rowPart(err->message)));
  }
  const std::string& output = m.ShownOutput();
  if (!isBlank(output)) return SafeText(rowPart(output), true);
  if (isBlank(cmd)) return "";
  return ":" + SafeText(rowPart(cmd));
}

}  // namespace vell::editor
