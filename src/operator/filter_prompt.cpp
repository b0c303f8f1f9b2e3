/*
 * Opens the command line on a prepared range and !, with the cursor moved to the span's first
 * line, since the range counts from there.
 */
#include "operator/filter_prompt.h"

#include <string>

#include "search/search_state.h"

namespace vell::operator_ {

core::MaybeError FilterPrompt(core::Model& m, const Target& t) {
  const std::int64_t lines = t.Span.To.Line - t.Span.From.Line;
  const std::string range = lines == 0 ? "." : ".,.+" + std::to_string(lines);
  m.SetCursorY(t.Span.From.Line);
  core::SearchState& st = m.Search();
  st.Prompt = ':';
  st.CommandHistory.StopRecall();
  m.SetMode(core::CommandMode);
  m.SetCommand(range + "!");
  m.SetCommandCursor(static_cast<std::int64_t>(range.size()) + 1);
  m.SetCommandError(std::nullopt);
  m.SetCommandOutput("");
  return std::nullopt;
}

}  // namespace vell::operator_
