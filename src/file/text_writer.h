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

// What writing lines in format puts on disk (run by run, as WriteText
// writes them, so an unchanged file is measured without a walk over its
// lines).
TextSize MeasureText(const core::LineSource& lines, const Format& format);

// Writes the lines, each followed by "\n" ("\r\n" for dos) except the last
// when the format has no final line break, through a buffer of about
// 1 MiB. Runs of lines the source keeps as the file holds them (a file's
// lines as read, see core::StoredLines) go whole, and what is longer than
// the buffer is written straight from where it is, so an unchanged file
// goes out in a few large writes. 0 or the errno of the write that failed.
int WriteText(int fd, const core::LineSource& lines, const Format& format);

}  // namespace vell::file
