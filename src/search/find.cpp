/*
 * Steps from match to match through a text, in either direction and round its ends, and lists the
 * matches or the matching lines of a range. Both Find overloads run find, which makes one step per
 * match asked and starts each step where the previous match began. A step searches windows of
 * joined lines when the pattern can match a line break, and single lines picked by CandidateLines
 * otherwise. All steps of a search share one Meter; once that is out, a missing match proves
 * nothing, so find asks it before it reads a step's result.
 */
#include "search/find.h"

#include <algorithm>

#include "search/candidate_lines.h"
#include "search/joined_lines.h"
#include "search/utf8.h"

namespace vell::search {
namespace {

constexpr std::int64_t kChunk = std::int64_t{1} << 20;
constexpr std::int64_t kOverlap = std::int64_t{1} << 16;
constexpr std::int64_t kClockEvery = std::int64_t{1} << 18;
constexpr std::int64_t kFirstBackWindow = 4096;

// Counts the bytes a search looks at against its budget.
class Meter {
 public:
  explicit Meter(const SearchBudget* budget) : budget_(budget) {}

  // Accounts for `bytes` about to be scanned; false once the budget is gone.
  bool Spend(std::int64_t bytes) {
    // Without a budget nothing is counted and out_ stays false, so such a search cannot end as
    // Stopped.
    if (budget_ == nullptr) return true;
    // Once out, every later call is refused too, which lets the nested searches unwind without
    // passing a flag along.
    if (out_) return false;
    spent_ += bytes;
    sinceClock_ += bytes;
    // Spending exactly MaxBytes is still allowed; one byte more ends the search. The clock is read
    // only when kClockEvery bytes have added up since the last look, which keeps it cheap over
    // many short lines.
    if (budget_->MaxBytes > 0 && spent_ > budget_->MaxBytes) {
      out_ = true;
    } else if (budget_->Deadline && sinceClock_ >= kClockEvery) {
      sinceClock_ = 0;
      out_ = std::chrono::steady_clock::now() >= *budget_->Deadline;
    }
    return !out_;
  }
  bool Out() const { return out_; }

