// The bracket objects i( a( i[ a[ i{ a{ i< a<; text_object.h is the
// interface.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>

#include "core/line_source.h"
#include "core/position.h"
#include "core/span.h"

namespace vell::textobject {

// The span of the level-th pair of open/close around `at` (level 1 the
// innermost, counting the pair whose bracket is under `at`); nothing when
// there are not that many. With accept given, only the pairs whose span it
// accepts count as levels (a growing visual selection accepts those that
// hold more than itself).
std::optional<core::Span> BracketObject(const core::LineSource& text, core::Position at, char open, char close,
                                        bool around, std::int64_t level,
                                        const std::function<bool(const core::Span&)>& accept = nullptr);

}  // namespace vell::textobject
