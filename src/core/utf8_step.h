// Stepping through a line by characters. A character is the byte sequence
// of one code point when the bytes form valid UTF-8 there, and otherwise
// the single byte under the step, so any bytes can be walked and nothing
// is ever skipped or read past the end.
#pragma once

#include <cstdint>
#include <string_view>

namespace vell::core {

// The length in bytes of the character starting at byte col: 1 to 4, or 0
// when col is outside the line.
inline std::int64_t CharLength(std::string_view line, std::int64_t col) {
  const auto len = static_cast<std::int64_t>(line.size());
  if (col < 0 || col >= len) return 0;
  auto at = [&](std::int64_t i) { return static_cast<unsigned char>(line[static_cast<std::size_t>(i)]); };
  const unsigned char b = at(col);
  std::int64_t n = 0;
  unsigned char lo = 0x80;  // the range the second byte must fall in, which
  unsigned char hi = 0xBF;  // rules out overlong forms and surrogates
  if (b < 0x80) return 1;
  if (b >= 0xC2 && b <= 0xDF) {
    n = 2;
  } else if (b >= 0xE0 && b <= 0xEF) {
    n = 3;
    if (b == 0xE0) lo = 0xA0;
    if (b == 0xED) hi = 0x9F;
  } else if (b >= 0xF0 && b <= 0xF4) {
    n = 4;
    if (b == 0xF0) lo = 0x90;
    if (b == 0xF4) hi = 0x8F;
  } else {
    return 1;
  }
  if (col + n > len) return 1;
  if (at(col + 1) < lo || at(col + 1) > hi) return 1;
  for (std::int64_t i = 2; i < n; ++i) {
    if (at(col + i) < 0x80 || at(col + i) > 0xBF) return 1;
  }
  return n;
}

// The start of the character after the one at col (col clamped into the
// line first); the line's length once past the last one.
inline std::int64_t NextCharStart(std::string_view line, std::int64_t col) {
  const auto len = static_cast<std::int64_t>(line.size());
  if (col < 0) return 0;
  if (col >= len) return len;
  return col + CharLength(line, col);
}

// The start of the character that ends just before byte col; 0 at the
// line's start. A col past the end counts from the end.
inline std::int64_t PrevCharStart(std::string_view line, std::int64_t col) {
  const auto len = static_cast<std::int64_t>(line.size());
  if (col > len) col = len;
  if (col <= 0) return 0;
  // A character is at most four bytes, so its start is among the four
  // bytes before col; the longest valid one that ends exactly at col wins.
  for (std::int64_t back = 4; back >= 2; --back) {
    const std::int64_t start = col - back;
    if (start >= 0 && CharLength(line, start) == back) return start;
  }
  return col - 1;
}

// The start of the character that holds byte col: col itself unless col
// falls on a continuation byte of a valid character.
inline std::int64_t CharStartAt(std::string_view line, std::int64_t col) {
  const auto len = static_cast<std::int64_t>(line.size());
  if (col <= 0) return 0;
  if (col >= len) return len;
  for (std::int64_t back = 1; back <= 3 && col - back >= 0; ++back) {
    if (CharLength(line, col - back) > back) return col - back;
  }
  return col;
}

}  // namespace vell::core