 private:
  // Borrowed, not owned; null means no limits.
  const SearchBudget* budget_;
  std::int64_t spent_ = 0;
  std::int64_t sinceClock_ = 0;
  bool out_ = false;
};

std::int64_t lengthOf(std::string_view s) { return static_cast<std::int64_t>(s.size()); }

// The first match starting at or after `from`.
std::optional<LineMatch> firstIn(const Pattern& pattern, std::string_view line, std::int64_t lineNumber,
                                 std::int64_t from, Meter& meter) {
  const std::int64_t size = lengthOf(line);
  const TextPlace place{lineNumber, nullptr};
  if (size - from <= kChunk + kOverlap) {
    // The extra 1 makes an empty line, or a search from the very end of one, cost something, so a
    // text of empty lines still uses up the budget.
    if (!meter.Spend(size - from + 1)) return std::nullopt;
    return pattern.Next(line, from, size, &place);
  }
  // Goes up to s == size because an empty match can start at the end of the line.
  for (std::int64_t s = from; s <= size; s += kChunk) {
    if (!meter.Spend(std::min(kChunk, size - s) + 1)) return std::nullopt;
    const std::int64_t end = std::min(size, s + kChunk + kOverlap);
    const auto m = pattern.Next(line, s, end, &place);
    // A match that begins in the overlap is left to the next piece, which sees it with full room
    // to its right. With s = 0 the piece ends at 1114112: a match beginning at 1048600 is dropped
    // here and found again from s = 1048576. The last piece has no successor, so it keeps whatever
    // it finds.
    if (m && (m->Begin < s + kChunk || end == size)) return m;
  }
  return std::nullopt;
}

// The match with the last start before `limit`: windows of starts scanned
// from `limit` back, growing, so a near match costs little on a long line.
std::optional<LineMatch> lastIn(const Pattern& pattern, std::string_view line, std::int64_t lineNumber,
                                std::int64_t limit, Meter& meter) {
  const std::int64_t size = lengthOf(line);
  const TextPlace place{lineNumber, nullptr};
  // Starts run from 0 to size, the last for an empty match at the end of the line, so size + 1 is
  // the highest useful bound. A limit of 0 or less leaves no starts and skips the loop.
  std::int64_t hi = std::min(limit, size + 1);
  std::int64_t window = kFirstBackWindow;
  while (hi > 0) {
    const std::int64_t lo = std::max<std::int64_t>(0, hi - window);
    // Only starts in [lo, hi) count, but a match may end beyond hi, so the pattern is given
    // kOverlap bytes more.
    const std::int64_t end = std::min(size, hi + kOverlap);
    if (!meter.Spend(end - lo + 1)) return std::nullopt;
    std::optional<LineMatch> best;
    for (std::int64_t from = lo; from <= end;) {
      const auto m = pattern.Next(line, from, end, &place);
      // A start at or past hi is either outside the limit or was covered by the window before this
      // one.
      if (!m || m->Begin >= hi) break;
      best = m;
      // Moves on from the start of the match, not its end, so that a later match overlapping this
      // one is found as well.
      from = m->Begin + 1;
    }
    if (best) return best;
    hi = lo;
    // The windows grow from 4096 to 32768, 262144 and then 1048576 bytes, where they stay.
    window = std::min(window * 8, kChunk);
  }
  return std::nullopt;
}

// The outcome of one step. Wrapped is set when the match was found only after going past an end of
// the text.
struct Step {
  std::optional<Match> Found;
  bool Wrapped = false;
};

Match onLine(std::int64_t line, LineMatch m) { return Match{{line, m.Begin}, {line, m.End}}; }

// Patterns that may match a line break are matched against the lines
// joined, kJoinLines at a time and the lines a match may run into after
// them: a match counts for the line it starts on.
constexpr std::int64_t kJoinLines = 1024;

Match inJoined(const JoinedLines& w, LineMatch m) { return Match{w.PositionOf(m.Begin), w.PositionOf(m.End)}; }

// The first match starting at or after (line, col), on a line up to `stop`.
std::optional<Match> firstJoined(const Pattern& pattern, const core::LineSource& text, std::int64_t line,
                                 std::int64_t col, std::int64_t stop, Meter& meter) {
  const std::int64_t n = text.LineCount();
  for (std::int64_t lo = line; lo <= stop; lo += kJoinLines) {
    const std::int64_t hi = std::min(stop, lo + kJoinLines - 1);
    // The window holds LineBreaks() lines beyond hi so that a match starting on hi can run to its
    // end.
    const JoinedLines w(text, lo, std::min(n - 1, hi + pattern.LineBreaks()));
    if (!meter.Spend(lengthOf(w.Text()) + 1)) return std::nullopt;
    const std::int64_t from = lo == line ? w.OffsetOf({line, col}) : 0;
    const auto m = pattern.Next(w.Text(), from, INT64_MAX, &w.Place());
    if (m && w.PositionOf(m->Begin).Line <= hi) return inJoined(w, *m);
  }
  return std::nullopt;
}

// The last match starting before (line, col), on a line down to `low`.
std::optional<Match> lastJoined(const Pattern& pattern, const core::LineSource& text, std::int64_t line,
                                std::int64_t col, std::int64_t low, Meter& meter) {
  const std::int64_t n = text.LineCount();
  for (std::int64_t hi = line; hi >= low; hi -= kJoinLines) {
    const std::int64_t lo = std::max(low, hi - kJoinLines + 1);
    const JoinedLines w(text, lo, std::min(n - 1, hi + pattern.LineBreaks()));
    if (!meter.Spend(lengthOf(w.Text()) + 1)) return std::nullopt;
    // The limit is exclusive. In the windows after the first it lies just past the break of line
    // hi, so a match starting at that break counts while those on the extra lines do not.
    const std::int64_t limit = hi == line ? w.OffsetOf({line, col}) : w.StartOf(hi) + w.LengthOf(hi) + 1;
    std::optional<LineMatch> best;
    for (std::int64_t from = 0;;) {
      const auto m = pattern.Next(w.Text(), from, INT64_MAX, &w.Place());
      if (!m || m->Begin >= limit) break;
      best = m;
      from = m->Begin + 1;
    }
    if (best) return inJoined(w, *best);
  }
  return std::nullopt;
}


Step step(const Pattern& pattern, const core::LineSource& text, core::Position from,
          Direction direction, Meter& meter) {
  const std::int64_t n = text.LineCount();
  if (n <= 0) return {};
  // A line outside the text is moved to the nearest one; the column is left alone, as each search
  // below bounds it itself.
  const std::int64_t at = std::clamp<std::int64_t>(from.Line, 0, n - 1);
  if (pattern.LineBreaks() > 0) {
    if (direction == Direction::Forward) {
      // A match at the starting place must not count, hence one column on; a column of -1 gives 0
      // and so admits the line's first match. The test against INT64_MAX keeps the addition from
      // overflowing.
      const std::int64_t after = from.Col >= INT64_MAX - 1 ? INT64_MAX : std::max<std::int64_t>(from.Col + 1, 0);
      if (auto m = firstJoined(pattern, text, at, after, n - 1, meter)) return {m, false};
      // Stops here because the turn round the end would join another window of lines before Spend
      // could refuse it.
      if (meter.Out()) return {};
      // Line `at` is searched again from its first column, this time for the matches at or before
      // the starting place, which the first search left out.
      if (auto m = firstJoined(pattern, text, 0, 0, at, meter)) return {m, true};
      return {};
    }
    if (auto m = lastJoined(pattern, text, at, from.Col, 0, meter)) return {m, false};
    if (meter.Out()) return {};
    if (auto m = lastJoined(pattern, text, n - 1, INT64_MAX, at, meter)) return {m, true};
    return {};
  }
  const auto first = [&](std::int64_t i, std::string_view line, std::int64_t col) -> std::optional<Match> {
    // A column equal to the length passes, since an empty match can sit at the end of the line;
    // one beyond it means there is nothing left on this line.
    if (col > lengthOf(line)) return std::nullopt;
    const auto m = firstIn(pattern, line, i, col, meter);
    return m ? std::optional<Match>(onLine(i, *m)) : std::nullopt;
  };
  const auto last = [&](std::int64_t i, std::string_view line, std::int64_t limit) -> std::optional<Match> {
    const auto m = lastIn(pattern, line, i, limit, meter);
    return m ? std::optional<Match>(onLine(i, *m)) : std::nullopt;
  };
  // The first match, in the direction, on the lines lo .. hi: lines that
  // cannot hold one are passed over in bulk (their bytes still count
  // against the budget).
  const auto scan = [&](std::int64_t lo, std::int64_t hi) -> std::optional<Match> {
    CandidateLines lines(pattern, text, lo, hi, direction);
    for (;;) {
      const CandidateLines::Status s = lines.Next();
      // The skipped bytes are charged before Done is looked at, so the last stretch counts too and
      // can still turn the result into Stopped.
      if (!meter.Spend(lines.Skipped()) || s == CandidateLines::Status::Done) return std::nullopt;
      if (s != CandidateLines::Status::Found) continue;
      auto m = direction == Direction::Forward ? first(lines.Line(), lines.Text(), 0)
                                               : last(lines.Line(), lines.Text(), INT64_MAX);
      // A candidate need not match, so the loop goes on without one unless the budget has run out.
      if (m || meter.Out()) return m;
    }
  };
  if (direction == Direction::Forward) {
    const std::int64_t after = from.Col >= INT64_MAX - 1 ? INT64_MAX : std::max<std::int64_t>(from.Col + 1, 0);
    // The starting line is searched directly because only part of it counts; the lines scanned
    // afterwards are searched whole.
    if (auto m = first(at, text.Line(at), after)) return {m, false};
    if (auto m = scan(at + 1, n - 1)) return {m, false};
    if (auto m = scan(0, at)) return {m, true};
    return {};
  }
  if (auto m = last(at, text.Line(at), from.Col)) return {m, false};
  if (auto m = scan(0, at - 1)) return {m, false};
  if (auto m = scan(at, n - 1)) return {m, true};
  return {};
}

FindResult find(const Pattern& pattern, const core::LineSource& text, core::Position from,
                Direction direction, std::int64_t count, const SearchBudget* budget) {
  Meter meter(budget);
  FindResult result;
  count = std::max<std::int64_t>(count, 1);
  std::optional<core::Position> firstFound;
  core::Position at = from;
  for (std::int64_t done = 0; done < count;) {
    const Step s = step(pattern, text, at, direction, meter);
    // Must come before the test of Found: a step cut short has no match either and would be
    // reported as not found. The result is cleared so that a match from an earlier step is not
    // taken for the one asked.
    if (meter.Out()) {
      result = FindResult{};
      result.Stopped = true;
      return result;
    }
    if (!s.Found) {
      result = FindResult{};
      result.Message = NotFoundMessage(pattern.Text());
      return result;
    }
    ++done;
    result.Found = s.Found;
    result.Wrapped = result.Wrapped || s.Wrapped;
    at = s.Found->Start;
    if (!firstFound) {
      firstFound = at;
    } else if (at == *firstFound && done < count) {
      // Back where the first step landed: the rest goes round in circles.
      const std::int64_t period = done - 1;
      // With 3 matches A, B, C and a count of 11, the fourth step lands on A again: period is 3
      // and count becomes 4 + 7 % 3 = 5, so one more step ends on B, the eleventh match. The
      // period cannot be 0, as this branch needs at least two steps.
      count = done + (count - done) % period;
    }
  }
  if (result.Wrapped) {
    result.Message = std::string(direction == Direction::Forward ? kHitBottom : kHitTop);
  }
  return result;
}

}  // namespace

std::string NotFoundMessage(std::string_view pattern) {
  return "Pattern not found: " + std::string(pattern);
}

FindResult Find(const Pattern& pattern, const core::LineSource& text, core::Position from,
                Direction direction, std::int64_t count) {
  return find(pattern, text, from, direction, count, nullptr);
}

FindResult Find(const Pattern& pattern, const core::LineSource& text, core::Position from,
                Direction direction, std::int64_t count, const SearchBudget& budget) {
  return find(pattern, text, from, direction, count, &budget);
}

std::vector<Match> MatchesIn(const Pattern& pattern, const core::LineSource& text,
                             std::int64_t firstLine, std::int64_t lastLine, std::int64_t colFrom,
                             std::int64_t colTo) {
  std::vector<Match> out;
  const std::int64_t stop = std::min(lastLine, text.LineCount() - 1);
  colFrom = std::max<std::int64_t>(colFrom, 0);
  if (pattern.LineBreaks() > 0) {
    if (stop < firstLine) return out;
    // Unlike the searches above, this joins the whole range at once, so the cost follows the
    // number of lines asked for.
    const JoinedLines w(text, firstLine, std::min(text.LineCount() - 1, stop + pattern.LineBreaks()));
    std::int64_t lastEnd = -1;
    const auto size = lengthOf(w.Text());
    for (std::int64_t from = w.OffsetOf({firstLine, 0}); from <= size;) {
      const auto m = pattern.Next(w.Text(), from, INT64_MAX, &w.Place());
      if (!m) break;
      const Match x = inJoined(w, *m);
      if (x.Start.Line > stop) break;
      const bool empty = m->Begin == m->End;
      // With columns [10, 20), a match over 5 to 10 is left out and one over 5 to 11 is kept; an
      // empty one counts at 10 but not at 20. A match that ends on a later line reaches past any
      // colFrom. One that starts at or after colTo is only passed over, since later lines may
      // still have matches in the window.
      if (!(empty && m->Begin == lastEnd) && (x.End.Line > x.Start.Line || x.End.Col > colFrom ||
                                               (empty && x.Start.Col >= colFrom)) &&
          x.Start.Col < colTo) {
        out.push_back(x);
      }
      lastEnd = m->End;
      from = empty ? m->Begin + 1 : m->End;
    }
    return out;
  }
  for (std::int64_t i = std::max<std::int64_t>(firstLine, 0); i <= stop; ++i) {
    const std::string_view line = text.Line(i);
    const TextPlace place{i, nullptr};
    const std::int64_t size = lengthOf(line);
    // Compares with size - kOverlap rather than adding to colTo first, which would overflow for
    // the default INT64_MAX.
    const std::int64_t end = colTo >= size - kOverlap ? size : colTo + kOverlap;
    std::int64_t lastEnd = -1;
    for (std::int64_t from = std::max<std::int64_t>(0, colFrom - kOverlap); from <= end;) {
      const auto m = pattern.Next(line, from, end, &place);
      if (!m || m->Begin >= colTo) break;
      const bool empty = m->Begin == m->End;
      // An empty match right after a match is no new match.
      if (!(empty && m->Begin == lastEnd) && (m->End > colFrom || (empty && m->Begin >= colFrom))) {
        out.push_back(onLine(i, *m));
      }
      lastEnd = m->End;
      // An empty match has to move `from` on or the loop would find it for ever; a whole character
      // is stepped over so as not to land inside one. For `x*` on "xxa" this gives 0 to 2, drops
      // the empty match at 2 and keeps the one at 3.
      from = empty ? m->Begin + static_cast<std::int64_t>(CharLength(line, static_cast<std::size_t>(m->Begin)))
                   : m->End;
    }
  }
  return out;
}

std::vector<std::int64_t> LinesMatching(const Pattern& pattern, const core::LineSource& text,
                                        std::int64_t firstLine, std::int64_t lastLine,
                                        bool inverted) {
  std::vector<std::int64_t> out;
  const std::int64_t stop = std::min(lastLine, text.LineCount() - 1);
  if (pattern.LineBreaks() > 0) {
    std::int64_t next = std::max<std::int64_t>(firstLine, 0);  // the first line not decided
    // Settles every line up to and including upTo: those from `next` to just before it have no
    // match, so they are the ones wanted when inverted.
    const auto decide = [&](std::int64_t upTo, bool matched) {
      if (inverted) {
        for (std::int64_t i = next; i < upTo; ++i) out.push_back(i);
      }
      if (matched && !inverted) out.push_back(upTo);
      next = upTo + 1;
    };
    for (std::int64_t lo = next; lo <= stop; lo += kJoinLines) {
      const std::int64_t hi = std::min(stop, lo + kJoinLines - 1);
      const JoinedLines w(text, lo, std::min(text.LineCount() - 1, hi + pattern.LineBreaks()));
      for (std::int64_t from = 0;;) {
        const auto m = pattern.Next(w.Text(), from, INT64_MAX, &w.Place());
        if (!m) break;
        const std::int64_t line = w.PositionOf(m->Begin).Line;
        if (line > hi) break;
        decide(line, true);
        // One match settles a line, so the search goes on at the next line even if the match ran
        // over it. For a pattern of two `a` lines on the lines a, a, a, this gives the first and
        // the second.
        from = w.StartOf(line + 1);
      }
      // The lines after the window's last match are settled here, before `next` moves to the
      // following window.
      if (inverted) {
        for (std::int64_t i = next; i <= hi; ++i) out.push_back(i);
      }
      next = hi + 1;
    }
    return out;
  }
  // Lines that cannot match are decided without asking the pattern.
  std::int64_t undecided = std::max<std::int64_t>(firstLine, 0);
  CandidateLines lines(pattern, text, undecided, stop, Direction::Forward);
  for (;;) {
    const CandidateLines::Status s = lines.Next();
    if (s == CandidateLines::Status::Scanning) continue;
    // At the end, stop + 1 stands in for a candidate so that the lines skipped last are given too
    // when inverted.
    const std::int64_t upTo = s == CandidateLines::Status::Done ? stop + 1 : lines.Line();
    if (inverted) {
      for (std::int64_t i = undecided; i < upTo; ++i) out.push_back(i);
    }
    if (s == CandidateLines::Status::Done) break;
    const TextPlace place{upTo, nullptr};
    if (pattern.MatchesLine(lines.Text(), &place) != inverted) out.push_back(upTo);
    undecided = upTo + 1;
  }
  return out;
}

}  // namespace vell::search
