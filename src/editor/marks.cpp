// The marks of the active buffer, which its entry keeps following its
// lines (buffers/entry.h).
#include "editor/model.h"

namespace vell::editor {

void Model::SetMark(char32_t name, Position at) {
  active().Marks.Set(name, at);
  if (name == U'\'') noteJump(at);
}

std::optional<Position> Model::Mark(char32_t name) { return active().Marks.Get(name); }

const core::MarkTable& Model::Marks() const {
  static const core::MarkTable kNone;
  const buffers::Entry* e = const_cast<buffers::BufferList&>(buffers_).Find(ActiveWindowView().Buffer);
  return e == nullptr ? kNone : e->Marks;
}

}  // namespace vell::editor
