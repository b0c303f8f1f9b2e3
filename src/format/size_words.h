// A byte count in words for messages: "1 GiB", "6 GiB", "1.5 GiB",
// "512 MiB", "12 KiB", "100 bytes".
#pragma once

#include <cstdint>
#include <string>

namespace vell::format {

std::string SizeWords(std::int64_t bytes);

}  // namespace vell::format
