// The line range typed before a colon command, and the line address that
// `:m` and `:t` take.
//
// Addresses (lines counted from 1 as typed; results are 0-based):
//   N       line N (0 is taken as 1 in a range)
//   .       the current line            $      the last line
//   'x      the line of mark x (`'<` and `'>`: the last visual selection)
//   /pat/   the next line after the current one that matches, wrapping
//           round the end; ?pat? the previous one, wrapping round the
//           start. The closing delimiter may be left out at the end;
//           `\/` (`\?`) is the delimiter itself; `//` is the last pattern.
//   +N -N   after any of these, or alone (from the current line); a sign
//           without a number is 1: `.+3`, `$-1`, `+`, `/x/-1`.
// Two addresses separated by `,` make a range; with `;` the second one is
// counted from the first (`5;+2` is 5,7). A missing address beside a
// separator is the current line (`,5`, `5,`). With more than two, the last
// two count. `%` is the whole text. A range given backwards is turned
// round. Blanks may surround addresses and separators.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/line_source.h"
#include "search/pattern.h"

namespace vell::search {

// What resolving a range needs from the editor.
class RangeContext {
 public:
  virtual ~RangeContext() = default;
  virtual const core::LineSource& Text() const = 0;
  virtual std::int64_t CurrentLine() const = 0;  // 0-based
  // The 0-based line of mark `name`, nullopt when it is not set.
  virtual std::optional<std::int64_t> MarkLine(char name) const = 0;
  virtual PatternOptions SearchOptions() const = 0;
  // For `//` and `??`; empty when there is none.
  virtual std::string LastPattern() const = 0;
  // Called with each pattern a range searched for (it becomes the last
  // search pattern, as after `/`).
  virtual void UsedPattern(std::string_view /*pattern*/) {}
};

struct LineRange {
  // Empty on success, else "Invalid range", "Mark not set",
  // "Pattern not found: PAT", "Invalid pattern: ..." or
  // "No previous pattern".
  std::string Error;
  bool Given = false;     // else First and Last are the current line
  int Addresses = 0;      // how many were typed (at most 2 counted; `%` is 2)
  std::int64_t First = 0;  // 0-based, First <= Last
  std::int64_t Last = 0;
  std::string_view Rest;  // the command and its arguments, leading blanks skipped
};

// Parses the range at the start of `commandLine` (after the `:`, which may
// also be repeated here). `:N` alone is {Given, First = Last = N - 1, Rest
// empty}: the caller moves there.
LineRange ParseRange(std::string_view commandLine, RangeContext& context);

struct LineAddress {
  std::string Error;  // as for LineRange, or "Invalid address" when none is typed
  std::int64_t After = -1;  // 0-based line to put text after; -1: above the first line
  std::string_view Rest;
};

// The destination of `:m` and `:t`: one address, where 0 means above the
// first line.
LineAddress ParseAddress(std::string_view text, RangeContext& context);

}  // namespace vell::search
