/*
 * Answers from the remembered search state: which text to highlight, which options a pattern gets,
 * and its compiled form. Compiled keeps a single pattern, keyed by text and options, so a changed
 * visual area or LastReplacement that comes in through OptionsFor compiles it anew.
 */
#include "search/search_state.h"

#include <algorithm>

#include "core/model.h"

namespace vell::search {

std::string SearchState::HighlightText(bool promptOpen, const std::string& typed) const {
  if (promptOpen && Prompt != ':') return typed;
  return Highlight ? LastPattern : std::string();
}

search::PatternOptions SearchState::OptionsFor(bool ignoreCase, bool smartCase,
                                               const core::VisualArea* visual) const {
  search::PatternOptions o;
  o.IgnoreCase = ignoreCase;
  o.SmartCase = smartCase;
  o.LastReplacement = LastReplacement;
  if (visual != nullptr) {
    const core::Position a = visual->Anchor, c = visual->Cursor;
    const bool aFirst = a.Line < c.Line || (a.Line == c.Line && a.Col <= c.Col);
    const core::Position from = aFirst ? a : c, to = aFirst ? c : a;
    search::PatternArea area;
    area.FirstLine = from.Line;
    area.LastLine = to.Line;
    if (visual->Mode == core::VisualLineMode) {
      area.Kind = search::PatternArea::Shape::Lines;
    } else if (visual->Mode == core::VisualBlockMode) {
      area.Kind = search::PatternArea::Shape::Block;
      area.FirstCol = std::min(a.Col, c.Col);
      area.LastCol = std::max(a.Col, c.Col);
    } else {
      area.FirstCol = from.Col;
      area.LastCol = to.Col;
    }
    o.Area = area;
  }
  return o;
}

const search::Pattern* SearchState::Compiled(const std::string& text,
                                             search::PatternOptions options) const {
  if (!cacheValid_ || text != cachedText_ || !(options == cachedOptions_)) {
    std::string error;
    cached_ = search::Pattern::Compile(text, options, error);
    cachedText_ = text;
    cachedOptions_ = options;
    // Set after a failed compile too, so a bad pattern is not tried again on each call. The
    // pointer returned lasts until other text or options replace cached_.
    cacheValid_ = true;
  }
  return cached_ ? &*cached_ : nullptr;
}

}  // namespace vell::search
