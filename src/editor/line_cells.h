// How the characters of a line fall into screen cells: a tab reaches the
// next tab stop, any other character takes core::CharCells (a wide one
// two, a base with its combining marks one, a control character or an
// invalid byte one: it is shown as a symbol).
// Cells are counted from the start of the line, before any sideways
// scrolling; all arithmetic saturates, so a huge tab stop is harmless.
#pragma once

#include <cstdint>
#include <string_view>

namespace vell::editor {

// One character of a line (a grapheme cluster, core/character.h): its
// byte range [First, Last], its first code point (-1 for an invalid byte,
// which is a character of its own) and its bytes.
struct Glyph {
  std::int64_t First = 0;
  std::int64_t Last = 0;
  std::int32_t Cp = -1;
  std::string_view Raw;
};

// The character of text that starts at byte pos (0 <= pos < size).
Glyph GlyphAt(std::string_view text, std::int64_t pos);

inline bool PrintableAscii(unsigned char c) { return c >= 0x20 && c < 0x7F; }

// The end of the run of characters at or after pos, and before until,
// that are each one printable ASCII byte: the first byte that is not
// printable ASCII (until if there is none), or the byte before it when it
// is outside ASCII and may join that byte into one character. Looks at
// whole words at a time: the bytes of a long plain line are passed at
// about the speed of memchr.
std::int64_t PrintableRunEnd(std::string_view text, std::int64_t pos, std::int64_t until);

// PrintableRunEnd over letters of the common blocks too (Latin, Greek,
// Cyrillic, kana, CJK ideographs: characters of one code point that show
// as themselves, one or two cells each): the end of the run at or after
// pos, before until, that takes at most room cells, and its cells in
// cells. A character that text that follows may join (a mark after it)
// is left out, and so is a wide one that would not fit.
std::int64_t SimpleRunEnd(std::string_view text, std::int64_t pos, std::int64_t until, std::int64_t room,
                          std::int64_t& cells);

// The tab stop the screen uses for the TabSize setting; a setting below 1
// makes a tab one cell.
std::int64_t TabStop(std::int64_t tabSize);

// The cells g takes when it starts at cell at (at >= 0).
std::int64_t GlyphCells(const Glyph& g, std::int64_t at, std::int64_t tabStop);

// A character start in a line: its byte and its first cell.
struct CellPos {
  std::int64_t Byte = 0;
  std::int64_t Cell = 0;
};

// Moves from p (a character start) over the characters of text that end
// before byte untilByte and whose cells end at or before cell untilCell,
// and gives the start of the first one that does not (or the end of the
// text).
CellPos Advance(std::string_view text, CellPos p, std::int64_t untilByte,
                std::int64_t untilCell, std::int64_t tabStop);

// Where the cursor stands in a line: the character under it and the
// cells it covers, First ..= Last.
struct CursorPlace {
  CellPos At;  // the start of the character under the cursor, or the line's end
  std::int64_t First = 0;
  std::int64_t Last = 0;
};

// The place of the cursor at byte column col of line (col is clamped into
// 0 ..= the line's length; at the length it is the line-break cell just
// past the last character). On a tab the cursor stands on its first cell
// while typing text (onTabStart) and on its last one otherwise; on a wide
// character it covers both cells. Walks the bytes before col.
CursorPlace CursorCells(std::string_view line, std::int64_t col, std::int64_t tabStop,
                        bool onTabStart);

}  // namespace vell::editor
