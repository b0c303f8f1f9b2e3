/*
 * Walks line by line to the empty lines around paragraphs. The two walks compute a position from a
 * LineSource, and the key handlers apply it to the model through moveTo.
 */
#include "motion/paragraph.h"

#include <algorithm>
#include "core/model_lines.h"

namespace vell::motion {

namespace {

bool isEmpty(const core::LineSource& text, std::int64_t y) { return text.Line(y).empty(); }

}  // namespace

// Every paragraph passed costs its lines and the walk ends at the buffer's
// end, so a huge count costs one pass over the buffer at most.
core::Position ParagraphForward(const core::LineSource& text, core::Position cursor, std::int64_t count) {
  const std::int64_t last = text.LineCount() - 1;
  if (last < 0) return {0, 0};
  std::int64_t y = std::clamp<std::int64_t>(cursor.Line, 0, last);
  count = std::max<std::int64_t>(count, 1);
  for (std::int64_t i = 0; i < count; ++i) {
    while (y < last && isEmpty(text, y)) ++y;
    while (y < last && !isEmpty(text, y)) ++y;
    if (y >= last) break;
  }
  if (isEmpty(text, y)) return {y, 0};
  return {y, static_cast<std::int64_t>(text.Line(y).size())};
}

core::Position ParagraphBackward(const core::LineSource& text, core::Position cursor, std::int64_t count) {
  const std::int64_t last = text.LineCount() - 1;
  if (last < 0) return {0, 0};
  std::int64_t y = std::clamp<std::int64_t>(cursor.Line, 0, last);
  count = std::max<std::int64_t>(count, 1);
  for (std::int64_t i = 0; i < count && y > 0; ++i) {
    while (y > 0 && isEmpty(text, y)) --y;
    while (y > 0 && !isEmpty(text, y)) --y;
  }
  return {y, 0};
}


namespace {

core::MaybeError moveTo(core::Model& m, core::Position to) {
  m.SetCursorY(to.Line);
  m.SetCursorX(to.Col);
  // Needed for the forward walk, whose column may be one past the last byte.
  m.ClampCursorX();
  return std::nullopt;
}

}  // namespace

core::MaybeError MoveParagraphForward(core::Model& m, const core::Params& p) {
  const core::ModelLines lines(m);
  return moveTo(m, ParagraphForward(lines, {m.CursorY(), m.CursorX()}, p.Count));
}

core::MaybeError MoveParagraphBackward(core::Model& m, const core::Params& p) {
  const core::ModelLines lines(m);
  return moveTo(m, ParagraphBackward(lines, {m.CursorY(), m.CursorX()}, p.Count));
}

}  // namespace vell::motion
