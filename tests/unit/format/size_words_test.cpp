// Sizes as messages show them.
#include <gtest/gtest.h>

#include <utility>

#include "format/size_words.h"

namespace vell::format {
namespace {

// Pins the rounding of SizeWords at unit edges, where it is easiest to get wrong: a value just
// below the next unit must keep its smaller unit, and a whole value must lose its decimal.
TEST(SizeWords, WholeUnitsPlainAndTheRestWithOneDecimalNeverRoundedUp) {
  constexpr std::int64_t kKiB = 1024, kMiB = kKiB * 1024, kGiB = kMiB * 1024;
  // kMiB - 1 is about 1023.999 KiB; rounding would give 1024.0, so 1023.9 proves the decimal is
  // cut off.
  const std::pair<std::int64_t, const char*> rows[] = {
      {0, "0 bytes"},          {1, "1 byte"},           {1023, "1023 bytes"},
      {1024, "1 KiB"},         {1536, "1.5 KiB"},       {kMiB - 1, "1023.9 KiB"},
      {kGiB, "1 GiB"},         {6 * kGiB, "6 GiB"},     {6 * kGiB + kGiB / 2, "6.5 GiB"},
      {2 * kGiB - 1, "1.9 GiB"}, {512 * kMiB, "512 MiB"}, {1024 * kGiB, "1 TiB"},
  };
  for (const auto& [bytes, want] : rows) EXPECT_EQ(want, SizeWords(bytes)) << bytes;
}

}  // namespace
}  // namespace vell::format
