#include "transform/number.h"

#include <algorithm>
#include <limits>

#include <fmt/format.h>

namespace vell::transform {

namespace {

constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();

bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isHexDigit(char c) { return isDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

int hexValue(char c) {
  if (isDigit(c)) return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return c - 'A' + 10;
}

// A number in the line: [Start, End) with the sign or the 0x, and
// [Digits, End) its digits.
struct Literal {
  std::size_t Start = 0;
  std::size_t Digits = 0;
  std::size_t End = 0;
  bool Hex = false;
  bool Negative = false;
};

// The numbers are read left to right, so one that the cursor is in the
// middle of is found whole; the first that does not end before the
// cursor is the one.
std::optional<Literal> findLiteral(std::string_view line, std::size_t col) {
  std::size_t i = 0;
  while (i < line.size()) {
    Literal lit;
    if (line[i] == '0' && i + 2 < line.size() && (line[i + 1] == 'x' || line[i + 1] == 'X') &&
        isHexDigit(line[i + 2])) {
      lit.Hex = true;
      lit.Start = i;
      lit.Digits = i + 2;
    } else if (isDigit(line[i])) {
      lit.Start = i;
      lit.Digits = i;
      if (i > 0 && line[i - 1] == '-') {
        lit.Start = i - 1;
        lit.Negative = true;
      }
    } else {
      ++i;
      continue;
    }
    std::size_t end = lit.Digits;
    while (end < line.size() && (lit.Hex ? isHexDigit(line[end]) : isDigit(line[end]))) ++end;
    lit.End = end;
    if (end > col) return lit;
    i = end;
  }
  return std::nullopt;
}

std::int64_t satAdd(std::int64_t a, std::int64_t b) {
  std::int64_t r = 0;
  if (__builtin_add_overflow(a, b, &r)) return b > 0 ? kMax : kMin;
  return r;
}

std::string addDecimal(std::string_view digits, bool negative, std::int64_t delta) {
  // Read as a negative magnitude, which reaches down to the 64-bit minimum.
  std::int64_t value = 0;
  for (char c : digits) {
    const int d = c - '0';
    if (value < (kMin + d) / 10) {
      value = kMin;
      break;
    }
    value = value * 10 - d;
  }
  if (!negative) value = value == kMin ? kMax : -value;
  const std::int64_t result = satAdd(value, delta);
  std::string magnitude =
      result < 0 ? fmt::format("{}", static_cast<std::uint64_t>(-(result + 1)) + 1) : fmt::format("{}", result);
  // Leading zeros in the text ask for the width to be kept.
  if (digits.size() > 1 && digits.front() == '0' && magnitude.size() < digits.size()) {
    magnitude.insert(0, digits.size() - magnitude.size(), '0');
  }
  return (result < 0 ? "-" : "") + magnitude;
}

std::string addHex(std::string_view digits, std::int64_t delta) {
  std::uint64_t value = 0;
  bool upper = false;
  for (char c : digits) {
    value = value * 16 + static_cast<std::uint64_t>(hexValue(c));
    if (c >= 'A' && c <= 'F') upper = true;
    if (c >= 'a' && c <= 'f') upper = false;
  }
  const std::uint64_t result = value + static_cast<std::uint64_t>(delta);
  const auto width = static_cast<int>(std::min<std::size_t>(digits.size(), 16));
  return upper ? fmt::format("{:0{}X}", result, width) : fmt::format("{:0{}x}", result, width);
}

}  // namespace

Outcome<NumberChanged> AddToNumber(std::string_view line, std::int64_t col, std::int64_t delta) {
  const std::optional<Literal> lit =
      findLiteral(line, static_cast<std::size_t>(std::clamp<std::int64_t>(col, 0, static_cast<std::int64_t>(line.size()))));
  if (!lit) return Outcome<NumberChanged>::Fail("No number at or after the cursor.");
  const std::string_view digits = line.substr(lit->Digits, lit->End - lit->Digits);
  std::string number = lit->Hex ? std::string(line.substr(lit->Start, 2)) + addHex(digits, delta)
                                 : addDecimal(digits, lit->Negative, delta);
  NumberChanged out;
  out.Line.reserve(line.size() + number.size());
  out.Line.append(line.substr(0, lit->Start));
  out.Line.append(number);
  out.Line.append(line.substr(lit->End));
  out.CursorCol = static_cast<std::int64_t>(lit->Start + number.size()) - 1;
  return Outcome<NumberChanged>::Ok(std::move(out));
}

}  // namespace vell::transform
