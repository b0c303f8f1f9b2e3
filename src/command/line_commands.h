// The colon commands that work on a range of lines: going to a line
// (`:N`), `:d`, `:y`, `:m`, `:t` (`:co`), `:j`, `:s` (and `&` in normal
// mode), `:g` and `:v`, and `:noh`. Each takes the range typed before it
// (the current line when none was, all lines for `:g`) and the text after
// its name, which it reads itself. Every change goes through the model's
// edit functions; every failure comes back as the error.
#pragma once

#include <cstdint>
#include <string_view>

#include "core/model.h"
#include "core/params.h"
#include "search/range.h"

namespace vell::command {

using Range = search::LineRange;

core::MaybeError GoToLine(core::Model& m, std::int64_t line);
core::MaybeError cmdDelete(core::Model& m, const Range& r, std::string_view args);
core::MaybeError cmdYank(core::Model& m, const Range& r, std::string_view args);
core::MaybeError cmdMove(core::Model& m, const Range& r, std::string_view args);
core::MaybeError cmdCopy(core::Model& m, const Range& r, std::string_view args);
core::MaybeError cmdJoin(core::Model& m, const Range& r, std::string_view args);
core::MaybeError cmdSubstitute(core::Model& m, const Range& r, std::string_view args);
core::MaybeError cmdGlobal(core::Model& m, const Range& r, std::string_view args);
core::MaybeError cmdVglobal(core::Model& m, const Range& r, std::string_view args);
core::MaybeError cmdNohlsearch(core::Model& m, const Range& r, std::string_view args);

// `&` in normal mode: the last substitution again on the current line.
core::MaybeError RepeatSubstitution(core::Model& m, const core::Params& p);

}  // namespace vell::command
