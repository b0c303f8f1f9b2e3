/*
 * Finds the line and column for motions that go some lines away and land on a non-blank. The
 * position functions work on a LineSource and change nothing; the bound motions wrap the model as
 * one, pass in its cursor and p.Count, and let moveTo store the result. A cursor line outside the
 * text is first clamped into it.
 */
#include "motion/line_pos.h"

#include <algorithm>

#include "core/character.h"
#include "core/word_class.h"
#include "core/model_lines.h"

namespace vell::motion {

namespace {

bool blankAt(std::string_view line, std::int64_t i) {
  return core::IsBlankByte(static_cast<unsigned char>(line[static_cast<std::size_t>(i)]));
}

// Never below 0, so the clamps to 0..lastLine have a valid range.
std::int64_t lastLine(const core::LineSource& text) { return std::max<std::int64_t>(text.LineCount() - 1, 0); }

}  // namespace

std::int64_t FirstNonBlank(std::string_view line) {
  const auto len = static_cast<std::int64_t>(line.size());
  std::int64_t x = 0;
  while (x < len && blankAt(line, x)) ++x;
  // With blanks alone x has run off the end: three spaces give 3, brought back to 2.
  if (x == len && len > 0) x = len - 1;
  return x;
}

core::Position LastNonBlank(const core::LineSource& text, core::Position cursor, std::int64_t count) {
  if (text.LineCount() <= 0) return {0, 0};
  const std::int64_t last = lastLine(text);
  const std::int64_t y0 = std::clamp<std::int64_t>(cursor.Line, 0, last);
  // count - 1 lines down without forming y0 + count, which may overflow.
  const std::int64_t y = y0 + std::min(std::max<std::int64_t>(count, 1) - 1, last - y0);
  const std::string_view line = text.Line(y);
  // An empty line starts at -1, so the loop does not run and the column becomes 0.
  std::int64_t x = static_cast<std::int64_t>(line.size()) - 1;
  while (x >= 0 && blankAt(line, x)) --x;
  if (x < 0) return {y, 0};
  // Onto the start of the last character, should it be several bytes.
  return {y, core::CharStartAt(line, x)};
}

std::optional<core::Position> LineDownFirstNonBlank(const core::LineSource& text, core::Position cursor,
                                                    std::int64_t count) {
  if (text.LineCount() <= 0) return std::nullopt;
  const std::int64_t last = lastLine(text);
  const std::int64_t y0 = std::clamp<std::int64_t>(cursor.Line, 0, last);
  if (y0 >= last) return std::nullopt;
  const std::int64_t y = y0 + std::min(std::max<std::int64_t>(count, 1), last - y0);
  return core::Position{y, FirstNonBlank(text.Line(y))};
}

std::optional<core::Position> LineUpFirstNonBlank(const core::LineSource& text, core::Position cursor,
                                                  std::int64_t count) {
  if (text.LineCount() <= 0) return std::nullopt;
  const std::int64_t y0 = std::clamp<std::int64_t>(cursor.Line, 0, lastLine(text));
  if (y0 <= 0) return std::nullopt;
  const std::int64_t y = y0 - std::min(std::max<std::int64_t>(count, 1), y0);
  return core::Position{y, FirstNonBlank(text.Line(y))};
}


namespace {

// An empty position returns before either setter runs, so a failed motion leaves the cursor alone.
core::MaybeError moveTo(core::Model& m, std::optional<core::Position> to) {
  if (!to) return core::QuietFailure();
  m.SetCursorY(to->Line);
  m.SetCursorX(to->Col);
  return std::nullopt;
}

}  // namespace

core::MaybeError MoveToLastNonBlank(core::Model& m, const core::Params& p) {
  const core::ModelLines lines(m);
  return moveTo(m, LastNonBlank(lines, {m.CursorY(), m.CursorX()}, p.Count));
}

core::MaybeError MoveDownFirstNonBlank(core::Model& m, const core::Params& p) {
  const core::ModelLines lines(m);
  return moveTo(m, LineDownFirstNonBlank(lines, {m.CursorY(), m.CursorX()}, p.Count));
}

core::MaybeError MoveUpFirstNonBlank(core::Model& m, const core::Params& p) {
  const core::ModelLines lines(m);
  return moveTo(m, LineUpFirstNonBlank(lines, {m.CursorY(), m.CursorX()}, p.Count));
}

}  // namespace vell::motion
