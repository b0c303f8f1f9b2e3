// Text objects: the stretch of text that iw, a(, i" and the others name
// around the cursor, for an operator (d2aw, ci() and for the visual modes
// (viw, then iw again to grow the selection).
//
// The objects: iw aw (words), iW aW (WORDs), ip ap (paragraphs), i( a(
// with ib ab i) a), i[ a[ with i] a], i{ a{ with iB aB i} a}, i< a< with
// i> a>, and the quoted strings i" a", i' a', i` a`.
#pragma once

#include <cstdint>
#include <optional>

#include "core/line_source.h"
#include "core/position.h"
#include "core/span.h"

namespace vell::textobject {

enum class Object {
  Word,
  BigWord,
  Paragraph,
  Paren,
  Bracket,
  Brace,
  Angle,
  DoubleQuote,
  SingleQuote,
  Backtick,
};

// The object the key typed after i or a names (w W p ( ) b [ ] { } B < >
// " ' `); nothing for any other key.
std::optional<Object> ObjectForKey(char key);

// For an operator: the span the object covers at the cursor, or nothing
// when there is no such object there. around is a, otherwise i. count
// (below 1 counts as 1):
// - words: iw takes count runs (words, punctuation and runs of blanks each
//   count, an empty line counts, a line break does not); aw takes count
//   words with the blanks after each (or, with none after the last, the
//   blanks before the first, but never the line's indentation); from a
//   blank, the blanks and count words after them. CharExclusive.
// - paragraphs: ip takes count runs of lines that are alike (all blank, or
//   all with text; a line of blanks is blank here); ap takes count
//   paragraphs with the blank lines after each (or, with none after the
//   last, the blank lines before). Lines.
// - brackets: the pair around the cursor (the cursor on either bracket is
//   inside it), or in none the first pair opening after the cursor on its
//   line; a count of N goes N-1 pairs further out. Pairs span lines
//   and nest; brackets inside quotes count like the rest. a( is the pair
//   with its brackets, i( what lies between, CharExclusive and possibly
//   empty, as in "()". When the opening bracket ends its line and the
//   closing one has only blanks before it, i( is the lines between, as
//   Lines (and nothing between those lines is an empty span at the
//   opening bracket).
// - quotes: within the cursor's line. Quotes pair up from the line's start,
//   a backslash escaping the quote after it; the pair around the cursor or
//   else the first one after it. i" is the text between, a" the quoted
//   string with the blanks after it (or, without any, the blanks before);
//   2i" is the quoted string alone. CharExclusive.
std::optional<core::Span> Select(const core::LineSource& text, core::Position cursor, Object object,
                                 bool around, std::int64_t count);

// A visual selection: Anchor and Cursor are both included, in either
// order; Linewise for the line-wise visual mode. A Cursor column equal to
// its line's length stands for that line's line break.
struct VisualSelection {
  core::Position Anchor;
  core::Position Cursor;
  bool Linewise = false;

  bool operator==(const VisualSelection&) const = default;
};

// For the visual modes: the selection after typing the object. A selection
// of one character (just entered) becomes the object as Select finds it at
// the cursor. A larger one grows:
// - words and paragraphs: by count more objects after the selection's end
//   (iw then iw adds the blanks after, then the next word);
// - brackets and quotes: to the nearest object (count further out) that
//   holds more than the selection (vi( then i( selects inside the next
//   pair out; vi" then i" takes in the quotes).
// The result always runs forward, Anchor first. Nothing when there is no
// such object, or when it holds nothing to select (vi( on "()").
std::optional<VisualSelection> SelectVisual(const core::LineSource& text, const VisualSelection& current,
                                            Object object, bool around, std::int64_t count);

}  // namespace vell::textobject
