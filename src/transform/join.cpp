/*
 * Joins a run of lines into one string, appending them in turn to a copy of the first. Requests
 * with no line to join and results over the size limit are refused before that string is built.
 */
#include "transform/join.h"

#include <algorithm>
#include <string_view>

#include "core/character.h"
#include "core/word_class.h"

namespace vell::transform {

namespace {

bool blank(char c) { return core::IsBlankByte(static_cast<unsigned char>(c)); }

std::string_view withoutLeadingBlanks(std::string_view s) {
  std::size_t i = 0;
  while (i < s.size() && blank(s[i])) ++i;
  return s.substr(i);
}

}  // namespace

Outcome<Joined> JoinLines(const core::LineSource& text, std::int64_t first, std::int64_t count, JoinStyle style) {
  const std::int64_t lines = text.LineCount();
  if (first < 0 || first >= lines) return Outcome<Joined>::Fail("Cannot join: there is no such line.");
  if (first + 1 >= lines) return Outcome<Joined>::Fail("Cannot join: there is no line below to join.");
  // The check above leaves at least two lines here, so the clamp's upper bound is never below its
  // lower one.
  const std::int64_t n = std::clamp<std::int64_t>(count, 2, lines - first);
  const bool spaced = style == JoinStyle::Spaced;

  // The size first, so that a join too large is refused before anything
  // is built: at most the lines' bytes and one space per join.
  std::int64_t size = 0;
  for (std::int64_t i = 0; i < n; ++i) {
    size += static_cast<std::int64_t>(text.Line(first + i).size()) + 1;
    // Tested on every round, so a huge count stops at the limit without measuring the remaining
    // lines.
    if (size > kMaxLineBytes) return Outcome<Joined>::Fail(kTooLongMessage);
  }

  Joined out;
  out.LineCount = n;
  out.Line.reserve(static_cast<std::size_t>(size));
  out.Line = text.Line(first);
  for (std::int64_t i = 1; i < n; ++i) {
    std::string_view next = text.Line(first + i);
    if (spaced) next = withoutLeadingBlanks(next);
    const bool space =
        spaced && !next.empty() && !out.Line.empty() && !blank(out.Line.back()) && next.front() != ')';
    // Taken before anything is appended and overwritten by each join, so the last one stands.
    // Joining a with an indented b gives cursor 1, on the new space.
    out.CursorCol = static_cast<std::int64_t>(out.Line.size());
    if (space) out.Line += ' ';
    out.Line += next;
    if (!space && next.empty()) {
      // Nothing was appended, so the column just set is one past the text; step back onto the last
      // character.
      out.CursorCol = core::PrevCharStart(out.Line, static_cast<std::int64_t>(out.Line.size()));
    }
  }
  return Outcome<Joined>::Ok(std::move(out));
}

}  // namespace vell::transform
