/*
 * Connects line ranges to the model's marks and search state. Marks resolve to line numbers, and a
 * pattern used in a range becomes the last pattern, with highlighting on.
 */
#include "command/range_context.h"

#include "motion/search.h"

namespace vell::command {

std::optional<std::int64_t> ModelRangeContext::MarkLine(char name) const {
  if (name == '<' || name == '>') {
    const core::SearchState& st = m_.Search();
    const std::int64_t line = name == '<' ? st.VisualFirst : st.VisualLast;
    // A negative line stands for no visual selection, so the mark counts as not set.
    if (line < 0) return std::nullopt;
    return line;
  }
  // The marks set with m (and ' for where the last jump started).
  const auto mark = m_.Mark(static_cast<char32_t>(static_cast<unsigned char>(name)));
  if (!mark) return std::nullopt;
  return mark->Line;
}

search::PatternOptions ModelRangeContext::SearchOptions() const { return motion::SearchOptions(m_); }

void ModelRangeContext::UsedPattern(std::string_view pattern) {
  m_.Search().LastPattern = std::string(pattern);
  m_.Search().Highlight = true;
}

}  // namespace vell::command
