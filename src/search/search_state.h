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
#include <vector>

#include "core/command_menu.h"
#include "core/mode.h"
#include "core/position.h"
#include "search/find.h"
#include "search/history.h"
#include "search/pattern.h"
#include "search/search_offset.h"
#include "search/substitute.h"

namespace vell::core {
struct VisualArea;
}  // namespace vell::core

namespace vell::search {

// A substitution with the `c` flag, waiting for the answer about the match
// from Line, At.Begin to EndLine, EndCol (At.End is EndCol on one line,
// the line's end when the match runs on): y n a q l, ctrl+e and ctrl+y
// scroll. The match's groups are offsets into the line, or, for a
// pattern that may match line breaks, into Text: the lines it was found
// in joined by line breaks.
struct ConfirmState {
  std::optional<search::Pattern> Pattern;
  search::Substitution With;
  std::int64_t Line = 0;
  std::int64_t LastLine = 0;  // the range's last line, as it moves with added lines
  search::LineMatch At;
  std::int64_t EndLine = 0;
  std::int64_t EndCol = 0;
  bool Joined = false;
  std::string Text;         // when Joined
  search::LineMatch Match;  // the match in the line, or in Text
  std::vector<std::optional<search::LineMatch>> Groups;
  // Where the last match asked about ended: an empty match there does
  // not count, as in a substitution without questions.
  std::int64_t NoEmptyLine = -1;
  std::int64_t NoEmptyCol = -1;
  std::int64_t Count = 0;        // replaced so far
  std::int64_t Lines = 0;        // lines changed so far
  std::int64_t LastChanged = -1;
};

struct SearchState {
  // The prompt the command bar shows while in the command mode: ':' for a
  // colon command, '/' or '?' for a search forward or backward.
  char Prompt = ':';

  // The last pattern searched for, and whether that search went forward.
  std::string LastPattern;
  bool LastForward = true;
  // The offset of the last search (n and N keep it), the motion type it
  // makes (e: inclusive, lines: linewise), and where that search's match
  // began and its cursor landed (n from there goes on from the match).
  search::SearchOffset LastOffset;
  std::string LastOffsetText;
  core::MotionType OffsetMotion = core::CharwiseExclusive;
  core::Position LastMatchStart{-1, -1};
  core::Position LastLanded{-1, -1};
  // Off after :nohlsearch, on again with the next search.
  bool Highlight = true;

  std::optional<search::Substitution> LastSubstitution;
  // While a confirmed substitution asks about a match.
  std::optional<ConfirmState> Confirm;
  // The replacement text of the last substitution as typed, its `~`
  // already put for the one before: what `~` stands for next.
  std::string LastReplacement;

  search::History CommandHistory;
  // The last command line entered at the `:` prompt, once it has run,
  // which `@:` runs again.
  std::string LastCommandLine;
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

  // The options a pattern is compiled with: the case settings, `~` and
  // the last visual area (for `\%V`).
  search::PatternOptions OptionsFor(bool ignoreCase, bool smartCase,
                                    const core::VisualArea* visual) const;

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
