#include "textobject/quote_object.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include "core/word_class.h"

namespace vell::textobject {

namespace {

bool blankAt(std::string_view line, std::int64_t i) {
  return core::IsBlankByte(static_cast<unsigned char>(line[static_cast<std::size_t>(i)]));
}

}  // namespace

std::optional<core::Span> QuoteObject(const core::LineSource& text, core::Position at, char quote, bool around,
                                      std::int64_t level) {
  level = std::max<std::int64_t>(level, 1);
  if (text.LineCount() <= 0 || level > (around ? 1 : 2)) return std::nullopt;
  const std::int64_t y = std::clamp<std::int64_t>(at.Line, 0, text.LineCount() - 1);
  const std::string_view line = text.Line(y);
  const auto len = static_cast<std::int64_t>(line.size());
  const std::int64_t col = std::clamp<std::int64_t>(at.Col, 0, std::max<std::int64_t>(len - 1, 0));

  // The quotes that count, pairing up in order from the line's start; a
  // backslash escapes the byte after it (itself too).
  std::int64_t open = -1;
  std::int64_t close = -1;
  std::int64_t pending = -1;
  for (std::int64_t i = 0; i < len; ++i) {
    const char c = line[static_cast<std::size_t>(i)];
    if (c == '\\' && quote != '\\') {
      ++i;
      continue;
    }
    if (c != quote) continue;
    if (pending < 0) {
      pending = i;
      continue;
    }
    // The pair around the cursor, or else the first after it.
    if (i >= col) {
      open = pending;
      close = i;
      break;
    }
    pending = -1;
  }
  if (open < 0) return std::nullopt;

  core::Position from{y, open};
  core::Position to{y, close + 1};
  if (!around) {
    if (level == 1) {
      from.Col = open + 1;
      to.Col = close;
    }
    return core::Span{core::SpanKind::CharExclusive, from, to};
  }
  // The blanks after the closing quote, or with none the blanks before the
  // opening one.
  if (to.Col < len && blankAt(line, to.Col)) {
    while (to.Col < len && blankAt(line, to.Col)) ++to.Col;
  } else {
    while (from.Col > 0 && blankAt(line, from.Col - 1)) --from.Col;
  }
  return core::Span{core::SpanKind::CharExclusive, from, to};
}

}  // namespace vell::textobject
