/*
 * Runs the search prompt as command mode with a different prompt character, and fills the command
 * line from history or from a visual selection. Opening a search stores the mode, cursor and
 * scroll in the model's SearchState, and each later step reads them from there. An edit or a
 * recalled entry searches again from that stored origin, while esc and enter both close the prompt
 * and restore the origin before anything else moves the cursor.
 */
#include "input/prompt.h"

#include <algorithm>
#include <chrono>
#include <string>

#include "core/model_lines.h"
#include "motion/search.h"
#include "search/find.h"

namespace vell::input {

using core::MaybeError;
using core::Model;

namespace {

// Picks the history by the prompt character, so '/' and '?' share one.
search::History& historyOf(Model& m) {
  core::SearchState& st = m.Search();
  return st.Prompt == ':' ? st.CommandHistory : st.SearchHistory;
}

void openPrompt(Model& m, char prompt) {
  core::SearchState& st = m.Search();
  st.Prompt = prompt;
  st.ReturnMode = m.Mode();
  st.Origin = {m.CursorY(), m.CursorX()};
  st.OriginScroll = m.ScrollY();
  st.Incremental.reset();
  st.IncrementalNote.clear();
  st.SearchHistory.StopRecall();
  m.SetCommand("");
  m.SetCommandCursor(0);
  m.SetCommandError(std::nullopt);
  m.SetCommandOutput("");
  m.SetMode(core::CommandMode);
}

void backToOrigin(Model& m) {
  const core::SearchState& st = m.Search();
  m.SetCursorY(st.Origin.Line);
  m.SetCursorX(st.Origin.Col);
  m.SetScrollY(st.OriginScroll);
}

// Closes the prompt: the text is cleared and the mode it began in is back.
void closePrompt(Model& m) {
  core::SearchState& st = m.Search();
  st.Prompt = ':';
  st.Incremental.reset();
  st.IncrementalNote.clear();
  st.SearchHistory.StopRecall();
  m.SetCommand("");
  m.SetCommandCursor(0);
  m.SetMode(st.ReturnMode);
  backToOrigin(m);
}

// The cursor goes after the last byte of the recalled text. A search prompt then searches again,
// as if the text had been typed.
void showRecalled(Model& m, const std::string& text) {
  m.SetCommand(text);
  m.SetCommandCursor(static_cast<std::int64_t>(text.size()));
  if (m.Search().Prompt != ':') UpdateIncrementalSearch(m);
}

}  // namespace

MaybeError OpenSearchForward(Model& m, const core::Params&) {
  openPrompt(m, '/');
  return std::nullopt;
}

MaybeError OpenSearchBackward(Model& m, const core::Params&) {
  openPrompt(m, '?');
  return std::nullopt;
}

void UpdateIncrementalSearch(Model& m) {
  core::SearchState& st = m.Search();
  st.Incremental.reset();
  st.IncrementalNote.clear();
  // Going back first makes every edit search from the same place, and leaves the cursor there on
  // each early return below.
  backToOrigin(m);
  const std::string text = m.Command();
  if (!m.Settings().IncSearch || text.empty()) return;
  std::string error;
  const auto pattern = search::Pattern::Compile(text, motion::SearchOptions(m), error);
  // A pattern still being typed may not compile yet: nothing is shown.
  if (!pattern) return;
  search::SearchBudget budget;
  budget.Deadline = std::chrono::steady_clock::now() + std::chrono::microseconds(kIncrementalBudgetMicros);
  const core::ModelLines lines(m);
  const search::FindResult r =
      search::Find(*pattern, lines, st.Origin,
                   st.Prompt == '?' ? search::Direction::Backward : search::Direction::Forward, 1,
                   budget);
  if (r.Stopped) {
    st.IncrementalNote = kIncrementalStopped;
    return;
  }
  // A match found only by wrapping counts as none when wrapscan is off.
  if (!r.Found || (r.Wrapped && !m.Settings().WrapScan)) return;
  st.Incremental = r.Found;
  m.SetCursorY(r.Found->Start.Line);
  m.SetCursorX(r.Found->Start.Col);
}

void CancelSearchPrompt(Model& m) { closePrompt(m); }

MaybeError FinishSearchPrompt(Model& m, std::int64_t count) {
  // The text and direction are read before closePrompt, which clears the command and sets the
  // prompt back to ':'.
  const std::string text = m.Command();
  const bool forward = m.Search().Prompt != '?';
  m.Search().SearchHistory.Add(text);
  closePrompt(m);
  return motion::SearchFromCursor(m, text, forward, count);
}

MaybeError RecallOlder(Model& m, const core::Params&) {
  if (auto entry = historyOf(m).Older(m.Command())) showRecalled(m, *entry);
  return std::nullopt;
}

MaybeError RecallNewer(Model& m, const core::Params&) {
  if (auto entry = historyOf(m).Newer()) showRecalled(m, *entry);
  return std::nullopt;
}

void StopRecall(Model& m) { historyOf(m).StopRecall(); }

MaybeError EnterCommandModeFromVisual(Model& m, const core::Params&) {
  core::SearchState& st = m.Search();
  // The anchor may lie below the cursor: anchor 9 and cursor 4 give first 4, last 9.
  st.VisualFirst = std::min(m.AnchorY(), m.CursorY());
  st.VisualLast = std::max(m.AnchorY(), m.CursorY());
  st.Prompt = ':';
  st.CommandHistory.StopRecall();
  m.SetMode(core::CommandMode);
  m.SetCommand("'<,'>");
  // The range is five bytes long, so typing continues right after it.
  m.SetCommandCursor(5);
  m.SetCommandError(std::nullopt);
  m.SetCommandOutput("");
  return std::nullopt;
}

}  // namespace vell::input
