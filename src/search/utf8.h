// Small helpers for stepping through text that is UTF-8 most of the time
// but may hold any bytes.
#pragma once

#include <cstddef>
#include <string_view>

namespace vell::search {

// True when every byte sequence in `text` is a well-formed UTF-8 character
// (no overlong forms, no surrogates, nothing above U+10FFFF).
bool IsValidUtf8(std::string_view text);

// Length of the well-formed UTF-8 character starting at `pos`, or 1 when
// the bytes there are not one (so invalid bytes are stepped over one by one).
// 0 < pos < text.size() is not required: at or past the end it gives 1.
std::size_t CharLength(std::string_view text, std::size_t pos);

// The ASCII letters, digits and underscore: what the word motions, `\<`,
// `\>` and whole-word search count as a word character.
inline bool IsWordByte(unsigned char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

}  // namespace vell::search
