// Which bytes of a screen row the search highlights: every match of the
// last pattern (or, while a search prompt is open, of the text typed) on
// that row, when hlsearch is on and :nohlsearch has not hidden them; the
// incremental search's match in any case. Only the rows drawn are
// searched, and of a line only the bytes its row can show.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "editor/model.h"

namespace vell::editor {

// Byte ranges [first, end) of line `line` of buffer b within [colFrom, colTo),
// in order, not overlapping, none empty. The incremental search's match
// shows in the active window's buffer only.
std::vector<std::pair<std::int64_t, std::int64_t>> SearchMatchesOnRow(const Model& m,
                                                                      const core::Buffer& b,
                                                                      std::int64_t line,
                                                                      std::int64_t colFrom,
                                                                      std::int64_t colTo);

}  // namespace vell::editor
