// A byte count in words for messages: "1 GiB", "6 GiB", "1.5 GiB",
// "512 MiB", "12 KiB", "100 bytes"; and any count with its noun, singular
// for one: "1 line", "2 lines", "0 bytes".
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace vell::format {

std::string SizeWords(std::int64_t bytes);

std::string CountWords(std::int64_t n, std::string_view one, std::string_view many);

}  // namespace vell::format
