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
#include "search/pattern.h"
#include "search/range.h"
#include "search/substitute.h"
#include "tui/key.h"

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

// `:&` with flags only (`:&&` keeps the last ones).
core::MaybeError cmdRepeatSubstitute(core::Model& m, const Range& r, std::string_view args);
// `:~` (and `:&r`): the last substitution with the last search pattern.
core::MaybeError cmdSubstituteLastSearch(core::Model& m, const Range& r, std::string_view args);

// :sort [n u r i x] [/pat/], :{range}!cmd, :r FILE and :r !cmd, and
// :w !cmd (WriteToCommand, given what follows the !).
core::MaybeError cmdSort(core::Model& m, const Range& r, std::string_view args);
core::MaybeError cmdFilter(core::Model& m, const Range& r, std::string_view args);
core::MaybeError cmdRead(core::Model& m, const Range& r, std::string_view args);
core::MaybeError WriteToCommand(core::Model& m, const Range& r, std::string_view command);

// :> and :< (:>> twice, and so on), with a count of lines.
core::MaybeError cmdShiftRight(core::Model& m, const Range& r, std::string_view args);
core::MaybeError cmdShiftLeft(core::Model& m, const Range& r, std::string_view args);

// :retab[!] [N] (retab_command.cpp) and :normal[!] keys over a range
// (normal_command.cpp).
core::MaybeError cmdRetab(core::Model& m, const Range& r, std::string_view args);
core::MaybeError cmdNormal(core::Model& m, const Range& r, std::string_view args);
// :bufdo cmd and :windo cmd (each_command.cpp).
core::MaybeError cmdBufdo(core::Model& m, const Range& r, std::string_view args);
core::MaybeError cmdWindo(core::Model& m, const Range& r, std::string_view args);

// `&` in normal mode: the last substitution again on the current line;
// `g&`: on every line, with its flags and the last search pattern.
core::MaybeError RepeatSubstitution(core::Model& m, const core::Params& p);
core::MaybeError RepeatSubstitutionEverywhere(core::Model& m, const core::Params& p);

// The `c` flag's session (confirm_substitute.cpp): asks about the first
// match of lines first .. last (the error when there is none), then each
// key answers.
core::MaybeError StartConfirmedSubstitution(core::Model& m, const search::Pattern& pattern,
                                            const search::Substitution& sub, std::int64_t first,
                                            std::int64_t last);
void AnswerConfirm(core::Model& m, tui::Key key);

}  // namespace vell::command
