// f, F, t and T: to a character within the cursor's line; ; and , repeat
// the last of them forward or reversed.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/model.h"
#include "core/params.h"

namespace vell::motion {

enum class FindKind {
  To,        // f: onto the character, forward
  ToBack,    // F: onto the character, backward
  Till,      // t: to just before the character, forward
  TillBack,  // T: to just after the character, backward
};

// What ; and , repeat: the kind and the character's bytes (one UTF-8
// character, or any single byte).
struct FindCharSearch {
  FindKind Kind = FindKind::To;
  std::string Target;
};

// The same search in the other direction, for ,.
FindKind Reversed(FindKind kind);

// Whether the search moves forward (f, t) or backward (F, T).
bool IsForward(FindKind kind);

// The column the search lands on, from byte column col of line, for the
// count-th occurrence of target (count below 1 counts as 1); nothing when
// there are fewer occurrences than that, or target is empty. Occurrences
// are matched at character starts only. For t and T the landing column is
// the start of the character before (after) the occurrence, so an
// occurrence right next to the cursor leaves it where it is.
//
// repeat is for ; and ,: a t or T then skips an occurrence right next to
// the cursor, so that repeating it moves on instead of sticking there.
// The motion is inclusive for f and t and exclusive for F and T.
std::optional<std::int64_t> FindChar(std::string_view line, std::int64_t col, FindKind kind,
                                     std::string_view target, std::int64_t count,
                                     bool repeat = false);

// ; (reverse false) and , (reverse true) from the last search.
std::optional<std::int64_t> RepeatFindChar(std::string_view line, std::int64_t col,
                                           const FindCharSearch& last, bool reverse,
                                           std::int64_t count);

// As bound to keys: f, F, t and T with the character in p.Char (kept on
// the model for ; and ,), and ; and , themselves, each p.Count times. A
// search that finds nothing fails quietly and leaves the cursor.
core::MaybeError FindForward(core::Model& m, const core::Params& p);
core::MaybeError FindBackward(core::Model& m, const core::Params& p);
core::MaybeError TillForward(core::Model& m, const core::Params& p);
core::MaybeError TillBackward(core::Model& m, const core::Params& p);
core::MaybeError RepeatFind(core::Model& m, const core::Params& p);
core::MaybeError RepeatFindReversed(core::Model& m, const core::Params& p);

}  // namespace vell::motion
