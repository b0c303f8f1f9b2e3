// The prompts of the command bar beyond the plain command line: the `/`
// and `?` search prompt with its incremental search, the recall of both
// prompts' histories with up and down, and `:` typed in a visual mode.
//
// A search prompt is the command mode with SearchState::Prompt set to '/'
// or '?': it is edited with the command line's rows, and the key handler
// sends enter and esc here (it also holds the operator waiting for the
// search, as in d/foo<enter>).
#pragma once

#include <cstdint>

#include "core/model.h"
#include "core/params.h"
#include "search/search_state.h"

namespace vell::input {

// How long the incremental search may take for one key typed.
inline constexpr std::int64_t kIncrementalBudgetMicros = 5000;
// Shown on the prompt's row when the budget ran out before a match.
inline constexpr const char* kIncrementalStopped = "(match further on: enter searches)";

// `/` and `?`: open the prompt, remembering the mode, cursor and scroll.
core::MaybeError OpenSearchForward(core::Model& m, const core::Params& p);
core::MaybeError OpenSearchBackward(core::Model& m, const core::Params& p);
// After each edit of the prompt's text: the cursor goes to the first
// match from where the search began (back there when there is none, or
// the search ran out of time), when the incsearch option is on.
void UpdateIncrementalSearch(core::Model& m);
// esc: closes the prompt; mode, cursor and scroll as they were.
void CancelSearchPrompt(core::Model& m);
// enter: closes the prompt, keeps its text in the history and searches
// for the count-th match from where the search began.
core::MaybeError FinishSearchPrompt(core::Model& m, std::int64_t count);

// up and down on either prompt: the older or newer history entry that
// begins with the text typed before the recall began.
core::MaybeError RecallOlder(core::Model& m, const core::Params& p);
core::MaybeError RecallNewer(core::Model& m, const core::Params& p);
// Any other key ends a recall, so that the next up starts from the text.
void StopRecall(core::Model& m);

// `:` in a visual mode: the command line with the range '<,'> of the
// selected lines filled in.
core::MaybeError EnterCommandModeFromVisual(core::Model& m, const core::Params& p);

}  // namespace vell::input
