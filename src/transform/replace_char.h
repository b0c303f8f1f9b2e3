// r: replacing the characters under and after the cursor.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "transform/outcome.h"

namespace vell::transform {

struct Replaced {
  std::vector<std::string> Lines;  // replace the one line: one line, or two when it was broken
  std::int64_t CursorLine = 0;     // 0 or 1, among Lines
  std::int64_t CursorCol = 0;

  bool operator==(const Replaced&) const = default;
};

// Replaces count characters (at least 1) from the one at byte col with
// count copies of replacement (the bytes of one character). A character
// is the bytes of one code point, or a single byte where the bytes are
// not valid UTF-8. The cursor ends on the last replacement. A replacement
// of "\r" or "\n" (r then enter) breaks the line there instead, the count
// characters giving way to one line break, and the cursor starts the new
// line. Fails, changing nothing, when fewer than count characters remain
// from col to the line's end, or the replacement is empty.
Outcome<Replaced> ReplaceChars(std::string_view line, std::int64_t col, std::int64_t count,
                               std::string_view replacement);

}  // namespace vell::transform
