// The word objects iw aw iW aW; text_object.h is the interface.
#pragma once

#include <cstdint>
#include <optional>

#include "core/line_source.h"
#include "core/position.h"
#include "core/span.h"

namespace vell::textobject {

// The CharExclusive span of count words (runs) from the one at `at`.
// growing is for a visual selection that grows: `at` is then the first
// place after the selection (a column at the line's end means the next
// line), the run starting there counts from `at` on, and aw takes no
// blanks before it. Nothing past the end of the buffer.
std::optional<core::Span> WordObject(const core::LineSource& text, core::Position at, bool bigWord,
                                     bool around, std::int64_t count, bool growing);

}  // namespace vell::textobject
