/*
 * Measures a line's leading blanks in columns, works out a new width and writes the blanks afresh.
 * ShiftLine ties the helpers together: Indentation finds the bytes to drop, IndentWidth gives
 * their width, and MakeIndent writes the new ones. Arithmetic saturates, so a huge shift count
 * ends in the size check or at column 0 instead of overflowing.
 */
#include "transform/indent.h"

#include <algorithm>
#include <limits>

#include "core/word_class.h"

namespace vell::transform {

namespace {

constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();

std::int64_t tabStopOf(std::int64_t tabStop) { return tabStop < 1 ? 8 : tabStop; }
std::int64_t shiftWidthOf(const IndentOptions& o) { return o.ShiftWidth < 1 ? tabStopOf(o.TabStop) : o.ShiftWidth; }

std::int64_t satAdd(std::int64_t a, std::int64_t b) {
  std::int64_t r = 0;
  // A sum overflows only when both operands have the same sign, so the sign of b tells which limit
  // was passed.
  if (__builtin_add_overflow(a, b, &r)) return b > 0 ? kMax : std::numeric_limits<std::int64_t>::min();
  return r;
}

std::int64_t satMul(std::int64_t a, std::int64_t b) {
  std::int64_t r = 0;
  if (__builtin_mul_overflow(a, b, &r)) return (a < 0) != (b < 0) ? std::numeric_limits<std::int64_t>::min() : kMax;
  return r;
}

// The bytes MakeIndent would write, without writing them.
std::int64_t indentBytes(std::int64_t width, const IndentOptions& o) {
  if (o.ExpandTab) return width;
  const std::int64_t ts = tabStopOf(o.TabStop);
  // Width 20 with a tab stop of 8 takes 2 tabs and 4 spaces, so 6 bytes.
  return width / ts + width % ts;
}

}  // namespace

std::string_view Indentation(std::string_view line) {
  std::size_t i = 0;
  while (i < line.size() && core::IsBlankByte(static_cast<unsigned char>(line[i]))) ++i;
  return line.substr(0, i);
}

std::int64_t IndentWidth(std::string_view line, std::int64_t tabStop) {
  const std::int64_t ts = tabStopOf(tabStop);
  std::int64_t width = 0;
  // A tab's width depends on where it starts: two spaces, a tab and a space at tab stop 8 give 1,
  // 2, 8, 9.
  for (char c : Indentation(line)) width = c == '\t' ? (width / ts + 1) * ts : width + 1;
  return width;
}

std::string MakeIndent(std::int64_t width, const IndentOptions& options) {
  width = std::max<std::int64_t>(width, 0);
  if (options.ExpandTab) return std::string(static_cast<std::size_t>(width), ' ');
  const std::int64_t ts = tabStopOf(options.TabStop);
  std::string out(static_cast<std::size_t>(width / ts), '\t');
  out.append(static_cast<std::size_t>(width % ts), ' ');
  return out;
}

Outcome<std::string> ShiftLine(std::string_view line, std::int64_t shifts, const IndentOptions& options) {
  if (line.empty()) return Outcome<std::string>::Ok(std::string());
  const std::string_view indent = Indentation(line);
  std::int64_t from = IndentWidth(line, options.TabStop);
  const std::int64_t sw = shiftWidthOf(options);
  if (options.Round && sw > 0 && shifts != 0) {
    // The grid line below (right) or above (left) the indentation.
    from = shifts > 0 ? from / sw * sw : satMul(from / sw + (from % sw != 0 ? 1 : 0), sw);
  }
  const std::int64_t width = std::max<std::int64_t>(satAdd(from, satMul(shifts, sw)), 0);
  const auto rest = static_cast<std::int64_t>(line.size() - indent.size());
  // Must come before MakeIndent, which allocates whatever width it is given.
  if (satAdd(indentBytes(width, options), rest) > kMaxLineBytes) return Outcome<std::string>::Fail(kTooLongMessage);
  std::string out = MakeIndent(width, options);
  out.append(line.substr(indent.size()));
  return Outcome<std::string>::Ok(std::move(out));
}

}  // namespace vell::transform
