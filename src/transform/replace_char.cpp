#include "transform/replace_char.h"

#include <algorithm>

#include <fmt/format.h>

#include "core/character.h"

namespace vell::transform {

// The walk over the characters to replace stops at the line's end, so a
// huge count fails after one pass over the line, before anything is built.
Outcome<Replaced> ReplaceChars(std::string_view line, std::int64_t col, std::int64_t count,
                               std::string_view replacement) {
  if (replacement.empty()) return Outcome<Replaced>::Fail("Cannot replace: no replacement character was given.");
  const auto len = static_cast<std::int64_t>(line.size());
  count = std::max<std::int64_t>(count, 1);
  const std::int64_t start = core::CharStartAt(line, std::clamp<std::int64_t>(col, 0, len));
  std::int64_t end = start;
  std::int64_t found = 0;
  while (found < count && end < len) {
    end = core::NextCharStart(line, end);
    ++found;
  }
  if (found < count) {
    if (found == 0) return Outcome<Replaced>::Fail("Cannot replace: there is no character under the cursor.");
    return Outcome<Replaced>::Fail(fmt::format(
        "Cannot replace {} characters: only {} from the cursor to the end of the line.", count, found));
  }
  const std::string_view head = line.substr(0, static_cast<std::size_t>(start));
  const std::string_view tail = line.substr(static_cast<std::size_t>(end));

  if (replacement == "\r" || replacement == "\n") {
    return Outcome<Replaced>::Ok(Replaced{{std::string(head), std::string(tail)}, 1, 0});
  }
  // count is at most the line's length here, so the product cannot overflow.
  const auto unit = static_cast<std::int64_t>(replacement.size());
  const std::int64_t size = static_cast<std::int64_t>(head.size() + tail.size()) + count * unit;
  if (size > kMaxLineBytes) return Outcome<Replaced>::Fail(kTooLongMessage);
  std::string out;
  out.reserve(static_cast<std::size_t>(size));
  out += head;
  for (std::int64_t i = 0; i < count; ++i) out += replacement;
  out += tail;
  return Outcome<Replaced>::Ok(Replaced{{std::move(out)}, 0, start + (count - 1) * unit});
}

}  // namespace vell::transform
