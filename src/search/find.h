// Finding a pattern in the text: the next match from a place (the `/`, `?`,
// `n`, `N`, `*` and `#` searches), with a work budget for the search done
// while the pattern is typed, every match in a window of the text (for
// highlighting the visible rows) and the lines that match (for `:g`).
//
// A match may run over line breaks only when the pattern can match one
// (Pattern::LineBreaks); it then counts for the line it starts on, and its
// End may lie on a later line. Going forward, a match that starts exactly at
// the starting place does not count, nor does one before it; going
// backward, only matches that start before it count. Empty matches count
// like any other (`^` finds the start of the next line). A search that
// runs off the end goes on from the other end and says so; after a whole
// turn the match at the starting place itself is found again.
//
// Long lines: a line longer than 1 MiB is searched in 1 MiB pieces, each
// looking 64 KiB further for the end of a match that starts in it, so a
// budget is kept on a 100 MB line too; a match longer than 64 KiB on such a
// line may be missed or found shorter. Shorter lines are searched exactly.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/line_source.h"
#include "core/position.h"
#include "search/pattern.h"

namespace vell::search {

enum class Direction { Forward, Backward };

// A match: Start and End (exclusive), on the same line unless the pattern
// matches line breaks.
struct Match {
  core::Position Start;
  core::Position End;

  bool operator==(const Match&) const = default;
};

inline constexpr std::string_view kHitBottom = "search hit BOTTOM, continuing at TOP";
inline constexpr std::string_view kHitTop = "search hit TOP, continuing at BOTTOM";

// "Pattern not found: PAT".
std::string NotFoundMessage(std::string_view pattern);

struct FindResult {
  std::optional<Match> Found;
  bool Wrapped = false;  // the search went past an end of the text
  bool Stopped = false;  // the budget ran out first: nothing is known yet
  // kHitBottom or kHitTop when it wrapped, NotFoundMessage when there is no
  // match anywhere, empty otherwise (and when stopped).
  std::string Message;
};

// Limits on the work of one search; a zero or absent field is no limit.
// The deadline is looked at every 256 KiB scanned.
struct SearchBudget {
  std::int64_t MaxBytes = 0;
  std::optional<std::chrono::steady_clock::time_point> Deadline;
};

// The `count`-th match (count < 1 counts as 1) from `from` in `direction`,
// each one found from the previous; with more matches asked than there
// are, it goes round the text again. A `from.Col` of -1 lets a forward
// search find a match at the start of `from.Line`.
FindResult Find(const Pattern& pattern, const core::LineSource& text, core::Position from,
                Direction direction, std::int64_t count = 1);

// As Find, giving up with Stopped once `budget` is spent.
FindResult Find(const Pattern& pattern, const core::LineSource& text, core::Position from,
                Direction direction, std::int64_t count, const SearchBudget& budget);

// The matches on lines [firstLine, lastLine] that overlap columns
// [colFrom, colTo) (an empty match counts when it lies in them), in order.
// On each line, matches follow each other as for `:s///g`, counted from
// 64 KiB before colFrom (from the line's start when colFrom is smaller), so
// the cost is that of the window, not of the line.
std::vector<Match> MatchesIn(const Pattern& pattern, const core::LineSource& text,
                             std::int64_t firstLine, std::int64_t lastLine, std::int64_t colFrom = 0,
                             std::int64_t colTo = INT64_MAX);

// The lines in [firstLine, lastLine] that match (or, `inverted`, do not).
std::vector<std::int64_t> LinesMatching(const Pattern& pattern, const core::LineSource& text,
                                        std::int64_t firstLine, std::int64_t lastLine,
                                        bool inverted);

}  // namespace vell::search
