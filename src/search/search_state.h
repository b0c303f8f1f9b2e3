// What the editor remembers about searching between keys: which prompt is
// open on the command bar, the last pattern and direction (for n, N, an
// empty pattern, `//` in a range), whether matches are highlighted, the
// last substitution (for `:s` alone and `&`), the two prompt histories,
// and, while a search prompt is open, where it began and what the
// incremental search shows.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "core/command_menu.h"
#include "core/mode.h"
#include "core/position.h"
#include "search/find.h"
#include "search/history.h"
#include "search/pattern.h"
#include "search/substitute.h"

namespace vell::search {

struct SearchState {
  // The prompt the command bar shows while in the command mode: ':' for a
  // colon command, '/' or '?' for a search forward or backward.
  char Prompt = ':';

  // The last pattern searched for, and whether that search went forward.
  std::string LastPattern;
  bool LastForward = true;
  // Off after :nohlsearch, on again with the next search.
  bool Highlight = true;

  std::optional<search::Substitution> LastSubstitution;

  search::History CommandHistory;
  search::History SearchHistory;

  // While a search prompt is open: the mode, cursor and scroll it began
  // with (esc goes back there), and the match the incremental search
  // found for the text typed so far.
  core::Mode ReturnMode = core::NormalMode;
  core::Position Origin;
  std::int64_t OriginScroll = 0;
  std::optional<search::Match> Incremental;
  // Said on the prompt's row when the incremental search ran out of time.
  std::string IncrementalNote;

  // The command line's completion menu.
  core::CommandMenu Menu;

  // The lines of the last visual selection: the marks '< and '> (-1: none).
  std::int64_t VisualFirst = -1;
  std::int64_t VisualLast = -1;

  // The pattern text the screen highlights now: the one being typed while
  // a search prompt is open, else the last one; empty for none.
  std::string HighlightText(bool promptOpen, const std::string& typed) const;

  // `text` compiled with `options`, kept until either changes, so that
  // drawing every screen does not compile it again; null when it does not
  // compile.
  const search::Pattern* Compiled(const std::string& text, search::PatternOptions options) const;

 private:
  mutable std::string cachedText_;
  mutable search::PatternOptions cachedOptions_;
  mutable std::optional<search::Pattern> cached_;
  mutable bool cacheValid_ = false;
};

}  // namespace vell::search
