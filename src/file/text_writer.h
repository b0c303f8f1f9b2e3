// Writing lines to a descriptor with the line breaks of their format.
#pragma once

#include <cstdint>

#include "core/line_source.h"
#include "file/format.h"

namespace vell::file {

struct TextSize {
  std::int64_t Bytes = 0;
  // Lines as the file holds them: an empty last line without a break adds
  // nothing, so an empty file has 0 lines and "a\n" has 1.
  std::int64_t Lines = 0;
};

// What writing lines in format puts on disk.
TextSize MeasureText(const core::LineSource& lines, const Format& format);

// Writes the lines, each followed by "\n" ("\r\n" for dos) except the last
// when the format has no final line break, through a buffer of about
// 1 MiB; a line longer than that is written straight from its view.
// 0 or the errno of the write that failed.
int WriteText(int fd, const core::LineSource& lines, const Format& format);

}  // namespace vell::file
