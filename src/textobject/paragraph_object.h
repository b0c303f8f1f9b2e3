// The paragraph objects ip and ap; text_object.h is the interface.
#pragma once

#include <cstdint>
#include <optional>

#include "core/line_source.h"
#include "core/span.h"

namespace vell::textobject {

// The Lines span of count paragraph runs from line `line`. growing is for
// a visual selection that grows: `line` is then the first line after the
// selection, and ap takes no blank lines before it. Nothing past the end
// of the buffer.
std::optional<core::Span> ParagraphObject(const core::LineSource& text, std::int64_t line, bool around,
                                          std::int64_t count, bool growing);

}  // namespace vell::textobject
