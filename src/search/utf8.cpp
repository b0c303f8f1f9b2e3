/*
 * Hands UTF-8 stepping and checking to the core helpers, but answers 1 itself at or past the end.
 */
#include "search/utf8.h"

#include "core/character.h"

namespace vell::search {

std::size_t CharLength(std::string_view text, std::size_t pos) {
  if (pos >= text.size()) return 1;
  return static_cast<std::size_t>(core::CodePointLength(text, static_cast<std::int64_t>(pos)));
}

bool IsValidUtf8(std::string_view text) { return core::IsValidUtf8(text); }

}  // namespace vell::search
