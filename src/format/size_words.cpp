#include "format/size_words.h"

#include <fmt/format.h>

namespace vell::format {

std::string CountWords(std::int64_t n, std::string_view one, std::string_view many) {
  return fmt::format("{} {}", n, n == 1 ? one : many);
}

std::string SizeWords(std::int64_t bytes) {
  if (bytes < 1024) return CountWords(bytes, "byte", "bytes");
  static constexpr const char* kUnits[] = {"KiB", "MiB", "GiB", "TiB", "PiB", "EiB"};
  double value = static_cast<double>(bytes) / 1024;
  int unit = 0;
  while (value >= 1024 && unit < 5) {
    value /= 1024;
    ++unit;
  }
  // Whole numbers without a decimal, the rest with one, never rounding a
  // size up into the next whole number the user might compare with.
  double tenths = static_cast<double>(static_cast<std::int64_t>(value * 10)) / 10;
  if (tenths == static_cast<double>(static_cast<std::int64_t>(tenths))) {
    return fmt::format("{} {}", static_cast<std::int64_t>(tenths), kUnits[unit]);
  }
  return fmt::format("{:.1f} {}", tenths, kUnits[unit]);
}

}  // namespace vell::format
