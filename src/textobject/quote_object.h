// The quote objects i" a" i' a' i` a`; text_object.h is the interface.
#pragma once

#include <cstdint>
#include <optional>

#include "core/line_source.h"
#include "core/position.h"
#include "core/span.h"

namespace vell::textobject {

// The span of the quoted string at or after `at` on its line. level 1 is
// i" or a"; level 2 of i" is the quoted string with its quotes and no
// blanks (2i"), and there is nothing beyond.
std::optional<core::Span> QuoteObject(const core::LineSource& text, core::Position at, char quote, bool around,
                                      std::int64_t level);

}  // namespace vell::textobject
