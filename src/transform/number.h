// ctrl+a and ctrl+x: adding to the number at or after the cursor.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "transform/outcome.h"

namespace vell::transform {

struct NumberChanged {
  std::string Line;
  std::int64_t CursorCol = 0;  // on the number's last digit

  bool operator==(const NumberChanged&) const = default;
};

// Adds delta (count for ctrl+a, -count for ctrl+x) to the first number on
// the line that the cursor is on or before. A number is decimal, with a
// '-' right before its digits as its sign, or hexadecimal after 0x or 0X.
// Decimal arithmetic saturates at the limits of a signed 64-bit number
// (as does a longer number read from the text); a number written with
// leading zeros keeps its width. Hexadecimal is unsigned 64-bit and wraps
// around, keeps its width in digits and the case of its letters (that of
// the last letter, lower case without one). Fails when no number is there.
Outcome<NumberChanged> AddToNumber(std::string_view line, std::int64_t col, std::int64_t delta);

}  // namespace vell::transform
