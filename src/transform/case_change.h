// ~, g~, gu and gU: changing the case of letters, Unicode-wide.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/line_source.h"
#include "core/span.h"

namespace vell::transform {

enum class CaseChange { Toggle, Lower, Upper };

// The text with each code point's case changed by its simple (one code
// point for one) Unicode mapping; the length in bytes may change, as from
// U+0131 to I. Bytes that are not valid UTF-8 are kept as they are.
std::string ChangeCase(std::string_view text, CaseChange change);

struct CaseToggled {
  std::string Line;
  std::int64_t CursorCol = 0;  // after the last character toggled, but not past the last one

  bool operator==(const CaseToggled&) const = default;
};

// ~: toggles count characters (at least 1; as many as there are) from the
// one at byte col, and moves the cursor on past them.
CaseToggled ToggleCase(std::string_view line, std::int64_t col, std::int64_t count);

// g~, gu, gU over a span: the new text of lines span.From.Line through
// span.To.Line (clamped to the text), to replace them. Columns that fall
// inside a character take in the whole character. A Block span changes
// the characters in the screen cells between its corners on each line,
// with tabs reaching multiples of tabStop.
std::vector<std::string> ChangeCaseInSpan(const core::LineSource& text, const core::Span& span, CaseChange change,
                                          std::int64_t tabStop = 1);

}  // namespace vell::transform
