// :retab: the runs of blanks of a line written again for another tab stop,
// so the line looks the same with the new one.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "transform/outcome.h"

namespace vell::transform {

struct RetabOptions {
  std::int64_t OldTabStop = 8;  // the stop the line is laid out with now (below 1: 1)
  std::int64_t NewTabStop = 8;  // the stop it is written for (below 1: 1)
  bool ExpandTab = false;       // spaces only; otherwise tabs, then spaces
  // Runs of two or more spaces without a tab are written again too
  // (`:retab!`); otherwise only runs that hold a tab.
  bool Spaces = false;
  // The longest line it may build (at most kMaxLineBytes).
  std::int64_t MaxBytes = kMaxLineBytes;
};

// The line with each such run of spaces and tabs replaced by blanks that
// reach the same screen column under the new stop. Other characters are
// kept byte for byte, and their widths (a wide character takes two cells)
// count. Fails when the line would grow past MaxBytes, before building it.
Outcome<std::string> RetabLine(std::string_view line, const RetabOptions& options);

}  // namespace vell::transform
