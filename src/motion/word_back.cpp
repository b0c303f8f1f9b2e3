/*
 * Finds the start or end of a word before the cursor by stepping back one character at a time,
 * across line ends, and testing each place it reaches. The three public searches differ only in
 * the two flags they hand to walkBack, which steps through the text with a Walker. The Move
 * functions run one of these searches over the model's lines and set the cursor from the Position
 * it returns.
 */
#include "motion/word_back.h"

#include <algorithm>
#include <optional>
#include <string_view>

#include "core/character.h"
#include "core/word_class.h"
#include "core/model_lines.h"

namespace vell::motion {

namespace {

using core::CharClass;
using core::Position;

// Places the backward walk visits: every character of every line, and
// column 0 of an empty line.
struct Walker {
  const core::LineSource& Text;
  bool BigWord;

  std::string_view line(std::int64_t y) const { return Text.Line(y); }
  std::int64_t len(std::int64_t y) const { return static_cast<std::int64_t>(line(y).size()); }

  std::optional<Position> prev(Position p) const {
    if (p.Col > 0) return Position{p.Line, core::PrevCharStart(line(p.Line), std::min(p.Col, len(p.Line)))};
    if (p.Line == 0) return std::nullopt;
    return Position{p.Line - 1, core::PrevCharStart(line(p.Line - 1), len(p.Line - 1))};
  }
  CharClass cls(Position p) const { return core::ClassAt(line(p.Line), p.Col, BigWord); }
  // In "ab cd" columns 0 and 3 are starts, and by the mirrored test in isEnd columns 1 and 4 are
  // ends.
  bool isStart(Position p) const {
    if (len(p.Line) == 0) return true;
    const CharClass c = cls(p);
    return c != CharClass::Blank &&
           (p.Col == 0 || cls({p.Line, core::PrevCharStart(line(p.Line), p.Col)}) != c);
  }
  bool isEnd(Position p) const {
    if (len(p.Line) == 0) return true;
    const CharClass c = cls(p);
    const std::int64_t next = core::NextCharStart(line(p.Line), p.Col);
    return c != CharClass::Blank && (next >= len(p.Line) || cls({p.Line, next}) != c);
  }
};

// A place that is a start (or end) is one whenever it is reached, so
// each step is the nearest one before; once the walk reaches the start of
// the buffer further steps land there again, so the count stops there.
Position walkBack(const core::LineSource& text, Position cursor, std::int64_t count, bool bigWord,
                  bool toEnd) {
  const std::int64_t lines = text.LineCount();
  if (lines <= 0) return {0, 0};
  const Walker w{text, bigWord};
  Position p{std::clamp<std::int64_t>(cursor.Line, 0, lines - 1), 0};
  p.Col = core::CharStartAt(w.line(p.Line), std::clamp<std::int64_t>(cursor.Col, 0, w.len(p.Line)));
  count = std::max<std::int64_t>(count, 1);
  for (std::int64_t i = 0; i < count; ++i) {
    // Stepping before testing means the place the cursor stands on is never the answer.
    std::optional<Position> q = w.prev(p);
    while (q && !(toEnd ? w.isEnd(*q) : w.isStart(*q))) q = w.prev(*q);
    // The start of the buffer is given even when it fails the test: going back to an end from
    // column 1 of "ab" lands on column 0.
    if (!q) return {0, 0};
    p = *q;
  }
  return p;
}

}  // namespace

Position BackWORDStart(const core::LineSource& text, Position cursor, std::int64_t count) {
  return walkBack(text, cursor, count, true, false);
}
Position BackWordEnd(const core::LineSource& text, Position cursor, std::int64_t count) {
  return walkBack(text, cursor, count, false, true);
}
Position BackWORDEnd(const core::LineSource& text, Position cursor, std::int64_t count) {
  return walkBack(text, cursor, count, true, true);
}


namespace {

using BackFn = core::Position (*)(const core::LineSource&, core::Position, std::int64_t);

core::MaybeError moveBack(core::Model& m, const core::Params& p, BackFn f) {
  const core::ModelLines lines(m);
  const core::Position to = f(lines, {m.CursorY(), m.CursorX()}, p.Count);
  // The line is set first because the clamp below measures the column against the cursor's line.
  m.SetCursorY(to.Line);
  m.SetCursorX(to.Col);
  m.ClampCursorX();
  return std::nullopt;
}

}  // namespace

core::MaybeError MoveBackwardWORD(core::Model& m, const core::Params& p) { return moveBack(m, p, BackWORDStart); }
core::MaybeError MoveBackwardWordEnd(core::Model& m, const core::Params& p) { return moveBack(m, p, BackWordEnd); }
core::MaybeError MoveBackwardWORDEnd(core::Model& m, const core::Params& p) { return moveBack(m, p, BackWORDEnd); }

}  // namespace vell::motion
