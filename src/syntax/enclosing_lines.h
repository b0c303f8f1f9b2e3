// The lines that open the brackets a region of text starts inside, and
// those that close them after it: parsed with the region (as ranges of
// their own before and after it), they give the parser the construct the
// region is part of, so the middle of a long function or of a table of
// fifty thousand lines is read as what it is. Without them the parser
// sees a list's items at the top level and its error recovery costs some
// hundred times a plain parse.
//
// Found by scanning lines for brackets outside strings and line
// comments, as the text's kind writes them (a guess, bounded: a block
// comment or a bracket inside a multi-line string can mislead it, and
// then the region is merely parsed with less help). For an indented
// language, the lines of less indentation above the region instead.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "core/buffer.h"

namespace vell::syntax {

struct EnclosingLines {
  std::vector<std::int64_t> Openers;  // before the region, in order
  std::vector<std::int64_t> Closers;  // from its end on, in order
};

// How a kind of text marks its structure, by file type.
enum class Structure { Brackets, Indentation, None };
Structure StructureOf(std::string_view filetype);

// At most this many lines each way, and this many bytes looked at.
constexpr std::int64_t kMaxEnclosingLines = 16;
constexpr std::int64_t kEnclosingScanBytes = std::int64_t{2} << 20;

// For the region of lines [first, end) of b.
EnclosingLines FindEnclosingLines(const core::Buffer& b, std::int64_t first, std::int64_t end, std::string_view filetype);

}  // namespace vell::syntax
