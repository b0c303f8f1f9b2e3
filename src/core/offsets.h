// Small helpers for reading text: byte lengths, offsets clamped into a
// line (a column past the end of a line, possible after a linewise put,
// counts as the line's end), and line indexes kept inside the buffer.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/model.h"

namespace vell::core {

inline std::int64_t Len(std::string_view s) { return static_cast<std::int64_t>(s.size()); }
inline std::int64_t Len(const std::vector<std::string>& v) {
  return static_cast<std::int64_t>(v.size());
}

// The offset clamped into 0 ..= length.
inline std::size_t ClampedOffset(std::string_view s, std::int64_t col) {
  return static_cast<std::size_t>(std::clamp<std::int64_t>(col, 0, Len(s)));
}

// The bytes from..to (clamped into the line), or the empty text.
inline std::string Slice(std::string_view s, std::int64_t from, std::int64_t to) {
  std::size_t a = ClampedOffset(s, from);
  std::size_t b = ClampedOffset(s, to);
  return a < b ? std::string(s.substr(a, b - a)) : std::string();
}

// A line index kept inside the buffer, so loops over a span's lines are
// bounded by the lines that exist.
inline std::int64_t ClampLine(Model& m, std::int64_t y) {
  return std::clamp<std::int64_t>(y, 0, std::max<std::int64_t>(0, m.LineCount() - 1));
}

}  // namespace vell::core
