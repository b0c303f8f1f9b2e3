#include "textobject/word_object.h"

#include <algorithm>
#include <string_view>

#include "core/character.h"
#include "core/word_class.h"

namespace vell::textobject {

namespace {

using core::CharClass;
using core::Position;

// A run of characters of one class within a line, or an empty line (which has
// Start and End 0 and counts as a word).
struct Token {
  std::int64_t Line = 0;
  std::int64_t Start = 0;
  std::int64_t End = 0;  // one past the run's last byte
  bool Blank = false;
};

class Tokens {
 public:
  Tokens(const core::LineSource& text, bool bigWord) : text_(text), bigWord_(bigWord) {}

  std::int64_t lines() const { return text_.LineCount(); }
  std::int64_t len(std::int64_t y) const { return static_cast<std::int64_t>(text_.Line(y).size()); }

  // The whole run that holds the byte at p (its column clamped to the line).
  Token around(Position p) const {
    const std::int64_t n = len(p.Line);
    if (n == 0) return Token{p.Line, 0, 0, false};
    const std::string_view line = text_.Line(p.Line);
    const std::int64_t x = core::CharStartAt(line, std::clamp<std::int64_t>(p.Col, 0, n - 1));
    const CharClass c = cls(p.Line, x);
    std::int64_t start = x;
    while (start > 0 && cls(p.Line, core::PrevCharStart(line, start)) == c) start = core::PrevCharStart(line, start);
    return runFrom(p.Line, start);
  }

  // The rest of the run from byte x on; x is inside the line.
  Token runFrom(std::int64_t y, std::int64_t x) const {
    const std::int64_t n = len(y);
    const std::string_view line = text_.Line(y);
    const CharClass c = cls(y, x);
    std::int64_t end = core::NextCharStart(line, x);
    while (end < n && cls(y, end) == c) end = core::NextCharStart(line, end);
    return Token{y, x, end, c == CharClass::Blank};
  }

  std::optional<Token> first(std::int64_t y) const {
    if (y < 0 || y >= lines()) return std::nullopt;
    if (len(y) == 0) return Token{y, 0, 0, false};
    return runFrom(y, 0);
  }

  std::optional<Token> next(const Token& t) const {
    if (t.End < len(t.Line)) return runFrom(t.Line, t.End);
    return first(t.Line + 1);
  }

  std::optional<Token> nextWord(const Token& t) const {
    std::optional<Token> n = next(t);
    while (n && n->Blank) n = next(*n);
    return n;
  }

  bool blankAt(std::int64_t y, std::int64_t x) const { return cls(y, x) == CharClass::Blank; }
  // The start of the character before p on its line.
  std::int64_t before(Position p) const { return core::PrevCharStart(text_.Line(p.Line), p.Col); }

 private:
  CharClass cls(std::int64_t y, std::int64_t x) const {
    return core::ClassAt(text_.Line(y), x, bigWord_);
  }

  const core::LineSource& text_;
  bool bigWord_;
};

// Where a growing selection goes on from: the run starting at `at`, or
// the first one of the next line when `at` is at the line's end. An empty
// line at `at` is already inside the selection (it has no bytes), so the
// next line's first run follows.
std::optional<Token> tokenFrom(const Tokens& t, Position at) {
  if (at.Line < 0 || at.Line >= t.lines()) return std::nullopt;
  if (at.Col < 0) at.Col = 0;
  if (at.Col >= t.len(at.Line)) return t.first(at.Line + 1);
  return t.runFrom(at.Line, at.Col);
}

}  // namespace

// Each step takes one run, and the walk fails at the buffer's end, so a
// huge count costs one pass over the buffer at most.
std::optional<core::Span> WordObject(const core::LineSource& text, Position at, bool bigWord, bool around,
                                     std::int64_t count, bool growing) {
  if (text.LineCount() <= 0) return std::nullopt;
  const Tokens tokens(text, bigWord);
  count = std::max<std::int64_t>(count, 1);
  std::optional<Token> first;
  if (growing) {
    first = tokenFrom(tokens, at);
  } else {
    at.Line = std::clamp<std::int64_t>(at.Line, 0, text.LineCount() - 1);
    first = tokens.around(at);
  }
  if (!first) return std::nullopt;
  Position from{first->Line, first->Start};

  if (!around) {
    Token last = *first;
    for (std::int64_t i = 1; i < count; ++i) {
      std::optional<Token> n = tokens.next(last);
      if (!n) return std::nullopt;
      last = *n;
    }
    return core::Span{core::SpanKind::CharExclusive, from, {last.Line, last.End}};
  }

  // aw from blanks: the blanks and the word after them, count times.
  Token word = *first;
  if (first->Blank) {
    std::optional<Token> n = tokens.nextWord(*first);
    if (!n) return std::nullopt;
    word = *n;
  }
  for (std::int64_t i = 1; i < count; ++i) {
    std::optional<Token> n = tokens.nextWord(word);
    if (!n) return std::nullopt;
    word = *n;
  }
  if (first->Blank) return core::Span{core::SpanKind::CharExclusive, from, {word.Line, word.End}};

  // aw from a word: the blanks after the last word on its line, or with
  // none there the blanks before the first word, unless they are the
  // line's indentation (which stays).
  const std::optional<Token> after = tokens.next(word);
  if (after && after->Blank && after->Line == word.Line) {
    return core::Span{core::SpanKind::CharExclusive, from, {after->Line, after->End}};
  }
  if (!growing && from.Col > 0 && tokens.blankAt(from.Line, tokens.before(from))) {
    const std::int64_t start = tokens.around({from.Line, tokens.before(from)}).Start;
    if (start > 0) from.Col = start;
  }
  return core::Span{core::SpanKind::CharExclusive, from, {word.Line, word.End}};
}

}  // namespace vell::textobject
