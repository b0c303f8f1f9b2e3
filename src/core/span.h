// A resolved stretch of text that an operator acts on: from a motion, a
// doubled operator key, a text object or a visual selection, ordered once.
#pragma once

#include "core/position.h"

namespace vell::core {

enum class SpanKind {
  CharExclusive,  // From up to, not including, To
  CharInclusive,  // From through To
  Lines,          // the whole lines From.Line through To.Line
  Block,          // the columns between From.Col and To.Col on each line
};

struct Span {
  SpanKind Kind = SpanKind::CharExclusive;
  Position From;  // never after To
  Position To;
  // A block made after $: every line's cells up to that line's end,
  // whatever the corners' columns.
  bool ToLineEnds = false;

  bool operator==(const Span&) const = default;
};

// A span from two ends in either order.
inline Span MakeSpan(SpanKind kind, Position a, Position b) {
  if (Before(b, a)) return Span{kind, b, a};
  return Span{kind, a, b};
}

}  // namespace vell::core
