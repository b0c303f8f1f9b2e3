#include "command/range_context.h"

#include "motion/search.h"

namespace vell::command {

std::optional<std::int64_t> ModelRangeContext::MarkLine(char name) const {
  const core::SearchState& st = m_.Search();
  const std::int64_t line = name == '<' ? st.VisualFirst : name == '>' ? st.VisualLast : -1;
  if (line < 0) return std::nullopt;
  return line;
}

search::PatternOptions ModelRangeContext::SearchOptions() const { return motion::SearchOptions(m_); }

void ModelRangeContext::UsedPattern(std::string_view pattern) {
  m_.Search().LastPattern = std::string(pattern);
  m_.Search().Highlight = true;
}

}  // namespace vell::command
