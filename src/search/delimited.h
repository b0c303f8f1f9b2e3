// Fields between delimiters, as in `s/pat/rep/`, `g/pat/cmd` and the
// `/pat/` of a range (internal to the search library).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace vell::search {

// ASCII punctuation other than the backslash.
bool IsDelimiter(char c);

// Reads from `i` up to the next `delimiter` not escaped by a backslash,
// moving `i` past it (or to the end when there is none). A backslash and
// the delimiter give the delimiter character itself, taken literally: as
// `\X` when X is special (in a pattern: to RE2; in a replacement: `&`), as
// X otherwise. Every other escape is kept as it is.
std::string TakeDelimited(std::string_view text, std::size_t& i, char delimiter, bool pattern);

}  // namespace vell::search
