#include <algorithm>

#include "editor/faces.h"
#include "editor/model.h"
#include "editor/view.h"

namespace vell::editor {

// The styles of the faces the screen uses most, as the mode gives them.
tui::Style Model::CursorStyle() const { return FaceStyle(Face::Cursor, mode_); }

tui::Style Model::GutterStyle(bool currentLine) const {
  return FaceStyle(currentLine ? Face::GutterCurrent : Face::Gutter, mode_);
}

tui::Style Model::VisualAnchorStyle() const { return FaceStyle(Face::SelectionAnchor, mode_); }

tui::Style Model::VisualHighlightStyle() const { return FaceStyle(Face::Selection, mode_); }

tui::Style Model::SearchMatchStyle() const { return FaceStyle(Face::SearchMatch, mode_); }

tui::Style Model::CommandErrorStyle() const { return FaceStyle(Face::Error, mode_); }

}  // namespace vell::editor
