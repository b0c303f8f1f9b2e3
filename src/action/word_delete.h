// The span that ctrl+w removes, shared by insert mode and the command line.
#pragma once

#include <cstddef>
#include <string_view>

namespace vell::action {

using namespace core;

// Where a delete-previous-word from offset x (0 < x <= s.size()) stops: a
// run of punctuation before x, or else the blanks before x and then the
// word before them.
std::size_t PreviousWordStart(std::string_view s, std::size_t x);

}  // namespace vell::action
