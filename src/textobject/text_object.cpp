/*
 * Maps a typed key to a text object and finds what it covers, as a span for an operator or a
 * selection for the visual modes. Select brings the cursor onto the text and hands it to the word,
 * paragraph, quote or bracket finder. SelectVisual goes through Select for a selection of one
 * character or one line, and otherwise asks the finders for something larger. Character spans end
 * just after their last character while selections include it, so visualOf converts the visual
 * results.
 */
#include "textobject/text_object.h"

#include <algorithm>
#include <string_view>

#include "core/character.h"
#include "textobject/bracket_object.h"
#include "textobject/paragraph_object.h"
#include "textobject/quote_object.h"
#include "textobject/word_object.h"

namespace vell::textobject {

namespace {

using core::Position;
using core::Span;
using core::SpanKind;

struct Delimiters {
  char Open;
  char Close;
};

// Words and paragraphs give nothing, so a caller may dereference the result only after its switch
// has dealt with those objects.
std::optional<Delimiters> delimitersOf(Object object) {
  switch (object) {
    case Object::Paren: return Delimiters{'(', ')'};
    case Object::Bracket: return Delimiters{'[', ']'};
    case Object::Brace: return Delimiters{'{', '}'};
    case Object::Angle: return Delimiters{'<', '>'};
    case Object::DoubleQuote: return Delimiters{'"', '"'};
    case Object::SingleQuote: return Delimiters{'\'', '\''};
    case Object::Backtick: return Delimiters{'`', '`'};
    default: return std::nullopt;
  }
}

bool isQuote(Object object) {
  return object == Object::DoubleQuote || object == Object::SingleQuote || object == Object::Backtick;
}

std::int64_t lineLen(const core::LineSource& text, std::int64_t y) {
  return static_cast<std::int64_t>(text.Line(y).size());
}

// A position brought onto a line of the text and a column within it (the
// line's length included, for its line break).
Position clampToText(const core::LineSource& text, Position p) {
  // std::clamp needs its bounds in order, so the text must have a line; both callers return first
  // when it has none. The line is settled before the column because lineLen reads it.
  p.Line = std::clamp<std::int64_t>(p.Line, 0, text.LineCount() - 1);
  p.Col = std::clamp<std::int64_t>(p.Col, 0, lineLen(text, p.Line));
  return p;
}

// The place just after a visual selection's last character: past its
// line break when the selection's cursor stands for it.
Position endAfter(const core::LineSource& text, Position last) {
  const std::int64_t n = lineLen(text, last.Line);
  // An empty line gives its own start; WordObject, when growing, takes an empty line there as
  // already selected and goes on to the next.
  if (n == 0) return {last.Line, 0};
  if (last.Col >= n) return last.Line + 1 < text.LineCount() ? Position{last.Line + 1, 0} : Position{last.Line, n};
  return {last.Line, core::NextCharStart(text.Line(last.Line), last.Col)};
}

// The text a span covers as a half-open range [From, To).
struct Range {
  Position From;
  Position To;
};

Range rangeOf(const core::LineSource& text, const Span& span) {
  if (span.Kind != SpanKind::Lines) return {span.From, span.To};
  const std::int64_t last = span.To.Line;
  const Position to = last + 1 < text.LineCount() ? Position{last + 1, 0} : Position{last, lineLen(text, last)};
  return {{span.From.Line, 0}, to};
}

bool before(Position a, Position b) { return core::Before(a, b); }

// The visual selection of a span: its first and last characters. An
// empty span has none.
std::optional<VisualSelection> visualOf(const core::LineSource& text, const Span& span) {
  if (span.Kind == SpanKind::Lines) {
    return VisualSelection{{span.From.Line, 0}, {span.To.Line, 0}, true};
  }
  if (!before(span.From, span.To)) return std::nullopt;
  // Step back from the exclusive end: the i( span of "(ab)", columns 1 to 3, ends on column 2.
  // When To is on an empty line, last stays there, so that line is selected too.
  Position last = span.To;
  if (last.Col > 0) {
    last.Col = core::PrevCharStart(text.Line(last.Line), last.Col);
  } else if (lineLen(text, last.Line) > 0) {
    // The span ends with the line break before To's line.
    last = {last.Line - 1, lineLen(text, last.Line - 1)};
  }
  return VisualSelection{span.From, last, false};
}

// Keeps the selection's start and moves only its end; the start of the span WordObject finds is
// dropped.
std::optional<Span> growWords(const core::LineSource& text, Position lo, Position after, bool big, bool around,
                              std::int64_t count) {
  const std::optional<Span> more = WordObject(text, after, big, around, count, true);
  if (!more) return std::nullopt;
  return Span{SpanKind::CharExclusive, lo, more->To};
}

}  // namespace

std::optional<Object> ObjectForKey(char key) {
  switch (key) {
    case 'w': return Object::Word;
    case 'W': return Object::BigWord;
    case 'p': return Object::Paragraph;
    case '(': case ')': case 'b': return Object::Paren;
    case '[': case ']': return Object::Bracket;
    case '{': case '}': case 'B': return Object::Brace;
    case '<': case '>': return Object::Angle;
    case '"': return Object::DoubleQuote;
    case '\'': return Object::SingleQuote;
    case '`': return Object::Backtick;
    default: return std::nullopt;
  }
}

std::optional<Span> Select(const core::LineSource& text, Position cursor, Object object, bool around,
                           std::int64_t count) {
  if (text.LineCount() <= 0) return std::nullopt;
  cursor = clampToText(text, cursor);
  switch (object) {
    case Object::Word: return WordObject(text, cursor, false, around, count, false);
    case Object::BigWord: return WordObject(text, cursor, true, around, count, false);
    case Object::Paragraph: return ParagraphObject(text, cursor.Line, around, count, false);
    default: break;
  }
  const Delimiters d = *delimitersOf(object);
  // count is passed as the level, so 3i" and 2a" find nothing.
  if (isQuote(object)) return QuoteObject(text, cursor, d.Open, around, count);
  return BracketObject(text, cursor, d.Open, d.Close, around, count);
}

std::optional<VisualSelection> SelectVisual(const core::LineSource& text, const VisualSelection& current,
                                            Object object, bool around, std::int64_t count) {
  if (text.LineCount() <= 0) return std::nullopt;
  Position lo = clampToText(text, current.Anchor);
  Position hi = clampToText(text, current.Cursor);
  if (before(hi, lo)) std::swap(lo, hi);
  const bool fresh = lo == hi || (current.Linewise && lo.Line == hi.Line);
  if (fresh) {
    const std::optional<Span> span = Select(text, current.Cursor, object, around, count);
    if (!span) return std::nullopt;
    return visualOf(text, *span);
  }
  // Whole lines are selected whatever the columns say. This must come before endAfter, which reads
  // hi.Col to tell whether the line break is included.
  if (current.Linewise) {
    lo.Col = 0;
    hi.Col = lineLen(text, hi.Line);
  }
  const Position after = endAfter(text, hi);

  std::optional<Span> grown;
  switch (object) {
    case Object::Word:
    case Object::BigWord:
      grown = growWords(text, lo, after, object == Object::BigWord, around, count);
      break;
    case Object::Paragraph: {
      // A selection of characters (vawap) takes the paragraph its end is
      // in first; a selection of lines grows past its last line.
      const std::optional<Span> more = current.Linewise
                                           ? ParagraphObject(text, hi.Line + 1, around, count, true)
                                           : ParagraphObject(text, hi.Line, around, count, false);
      // The paragraph may start above the selection, so the earlier start is kept. The result is
      // line-wise even from a selection of characters.
      if (more) grown = Span{SpanKind::Lines, {std::min(lo.Line, more->From.Line), 0}, more->To};
      break;
    }
    default: {
      // Only an object that holds more than the selection counts.
      auto holdsMore = [&](const Span& span) {
        // The span must reach both ends of the selection and pass at least one. In "(a(b)c)" with
        // b selected, lo is column 3 and after is 4: the inner i( span, 3 to 4, is refused and the
        // outer, 1 to 6, accepted.
        const Range r = rangeOf(text, span);
        return !before(lo, r.From) && !before(r.To, after) && (before(r.From, lo) || before(after, r.To));
      };
      const Delimiters d = *delimitersOf(object);
      if (isQuote(object)) {
        // Only levels that hold more use up count. With the ab of a quoted "ab" selected, level 1
        // of i" equals the selection and is refused, and level 2 adds the quotes and is taken.
        std::int64_t remaining = std::max<std::int64_t>(count, 1);
        for (std::int64_t level = 1; level <= 2 && !grown; ++level) {
          const std::optional<Span> span = QuoteObject(text, lo, d.Open, around, level);
          if (span && holdsMore(*span) && --remaining == 0) grown = span;
        }
      } else {
        grown = BracketObject(text, lo, d.Open, d.Close, around, count, holdsMore);
      }
      break;
    }
  }
  if (!grown) return std::nullopt;
  return visualOf(text, *grown);
}

}  // namespace vell::textobject
