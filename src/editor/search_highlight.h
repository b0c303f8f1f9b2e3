// Which bytes of a screen row the search highlights: every match of the
// last pattern (or, while a search prompt is open, of the text typed) on
// that row, when hlsearch is on and :nohlsearch has not hidden them; the
// incremental search's match in any case. Only the rows drawn are
// searched, and of a line only the bytes its row's width can show (the
// text area has no sideways scrolling yet; with it, this window moves).
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "editor/model.h"

namespace vell::editor {

// Byte ranges [first, end) of line `line` within [0, colTo), in order,
// not overlapping, none empty.
std::vector<std::pair<std::int64_t, std::int64_t>> SearchMatchesOnRow(const Model& m, std::int64_t line,
                                                                      std::int64_t colTo);

}  // namespace vell::editor
