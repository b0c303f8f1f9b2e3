#include "search/search_state.h"

namespace vell::search {

std::string SearchState::HighlightText(bool promptOpen, const std::string& typed) const {
  if (promptOpen && Prompt != ':') return typed;
  return Highlight ? LastPattern : std::string();
}

const search::Pattern* SearchState::Compiled(const std::string& text,
                                             search::PatternOptions options) const {
  if (!cacheValid_ || text != cachedText_ || options.IgnoreCase != cachedOptions_.IgnoreCase ||
      options.SmartCase != cachedOptions_.SmartCase) {
    std::string error;
    cached_ = search::Pattern::Compile(text, options, error);
    cachedText_ = text;
    cachedOptions_ = options;
    cacheValid_ = true;
  }
  return cached_ ? &*cached_ : nullptr;
}

}  // namespace vell::search
