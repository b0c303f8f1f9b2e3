// Indentation: the leading blanks of a line, as autoindent copies them and
// as >>, <<, > and < shift them by shiftwidth.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "transform/outcome.h"

namespace vell::transform {

struct IndentOptions {
  std::int64_t ShiftWidth = 8;  // 0 or less: the tabstop
  std::int64_t TabStop = 8;     // below 1: 8
  bool ExpandTab = true;        // indent with spaces only; otherwise tabs, then spaces
  // A shift first goes to the nearest multiple of the shift width that
  // way, so an indentation off the grid comes back onto it.
  bool Round = false;
};

// The line's leading spaces and tabs: what autoindent starts a new line
// with.
std::string_view Indentation(std::string_view line);

// The width in columns of the line's indentation, a tab reaching the next
// multiple of tabStop.
std::int64_t IndentWidth(std::string_view line, std::int64_t tabStop);

// Blanks that are width columns wide: spaces with ExpandTab, otherwise as
// many tabs as fit and spaces for the rest.
std::string MakeIndent(std::int64_t width, const IndentOptions& options);

// The line shifted by shifts shiftwidths (right when positive, left when
// negative, never past column 0), its indentation written anew with
// MakeIndent. An empty line stays empty; a line of blanks is all
// indentation. Fails when the line would grow past the 1 GiB limit. The
// cursor after a shift goes to the first non-blank.
Outcome<std::string> ShiftLine(std::string_view line, std::int64_t shifts, const IndentOptions& options);

}  // namespace vell::transform
