// Small helpers the line commands share (internal to the command library).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/model.h"
#include "search/range.h"

namespace vell::command {

std::string_view TrimBlanks(std::string_view s);

// The cursor on `line` (clamped into the text), at its first non-blank.
void PlaceOnLine(core::Model& m, std::int64_t line);

// The register named after :d or :y (`:d a`, `:y A 3`), taken off the
// front of args; 0 (the unnamed register) when none is: a digit there
// starts the count.
char32_t TakeRegisterName(std::string_view& args);

// A count after a line command (`:d 3`): that many lines from the range's
// last. Errors "Positive count required" and "Trailing characters: X".
core::MaybeError ApplyCount(std::string_view args, search::LineRange& r);

// While `:g` runs its command: the sums the substitutions add to, so that
// it reports them once for all lines (null otherwise).
struct GlobalTally {
  std::int64_t Substitutions = 0;
  std::int64_t Lines = 0;
  bool CountOnly = false;
};
extern GlobalTally* CurrentGlobal;

}  // namespace vell::command
