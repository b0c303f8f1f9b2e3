// The marks of each buffer, kept in step with its lines by the one edit
// point (Replace): every change is seen exactly as it is made, where the
// change log would have merged neighbouring edits into one entry.
#include "editor/model.h"

#include <algorithm>

namespace vell::editor {

void Model::SetMark(char32_t name, Position at) {
  marks_[buf().Id].Set(name, at);
  if (name == U'\'') noteJump(at);
}

std::optional<Position> Model::Mark(char32_t name) {
  auto it = marks_.find(buf().Id);
  if (it == marks_.end()) return std::nullopt;
  return it->second.Get(name);
}

const core::MarkTable& Model::Marks() const {
  static const core::MarkTable kNone;
  auto it = marks_.find(ActiveWindowView().Buffer->Id);
  return it == marks_.end() ? kNone : it->second;
}

void Model::followMarks(std::int64_t first, std::int64_t n, std::int64_t inserted) {
  auto it = marks_.find(buf().Id);
  if (it == marks_.end()) return;
  // As the buffer clamps them.
  const std::int64_t lines = LineCount();
  first = std::clamp<std::int64_t>(first, 0, lines);
  n = std::clamp<std::int64_t>(n, 0, lines - first);
  it->second.Follow(first, n, inserted);
}

}  // namespace vell::editor
