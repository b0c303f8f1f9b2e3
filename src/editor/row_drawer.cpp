#include "editor/row_drawer.h"

#include <utf8proc.h>

#include <algorithm>

#include "core/budget.h"
#include "core/character.h"

namespace vell::editor {

using core::SatAdd;

namespace {

void appendCodePoint(std::string& out, std::int32_t cp) {
  utf8proc_uint8_t buf[4];
  utf8proc_ssize_t n = utf8proc_encode_char(cp, buf);
  out.append(reinterpret_cast<const char*>(buf), static_cast<std::size_t>(n));
}

// The cells [from, to) of a character that takes [at, at + cells): the
// character itself when all of it shows; blanks for a tab, and for a wide
// character cut by an edge of the row.
void appendCells(std::string& out, const Glyph& g, std::int64_t at, std::int64_t cells,
                 std::int64_t from, std::int64_t to) {
  if (g.Cp == '\t' || from > at || to < SatAdd(at, cells)) {
    out.append(static_cast<std::size_t>(std::max<std::int64_t>(0, to - from)), ' ');
  } else {
    AppendShown(out, g, false);
  }
}

// The face of a character covering bytes [first, last]: the highest run
// over any of its bytes. runs[k] is the first run that may reach first.
const MergedRun* faceOf(const std::vector<MergedRun>& runs, std::size_t k, std::int64_t first,
                        std::int64_t last) {
  const MergedRun* best = nullptr;
  for (; k < runs.size() && runs[k].First <= last; ++k) {
    if (runs[k].End > first && (best == nullptr || runs[k].Rank > best->Rank)) best = &runs[k];
  }
  return best;
}

}  // namespace

// The text written for one character: controls become their pictures (C0
// U+2400+c, DEL U+2421), C1 controls, invalid bytes and the zero-width
// format characters (the bidirectional controls among them) U+FFFD, so
// that no text can drive the terminal or reorder the row and every
// character is a visible cell; a combining mark with no base before it is
// drawn over a dotted circle.
void AppendShown(std::string& out, const Glyph& g, bool keepNewlines) {
  if (keepNewlines && (g.Raw == "\n" || g.Raw == "\r\n")) {
    if (g.Raw.size() == 2) appendCodePoint(out, 0x240D);
    out += '\n';
  } else if (!core::IsPictured(g.Raw)) {
    if (core::NeedsBase(g.Raw)) appendCodePoint(out, 0x25CC);
    out += g.Raw;
  } else if (g.Cp >= 0 && g.Cp < 0x20) {
    appendCodePoint(out, 0x2400 + g.Cp);
  } else if (g.Cp == 0x7F) {
    appendCodePoint(out, 0x2421);
  } else {
    appendCodePoint(out, 0xFFFD);
  }
}

RowSlice SliceRow(std::string_view line, CellPos from, std::int64_t left, std::int64_t cells,
                  std::int64_t tabStop, std::int64_t maxBytes) {
  RowSlice r;
  r.Left = std::max<std::int64_t>(0, left);
  r.Right = SatAdd(r.Left, std::max<std::int64_t>(0, cells));
  r.TabStop = tabStop;
  r.Start = from;
  if (r.Left > from.Cell) r.Start = Advance(line, from, INT64_MAX, r.Left, tabStop);
  const auto size = static_cast<std::int64_t>(line.size());
  const std::int64_t end = std::min(size, SatAdd(r.Start.Byte, maxBytes));
  r.Text = line.substr(0, static_cast<std::size_t>(end));
  r.Whole = end == size;
  return r;
}

CellPos DrawRowCells(tui::StyledRow& out, const RowSlice& r, const std::vector<MergedRun>& runs,
                     core::Mode mode, std::int64_t* cells) {
  std::int64_t written = 0;
  const auto n = static_cast<std::int64_t>(r.Text.size());
  const bool insert = mode == core::InsertMode;
  auto style = [mode](Face f) -> const tui::Style& { return FaceStyle(f, mode); };
  std::size_t k = 0;  // the first run that may still cover a byte
  CellPos p = r.Start;
  while (p.Byte < n && p.Cell < r.Right) {
    while (k < runs.size() && runs[k].End <= p.Byte) ++k;
    if (p.Cell >= r.Left && r.List == nullptr) {
      // Printable ASCII within one run (or one gap): one cell a byte, in
      // the face there, copied whole up to the run's end or the row's.
      const bool inRun = k < runs.size() && runs[k].First <= p.Byte;
      const std::int64_t segEnd = inRun ? runs[k].End : (k < runs.size() ? runs[k].First : n);
      // Letters of the common blocks show as themselves too, one or two
      // cells each.
      const std::int64_t until = std::min(n, segEnd);
      std::int64_t runCells = 0;
      const std::int64_t run = SimpleRunEnd(r.Text, p.Byte, until, r.Right - p.Cell, runCells);
      if (run > p.Byte) {
        out.Tail(style(inRun ? runs[k].Look : Face::Text))
            .append(r.Text.substr(static_cast<std::size_t>(p.Byte), static_cast<std::size_t>(run - p.Byte)));
        written += runCells;
        p.Cell += runCells;
        p.Byte = run;
        continue;
      }
    }
    const Glyph g = GlyphAt(r.Text, p.Byte);
    const std::int64_t width = GlyphCells(g, p.Cell, r.TabStop);
    const std::int64_t end = SatAdd(p.Cell, width);
    const std::int64_t from = std::max(p.Cell, r.Left), to = std::min(end, r.Right);
    written += std::max<std::int64_t>(0, to - from);
    const MergedRun* run = faceOf(runs, k, g.First, g.Last);
    const Face look = run != nullptr ? run->Look : Face::Text;
    if (g.Cp == '\t' && IsPointFace(look)) {
      const Face under = run->Under;
      const std::int64_t mark = look == Face::Cursor && insert ? p.Cell : end - 1;
      if (mark < from || mark >= to) {
        out.Blanks(to - from, style(under));
      } else {
        out.Blanks(mark - from, style(under));
        out.Tail(style(look)) += ' ';
        out.Blanks(to - mark - 1, style(under));
      }
    } else if (r.List != nullptr && g.Cp == '\t' && !r.List->TabFirst.empty()) {
      // A tab as its marks: the first, the fill, and the last if given.
      const Face markLook = look == Face::Text ? Face::ListMark : look;
      for (std::int64_t c = from; c < to; ++c) {
        const std::string& mark = c == p.Cell                                     ? r.List->TabFirst
                                  : c == end - 1 && !r.List->TabLast.empty() ? r.List->TabLast
                                                                                  : r.List->TabFill;
        out.Tail(style(markLook)) += mark;
      }
    } else if (r.List != nullptr && g.Cp == ' ' &&
               !(g.First >= r.TrailFrom && !r.List->Trail.empty() ? r.List->Trail : r.List->Space).empty()) {
      // A trailing blank takes trail's mark when there is one, space's else.
      out.Tail(style(look == Face::Text ? Face::ListMark : look)) +=
          g.First >= r.TrailFrom && !r.List->Trail.empty() ? r.List->Trail : r.List->Space;
    } else if (r.List != nullptr && g.Cp == 0xA0 && !r.List->Nbsp.empty()) {
      out.Tail(style(look == Face::Text ? Face::ListMark : look)) += r.List->Nbsp;
    } else {
      appendCells(out.Tail(style(look)), g, p.Cell, width, from, to);
    }
    p = CellPos{g.Last + 1, end};
  }
  // The line-break cell stands just past the whole line.
  if (r.Whole && p.Byte >= n && p.Cell >= r.Left && p.Cell < r.Right) {
    while (k < runs.size() && runs[k].End <= n) ++k;
    const MergedRun* run = faceOf(runs, k, n, n);
    if (r.List != nullptr && !r.List->Eol.empty()) {
      // With list, the line's end is marked.
      out.Tail(style(run != nullptr ? run->Look : Face::ListMark)) += r.List->Eol;
      written += tui::TextWidth(r.List->Eol);
    } else if (run != nullptr) {
      out.Tail(style(run->Look)) += ' ';
      ++written;
    }
  }
  if (cells != nullptr) *cells += written;
  return p;
}

}  // namespace vell::editor
