#include "textobject/bracket_object.h"

#include <algorithm>
#include <string_view>

#include "core/word_class.h"

namespace vell::textobject {

namespace {

using core::Position;

class Scanner {
 public:
  Scanner(const core::LineSource& text, char open, char close) : text_(text), open_(open), close_(close) {}

  char at(Position p) const { return text_.Line(p.Line)[static_cast<std::size_t>(p.Col)]; }

  // The unmatched opening bracket before p (p itself not looked at),
  // stepping over the pairs closed in between.
  std::optional<Position> unmatchedOpenBefore(Position p) const {
    std::int64_t depth = 0;
    std::int64_t y = p.Line;
    std::int64_t x = p.Col - 1;
    for (;;) {
      const std::string_view l = text_.Line(y);
      for (x = std::min<std::int64_t>(x, static_cast<std::int64_t>(l.size()) - 1); x >= 0; --x) {
        const char c = l[static_cast<std::size_t>(x)];
        if (c == close_) ++depth;
        if (c == open_ && depth-- == 0) return Position{y, x};
      }
      if (--y < 0) return std::nullopt;
      x = static_cast<std::int64_t>(text_.Line(y).size()) - 1;
    }
  }

  // The unmatched closing bracket after p (p itself not looked at): from
  // an opening bracket, the one that pairs with it; from a closing one,
  // the one that closes the pair around it.
  std::optional<Position> unmatchedCloseAfter(Position p) const {
    std::int64_t depth = 0;
    std::int64_t y = p.Line;
    std::int64_t x = p.Col + 1;
    const std::int64_t lines = text_.LineCount();
    for (;;) {
      const std::string_view l = text_.Line(y);
      const auto n = static_cast<std::int64_t>(l.size());
      for (; x < n; ++x) {
        const char c = l[static_cast<std::size_t>(x)];
        if (c == open_) ++depth;
        if (c == close_ && depth-- == 0) return Position{y, x};
      }
      if (++y >= lines) return std::nullopt;
      x = 0;
    }
  }

  // The first opening bracket after p on p's line.
  std::optional<Position> openAfterOnLine(Position p) const {
    const std::string_view l = text_.Line(p.Line);
    const std::size_t x = l.find(open_, static_cast<std::size_t>(std::max<std::int64_t>(p.Col, 0)));
    if (x == std::string_view::npos) return std::nullopt;
    return Position{p.Line, static_cast<std::int64_t>(x)};
  }

  std::int64_t len(std::int64_t y) const { return static_cast<std::int64_t>(text_.Line(y).size()); }

  bool blanksBefore(Position p) const {
    const std::string_view l = text_.Line(p.Line).substr(0, static_cast<std::size_t>(p.Col));
    return std::all_of(l.begin(), l.end(), [](char c) { return core::IsBlankByte(static_cast<unsigned char>(c)); });
  }

 private:
  const core::LineSource& text_;
  char open_;
  char close_;
};

// The span of the pair at openAt and closeAt.
core::Span pairSpan(const Scanner& s, Position openAt, Position closeAt, bool around) {
  if (around) return core::Span{core::SpanKind::CharExclusive, openAt, {closeAt.Line, closeAt.Col + 1}};
  // Inside a block whose brackets stand at the end and the start of their
  // lines, the object is the lines between: neither the line break after
  // the opening bracket nor the indentation before the closing one.
  const Position from{openAt.Line, openAt.Col + 1};
  const bool openEndsLine = from.Col == s.len(from.Line) && closeAt.Line > from.Line;
  const bool closeStartsLine = closeAt.Line > from.Line && s.blanksBefore(closeAt);
  if (openEndsLine && closeStartsLine) {
    if (closeAt.Line - from.Line < 2) return core::Span{core::SpanKind::CharExclusive, from, from};
    return core::Span{core::SpanKind::Lines, {from.Line + 1, 0}, {closeAt.Line - 1, 0}};
  }
  return core::Span{core::SpanKind::CharExclusive, from, closeAt};
}

}  // namespace

// Going a level out continues the backward scan from the last opening
// bracket and the forward scan from the last closing one, so all the
// levels together cost one pass over the text, whatever the count.
std::optional<core::Span> BracketObject(const core::LineSource& text, Position at, char open, char close,
                                        bool around, std::int64_t level,
                                        const std::function<bool(const core::Span&)>& accept) {
  const std::int64_t lines = text.LineCount();
  if (lines <= 0) return std::nullopt;
  const Scanner s(text, open, close);
  at.Line = std::clamp<std::int64_t>(at.Line, 0, lines - 1);
  at.Col = std::clamp<std::int64_t>(at.Col, 0, s.len(at.Line));

  // The innermost pair: the cursor on an opening bracket is inside its
  // pair, and on a closing one inside the pair it closes.
  std::optional<Position> openAt;
  std::optional<Position> closeAt;
  const bool onBracket = at.Col < s.len(at.Line);
  if (onBracket && s.at(at) == open) {
    openAt = at;
    closeAt = s.unmatchedCloseAfter(at);
  } else if (onBracket && s.at(at) == close) {
    openAt = s.unmatchedOpenBefore(at);
    closeAt = at;
  } else {
    openAt = s.unmatchedOpenBefore(at);
    if (openAt) closeAt = s.unmatchedCloseAfter(at);
  }
  if (!openAt || !closeAt) {
    // In no pair: the first pair that opens after the cursor on its line.
    openAt = s.openAfterOnLine(at);
    closeAt = openAt ? s.unmatchedCloseAfter(*openAt) : std::nullopt;
  }
  std::int64_t remaining = std::max<std::int64_t>(level, 1);
  while (openAt && closeAt) {
    const core::Span span = pairSpan(s, *openAt, *closeAt, around);
    if ((!accept || accept(span)) && --remaining == 0) return span;
    openAt = s.unmatchedOpenBefore(*openAt);
    if (!openAt) break;
    closeAt = s.unmatchedCloseAfter(*closeAt);
  }
  return std::nullopt;
}

}  // namespace vell::textobject
