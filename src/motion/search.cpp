#include "motion/search.h"

#include <algorithm>
#include <string>

#include "core/model_lines.h"
#include "core/character.h"
#include "core/word_class.h"
#include "search/find.h"
#include "search/search_state.h"

namespace vell::motion {

using core::Error;
using core::MaybeError;
using core::Model;

namespace {

constexpr std::string_view kNoPrevious = "No previous pattern";

// `n` characters on from `p` in its line (back when negative), clamped
// to the line's characters.
core::Position stepChars(Model& m, core::Position p, std::int64_t n) {
  const std::string_view line = m.Line(p.Line);
  const auto size = static_cast<std::int64_t>(line.size());
  std::int64_t col = std::clamp<std::int64_t>(p.Col, 0, size);
  for (; n > 0 && col < size; --n) {
    ++col;
    while (col < size && (static_cast<unsigned char>(line[static_cast<std::size_t>(col)]) & 0xC0) == 0x80) ++col;
  }
  for (; n < 0 && col > 0; ++n) {
    --col;
    while (col > 0 && (static_cast<unsigned char>(line[static_cast<std::size_t>(col)]) & 0xC0) == 0x80) --col;
  }
  if (col >= size && size > 0) col = stepChars(m, {p.Line, size}, -1).Col;
  return {p.Line, col};
}

// Where a search with `offset` puts the cursor for a match.
core::Position landing(Model& m, const search::Match& found, const search::SearchOffset& offset) {
  using Kind = search::SearchOffset::Kind;
  switch (offset.Type) {
    case Kind::None: return found.Start;
    case Kind::Lines:
      return {std::clamp<std::int64_t>(found.Start.Line + offset.N, 0, m.LineCount() - 1), 0};
    case Kind::Start: return stepChars(m, found.Start, offset.N);
    case Kind::End: {
      core::Position last = found.End;
      if (found.End != found.Start) {
        last = found.End.Col > 0 ? stepChars(m, {found.End.Line, found.End.Col}, -1)
                                 : core::Position{found.Start.Line, found.Start.Col};
        if (found.End.Col > 0) last.Col = std::min(last.Col, found.End.Col - 1);
      }
      return stepChars(m, last, offset.N);
    }
  }
  return found.Start;
}

core::MotionType motionOf(const search::SearchOffset& offset) {
  switch (offset.Type) {
    case search::SearchOffset::Kind::Lines: return core::Linewise;
    case search::SearchOffset::Kind::End: return core::CharwiseInclusive;
    default: return core::CharwiseExclusive;
  }
}

MaybeError searchFrom(Model& m, std::string_view typed, bool forward, std::int64_t count,
                      core::Position from, const search::SearchOffset& offset = {});

// A search typed at the prompt: the pattern, its offset, a search after `;`.
MaybeError searchTyped(Model& m, std::string_view typed, bool forward, std::int64_t count,
                       core::Position from) {
  const search::SearchRequest req = search::SplitSearch(typed, forward ? '/' : '?');
  if (!req.Error.empty()) return Error{req.Error};
  core::SearchState& st = m.Search();
  // `/pat` alone keeps no offset; `//` alone keeps the last one.
  const bool reuse = typed.empty();
  const search::SearchOffset offset = reuse ? st.LastOffset : req.Offset;
  const std::string offsetText = reuse ? st.LastOffsetText : req.OffsetText;
  if (MaybeError err = searchFrom(m, req.Pattern, forward, count, from, offset)) return err;
  st.LastOffset = offset;
  st.LastOffsetText = offsetText;
  if (!req.Then) return std::nullopt;
  const std::string& then = *req.Then;
  return searchTyped(m, std::string_view(then).substr(1), then[0] == '/', 1, {m.CursorY(), m.CursorX()});
}

// Searches from `from` and moves there; the state is only changed once
// the pattern compiles.
MaybeError searchFrom(Model& m, std::string_view typed, bool forward, std::int64_t count,
                      core::Position from, const search::SearchOffset& offset) {
  core::SearchState& st = m.Search();
  const std::string text = typed.empty() ? st.LastPattern : std::string(typed);
  if (text.empty()) return Error{std::string(kNoPrevious)};
  std::string error;
  const auto pattern = search::Pattern::Compile(text, SearchOptions(m), error);
  if (!pattern) return Error{error};
  st.LastPattern = text;
  st.LastForward = forward;
  st.Highlight = true;
  const core::ModelLines lines(m);
  const search::FindResult r =
      search::Find(*pattern, lines, from,
                   forward ? search::Direction::Forward : search::Direction::Backward, count);
  if (!r.Found) return Error{r.Message.empty() ? search::NotFoundMessage(text) : r.Message};
  // Without wrapscan a search stops at the end it runs into.
  if (r.Wrapped && !m.Settings().WrapScan) {
    return Error{std::string(forward ? "search hit BOTTOM" : "search hit TOP") + " without match for: " + text};
  }
  const core::Position at = landing(m, *r.Found, offset);
  m.SetCursorY(at.Line);
  m.SetCursorX(at.Col);
  st.LastMatchStart = r.Found->Start;
  st.LastLanded = at;
  st.OffsetMotion = motionOf(offset);
  m.SetCommandError(std::nullopt);
  m.SetCommandOutput(r.Wrapped ? r.Message : std::string(forward ? "/" : "?") + text);
  return std::nullopt;
}

// Where n and N search from: with an offset, from the match the cursor
// was put beside, so that they find the next one and not the same again.
core::Position repeatFrom(Model& m) {
  const core::SearchState& st = m.Search();
  const core::Position cursor{m.CursorY(), m.CursorX()};
  if (st.LastOffset.Type != search::SearchOffset::Kind::None && cursor == st.LastLanded) return st.LastMatchStart;
  return cursor;
}

core::Position cursorOf(Model& m) { return {m.CursorY(), m.CursorX()}; }

// The word the cursor is on, or the next one after it in the line:
// [begin, end) of the line, empty when there is none. A word is a run of
// word characters of any script (as \< and \> count them, so a run of
// ideographs and kana is one word here); with none, a run of other
// characters that are not blank.
std::pair<std::int64_t, std::int64_t> wordAt(std::string_view line, std::int64_t col) {
  const auto size = static_cast<std::int64_t>(line.size());
  auto word = [&](std::int64_t i) { return core::IsWordClass(core::ClassAt(line, i, false)); };
  auto blank = [&](std::int64_t i) { return core::IsBlankAt(line, i); };
  auto next = [&](std::int64_t i) { return core::NextCharStart(line, i); };
  auto prev = [&](std::int64_t i) { return core::PrevCharStart(line, i); };
  std::int64_t i = core::CharStartAt(line, std::max<std::int64_t>(col, 0));
  if (i >= size) return {0, 0};
  std::int64_t w = i;
  while (w < size && !word(w)) w = next(w);
  if (w < size) {
    std::int64_t b = w;
    while (b > 0 && word(prev(b))) b = prev(b);
    std::int64_t e = w;
    while (e < size && word(e)) e = next(e);
    return {b, e};
  }
  while (i < size && blank(i)) i = next(i);
  if (i >= size) return {0, 0};
  std::int64_t b = i;
  while (b > 0 && !blank(prev(b)) && !word(prev(b))) b = prev(b);
  std::int64_t e = i;
  while (e < size && !blank(e)) e = next(e);
  return {b, e};
}

MaybeError searchWord(Model& m, const core::Params& p, bool forward) {
  const std::string_view line = m.Line(m.CursorY());
  const auto [b, e] = wordAt(line, m.CursorX());
  if (b == e) return Error{"No string under cursor"};
  const std::string word(line.substr(static_cast<std::size_t>(b), static_cast<std::size_t>(e - b)));
  // From the word's start, so that # finds the word before this one.
  MaybeError err = searchFrom(m, search::WholeWordPattern(word), forward, p.Count, {m.CursorY(), b});
  if (!err) {
    m.Search().LastOffset = {};
    m.Search().LastOffsetText.clear();
  }
  return err;
}

}  // namespace

search::PatternOptions SearchOptions(Model& m) {
  const core::Settings s = m.Settings();
  const auto& visual = m.LastVisual();
  return m.Search().OptionsFor(s.IgnoreCase, s.SmartCase, visual ? &*visual : nullptr);
}

MaybeError SearchFromCursor(Model& m, std::string_view pattern, bool forward, std::int64_t count) {
  return searchTyped(m, pattern, forward, count, cursorOf(m));
}

MaybeError SearchNext(Model& m, const core::Params& p) {
  if (m.Search().LastPattern.empty()) return Error{std::string(kNoPrevious)};
  const bool forward = m.Search().LastForward;
  const search::SearchOffset offset = m.Search().LastOffset;
  return searchFrom(m, "", forward, p.Count, repeatFrom(m), offset);
}

MaybeError SearchPrevious(Model& m, const core::Params& p) {
  if (m.Search().LastPattern.empty()) return Error{std::string(kNoPrevious)};
  const bool forward = m.Search().LastForward;
  const search::SearchOffset offset = m.Search().LastOffset;
  MaybeError err = searchFrom(m, "", !forward, p.Count, repeatFrom(m), offset);
  m.Search().LastForward = forward;  // N keeps the direction n goes
  return err;
}

// The match of the last pattern under the cursor or the next one (the
// one before it, backward), as a span over its characters.
std::optional<core::Span> MatchAtCursor(Model& m, bool forward) {
  core::SearchState& st = m.Search();
  if (st.LastPattern.empty()) return std::nullopt;
  std::string error;
  const auto pattern = search::Pattern::Compile(st.LastPattern, SearchOptions(m), error);
  if (!pattern) return std::nullopt;
  const core::ModelLines lines(m);
  const core::Position cursor{m.CursorY(), m.CursorX()};
  const auto contains = [&](const search::Match& x) {
    return !core::Before(cursor, x.Start) && core::Before(cursor, x.End);
  };
  std::optional<search::Match> found;
  // The match the cursor is on, if any: the last one starting at or before it.
  const search::FindResult back = search::Find(*pattern, lines, {cursor.Line, cursor.Col + 1},
                                               search::Direction::Backward, 1);
  if (back.Found && !back.Wrapped && contains(*back.Found)) found = back.Found;
  if (!found) {
    const search::FindResult r =
        forward ? search::Find(*pattern, lines, {cursor.Line, cursor.Col - 1}, search::Direction::Forward, 1)
                : back;
    if (!r.Found) return std::nullopt;
    found = r.Found;
  }
  st.Highlight = true;
  if (found->Start == found->End) return core::Span{core::SpanKind::CharExclusive, found->Start, found->Start};
  core::Position last = found->End;
  last = found->End.Col > 0 ? stepChars(m, {found->End.Line, found->End.Col}, -1) : found->Start;
  return core::Span{core::SpanKind::CharInclusive, found->Start, last};
}

std::optional<core::Span> NextMatchObject(Model& m, const core::Params&) { return MatchAtCursor(m, true); }
std::optional<core::Span> PreviousMatchObject(Model& m, const core::Params&) { return MatchAtCursor(m, false); }

namespace {

MaybeError selectMatch(Model& m, bool forward) {
  const auto span = MatchAtCursor(m, forward);
  if (!span) {
    return m.Search().LastPattern.empty() ? Error{std::string(kNoPrevious)}
                                          : Error{search::NotFoundMessage(m.Search().LastPattern)};
  }
  if (!core::IsVisualMode(m.Mode())) m.SetMode(core::VisualMode);
  const core::Position anchor = forward ? span->From : span->To;
  const core::Position end = forward ? span->To : span->From;
  m.SetAnchorY(anchor.Line);
  m.SetAnchorX(anchor.Col);
  m.SetCursorY(end.Line);
  m.SetCursorX(end.Col);
  return std::nullopt;
}

}  // namespace

MaybeError SelectNextMatch(Model& m, const core::Params&) { return selectMatch(m, true); }
MaybeError SelectPreviousMatch(Model& m, const core::Params&) { return selectMatch(m, false); }

MaybeError SearchWordForward(Model& m, const core::Params& p) { return searchWord(m, p, true); }
MaybeError SearchWordBackward(Model& m, const core::Params& p) { return searchWord(m, p, false); }

}  // namespace vell::motion
