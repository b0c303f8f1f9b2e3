/*
 * Appends edits in two steps: text bytes first, then a commit recording the line and where its
 * text ends.
 */
#include "core/line_edits.h"

namespace vell::core {

LineEdits::LineEdits(std::initializer_list<LineEdit> edits) {
  for (const LineEdit& e : edits) push_back(e);
}

void LineEdits::reserve(std::size_t edits, std::size_t bytes) {
  lines_.reserve(edits);
  ends_.reserve(edits);
  bytes_.reserve(bytes);
}

void LineEdits::push_back(LineEdit e) {
  bytes_.append(e.Text);
  Commit(e.Line);
}

void LineEdits::Commit(std::int64_t line) {
  lines_.push_back(line);
  // Texts of 2 and 3 bytes give ends 2 and 5; an empty text repeats the end before it.
  ends_.push_back(bytes_.size());
}

}  // namespace vell::core
