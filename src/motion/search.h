// Searching as a motion: the search behind the `/` and `?` prompts, `n`
// and `N`, and `*` and `#` (the word under the cursor as a whole word).
// Every one is charwise exclusive for an operator.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "core/model.h"
#include "core/params.h"
#include "core/span.h"
#include "search/pattern.h"

namespace vell::motion {

// The pattern options the settings ask for (ignorecase, smartcase).
search::PatternOptions SearchOptions(core::Model& m);

// Moves the cursor to the count-th match of `pattern` (empty: the last
// pattern) from the cursor, forward or backward, and makes it the last
// pattern and direction, with its matches highlighted again. The command
// bar then shows the search, or that it wrapped round an end. Errors:
// "Pattern not found: PAT", "Invalid pattern: ...", "No previous pattern";
// the cursor stays where it was.
core::MaybeError SearchFromCursor(core::Model& m, std::string_view pattern, bool forward,
                                  std::int64_t count);

// n and N: the last search again, in its direction or the other one.
core::MaybeError SearchNext(core::Model& m, const core::Params& p);
core::MaybeError SearchPrevious(core::Model& m, const core::Params& p);
// * and #: the word at or after the cursor, forward or backward.
// "No string under cursor" when the line has none from there.
core::MaybeError SearchWordForward(core::Model& m, const core::Params& p);
core::MaybeError SearchWordBackward(core::Model& m, const core::Params& p);

// gn and gN: the match of the last pattern under the cursor or the next
// (previous) one, selected in visual mode, or the span an operator takes
// (so that cgn then . changes match after match).
core::MaybeError SelectNextMatch(core::Model& m, const core::Params& p);
core::MaybeError SelectPreviousMatch(core::Model& m, const core::Params& p);
std::optional<core::Span> NextMatchObject(core::Model& m, const core::Params& p);
std::optional<core::Span> PreviousMatchObject(core::Model& m, const core::Params& p);

}  // namespace vell::motion
