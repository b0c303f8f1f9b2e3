/*
 * Moves the cursor from a bracket to its partner, or to the line a given percentage into the
 * buffer. MoveToMatch chooses by whether a count was given, and sets the cursor only once
 * MatchBracket or LineAtPercent has returned a target, so a failed motion leaves it where it was.
 */
#include "motion/bracket.h"

#include <algorithm>
#include <string_view>
#include "core/model_lines.h"
#include "motion/line_pos.h"

namespace vell::motion {

namespace {

struct Pair {
  char Open;
  char Close;
};

// Either half yields the same pair, so the caller finds the direction by comparing its character
// with Open.
std::optional<Pair> pairOf(char c) {
  switch (c) {
    case '(': case ')': return Pair{'(', ')'};
    case '[': case ']': return Pair{'[', ']'};
    case '{': case '}': return Pair{'{', '}'};
    default: return std::nullopt;
  }
}

}  // namespace

// One pass from the bracket to its partner, line by line, counting depth:
// the cost is the text between them, whatever its size.
std::optional<core::Position> MatchBracket(const core::LineSource& text, core::Position cursor) {
  const std::int64_t lines = text.LineCount();
  if (lines <= 0 || cursor.Line < 0 || cursor.Line >= lines) return std::nullopt;
  const std::string_view line = text.Line(cursor.Line);
  const auto len = static_cast<std::int64_t>(line.size());
  // A negative column searches from 0; brackets left of the cursor are not considered.
  std::int64_t col = std::max<std::int64_t>(cursor.Col, 0);
  while (col < len && !pairOf(line[static_cast<std::size_t>(col)])) ++col;
  if (col >= len) return std::nullopt;

  const char start = line[static_cast<std::size_t>(col)];
  const Pair pair = *pairOf(start);
  const bool forward = start == pair.Open;
  // The scan starts on the bracket itself, which raises depth to 1. In "(a(b))" from column 0 it
  // runs 1, 2, 1, 0 and stops at column 5. Other kinds of bracket are not counted.
  std::int64_t depth = 0;
  std::int64_t y = cursor.Line;
  std::int64_t x = col;
  for (;;) {
    const std::string_view l = text.Line(y);
    const auto n = static_cast<std::int64_t>(l.size());
    if (forward) {
      for (; x < n; ++x) {
        const char c = l[static_cast<std::size_t>(x)];
        if (c == pair.Open) ++depth;
        if (c == pair.Close && --depth == 0) return core::Position{y, x};
      }
      if (++y >= lines) return std::nullopt;
      x = 0;
    } else {
      for (x = std::min(x, n - 1); x >= 0; --x) {
        const char c = l[static_cast<std::size_t>(x)];
        if (c == pair.Close) ++depth;
        if (c == pair.Open && --depth == 0) return core::Position{y, x};
      }
      if (--y < 0) return std::nullopt;
      // An empty line gives -1, so the inner loop skips it.
      x = static_cast<std::int64_t>(text.Line(y).size()) - 1;
    }
  }
}

std::optional<std::int64_t> LineAtPercent(std::int64_t lineCount, std::int64_t percent) {
  if (percent < 1 || percent > 100 || lineCount <= 0) return std::nullopt;
  // The line count times the percent, over 100 and rounded up, taken in
  // two parts so that no product can overflow.
  const std::int64_t whole = lineCount / 100 * percent;
  const std::int64_t rest = (lineCount % 100 * percent + 99) / 100;
  return std::clamp<std::int64_t>(whole + rest, 1, lineCount) - 1;
}


core::MaybeError MoveToMatch(core::Model& m, const core::Params& p) {
  // A count outside 1 to 100 fails here and does not fall back to bracket matching.
  if (p.CountGiven) {
    const auto line = LineAtPercent(m.LineCount(), p.Count);
    if (!line) return core::QuietFailure();
    m.SetCursorY(*line);
    m.SetCursorX(FirstNonBlank(m.Line(*line)));
    return std::nullopt;
  }
  const core::ModelLines lines(m);
  const auto to = MatchBracket(lines, {m.CursorY(), m.CursorX()});
  if (!to) return core::QuietFailure();
  m.SetCursorY(to->Line);
  m.SetCursorX(to->Col);
  return std::nullopt;
}

}  // namespace vell::motion
