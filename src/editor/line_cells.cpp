#include "editor/line_cells.h"

#include <algorithm>
#include <cstring>

#include "core/budget.h"
#include "core/character.h"

namespace vell::editor {

using core::SatAdd;
using core::SatSub;

Glyph GlyphAt(std::string_view text, std::int64_t pos) {
  Glyph g;
  g.First = pos;
  std::int64_t n = 0;
  g.Cp = core::CodePointAt(text, pos, n);
  // The whole character: a base and what joins it, or one invalid byte.
  const std::int64_t end = core::CharEndFrom(text, pos);
  g.Last = end - 1;
  g.Raw = text.substr(static_cast<std::size_t>(pos), static_cast<std::size_t>(end - pos));
  return g;
}

namespace {

constexpr std::uint64_t kOnes = 0x0101010101010101ULL;
constexpr std::uint64_t kHighs = 0x8080808080808080ULL;

// The high bit of each byte of x that may not be printable ASCII: a byte
// below 0x20 leaves it set in (x - 0x20) & ~x, one at 0x7F or above in
// (x + 1) | x. A carry can raise a false alarm, never hide a real one.
std::uint64_t oddBytes(const char* at) {
  std::uint64_t x = 0;
  std::memcpy(&x, at, 8);
  return (((x - 0x20 * kOnes) & ~x) | ((x + kOnes) | x)) & kHighs;
}

std::int64_t plainEnd(std::string_view text, std::int64_t pos, std::int64_t until) {
  until = std::min(until, static_cast<std::int64_t>(text.size()));
  const char* data = text.data();
  while (pos < until) {
    // Four words at a time while they are all plain, then one.
    while (until - pos >= 32 && (oddBytes(data + pos) | oddBytes(data + pos + 8) |
                                 oddBytes(data + pos + 16) | oddBytes(data + pos + 24)) == 0) {
      pos += 32;
    }
    if (until - pos >= 8 && oddBytes(data + pos) == 0) {
      pos += 8;
      continue;
    }
    // Fewer than eight left: the word that ends at until, if the text has
    // one, answers for them at once when it is all plain.
    if (until - pos < 8 && until >= 8 && oddBytes(data + until - 8) == 0) return until;
    const std::int64_t end = std::min(pos + 8, until);
    for (; pos < end; ++pos) {
      if (!PrintableAscii(static_cast<unsigned char>(data[pos]))) return pos;
    }
  }
  return pos;
}

}  // namespace

std::int64_t PrintableRunEnd(std::string_view text, std::int64_t pos, std::int64_t until) {
  const std::int64_t end = plainEnd(text, pos, until);
  // A byte past the run that is not ASCII may join the run's last byte
  // into one character (e and a combining acute): that byte is left out.
  if (end > pos && end < static_cast<std::int64_t>(text.size()) &&
      static_cast<unsigned char>(text[static_cast<std::size_t>(end)]) >= 0x80) {
    return end - 1;
  }
  return end;
}

std::int64_t SimpleRunEnd(std::string_view text, std::int64_t pos, std::int64_t until, std::int64_t room,
                          std::int64_t& cells) {
  const auto size = static_cast<std::int64_t>(text.size());
  until = std::min(until, size);
  cells = 0;
  std::int64_t last = pos;  // the start of the last character taken
  while (pos < until && cells < room) {
    const auto b = static_cast<unsigned char>(text[static_cast<std::size_t>(pos)]);
    if (b < 0x80) {
      if (!PrintableAscii(b)) break;
      // Plain bytes at full speed, as many as fit.
      const std::int64_t run = plainEnd(text, pos, std::min(until, SatAdd(pos, room - cells)));
      cells += run - pos;
      last = run - 1;
      pos = run;
      continue;
    }
    std::int64_t n = 0;
    const std::int32_t cp = core::character_detail::plainOtherCodePoint(text, pos, n);
    if (n == 0 || pos + n > until) break;
    const std::int64_t w = cp >= 0x3041 ? 2 : 1;
    if (cells + w > room) break;
    cells += w;
    last = pos;
    pos += n;
  }
  // A byte after the run that is not ASCII and starts no such letter may
  // join the run's last character (a mark after it): that one is left out.
  if (pos > last && pos < size && static_cast<unsigned char>(text[static_cast<std::size_t>(pos)]) >= 0x80) {
    std::int64_t n = 0;
    (void)core::character_detail::plainOtherCodePoint(text, pos, n);
    if (n == 0) {
      std::int64_t n2 = 0;
      const std::int32_t cp = core::character_detail::plainOtherCodePoint(text, last, n2);
      cells -= n2 == 0 ? 1 : (cp >= 0x3041 ? 2 : 1);
      pos = last;
    }
  }
  return pos;
}

std::int64_t TabStop(std::int64_t tabSize) { return std::max<std::int64_t>(tabSize, 1); }

std::int64_t GlyphCells(const Glyph& g, std::int64_t at, std::int64_t tabStop) {
  if (g.Cp == '\t') return tabStop - at % tabStop;
  return core::CharCells(g.Raw);
}

CellPos Advance(std::string_view text, CellPos p, std::int64_t untilByte,
                std::int64_t untilCell, std::int64_t tabStop) {
  const auto size = static_cast<std::int64_t>(text.size());
  untilByte = std::min(untilByte, size);
  while (p.Byte < untilByte) {
    // Printable ASCII: one byte, one cell each.
    const std::int64_t room = std::min(SatSub(untilByte, p.Byte), std::max<std::int64_t>(0, SatSub(untilCell, p.Cell)));
    const std::int64_t run = PrintableRunEnd(text, p.Byte, p.Byte + room);
    p.Cell += run - p.Byte;
    p.Byte = run;
    if (p.Byte >= untilByte) break;
    const Glyph g = GlyphAt(text, p.Byte);
    if (g.Last >= untilByte) break;
    const std::int64_t end = SatAdd(p.Cell, GlyphCells(g, p.Cell, tabStop));
    if (end > untilCell) break;
    p = CellPos{g.Last + 1, end};
  }
  return p;
}

CursorPlace CursorCells(std::string_view line, std::int64_t col, std::int64_t tabStop,
                        bool onTabStart) {
  const auto size = static_cast<std::int64_t>(line.size());
  col = std::clamp<std::int64_t>(col, 0, size);
  const CellPos p = Advance(line, CellPos{}, col, INT64_MAX, tabStop);
  if (p.Byte >= size) return CursorPlace{p, p.Cell, p.Cell};
  const Glyph g = GlyphAt(line, p.Byte);
  const std::int64_t cells = GlyphCells(g, p.Cell, tabStop);
  if (g.Cp == '\t') {
    const std::int64_t at = onTabStart ? p.Cell : SatAdd(p.Cell, cells - 1);
    return CursorPlace{p, at, at};
  }
  return CursorPlace{p, p.Cell, SatAdd(p.Cell, std::max<std::int64_t>(cells, 1) - 1)};
}

}  // namespace vell::editor
