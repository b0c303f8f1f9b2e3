#include "motion/search.h"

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

// Searches from `from` and moves there; the state is only changed once
// the pattern compiles.
MaybeError searchFrom(Model& m, std::string_view typed, bool forward, std::int64_t count,
                      core::Position from) {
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
  m.SetCursorY(r.Found->Start.Line);
  m.SetCursorX(r.Found->Start.Col);
  m.SetCommandError(std::nullopt);
  m.SetCommandOutput(r.Wrapped ? r.Message : std::string(forward ? "/" : "?") + text);
  return std::nullopt;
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
  return searchFrom(m, search::WholeWordPattern(word), forward, p.Count, {m.CursorY(), b});
}

}  // namespace

search::PatternOptions SearchOptions(Model& m) {
  const core::Settings s = m.Settings();
  return search::PatternOptions{s.IgnoreCase, s.SmartCase};
}

MaybeError SearchFromCursor(Model& m, std::string_view pattern, bool forward, std::int64_t count) {
  return searchFrom(m, pattern, forward, count, cursorOf(m));
}

MaybeError SearchNext(Model& m, const core::Params& p) {
  if (m.Search().LastPattern.empty()) return Error{std::string(kNoPrevious)};
  const bool forward = m.Search().LastForward;
  return searchFrom(m, "", forward, p.Count, cursorOf(m));
}

MaybeError SearchPrevious(Model& m, const core::Params& p) {
  if (m.Search().LastPattern.empty()) return Error{std::string(kNoPrevious)};
  const bool forward = m.Search().LastForward;
  MaybeError err = searchFrom(m, "", !forward, p.Count, cursorOf(m));
  m.Search().LastForward = forward;  // N keeps the direction n goes
  return err;
}

MaybeError SearchWordForward(Model& m, const core::Params& p) { return searchWord(m, p, true); }
MaybeError SearchWordBackward(Model& m, const core::Params& p) { return searchWord(m, p, false); }

}  // namespace vell::motion
