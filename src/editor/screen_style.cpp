#include <algorithm>

#include "editor/model.h"
#include "editor/view.h"

namespace vell::editor {

// The cursor is underlined while typing text and reversed everywhere else.
tui::Style Model::CursorStyle() const {
  tui::Style s;
  if (mode_ == core::InsertMode) {
    s.Underline();
  } else {
    s.Reverse();
  }
  return s;
}

tui::Style Model::GutterStyle(bool currentLine) const {
  tui::Style s;
  s.Width(std::clamp<std::int64_t>(settings_.GutterSize, 0, kMaxPadCells))
      .Background("236")
      .Foreground(currentLine ? "#d69d00" : "243");
  return s;
}

tui::Style Model::VisualAnchorStyle() const {
  tui::Style s;
  s.Background("#a89020");
  return s;
}

tui::Style Model::VisualHighlightStyle() const {
  tui::Style s;
  s.Background("#7a6a00");
  return s;
}

// Matches of the search: a colour of their own, apart from the selection's.
tui::Style Model::SearchMatchStyle() const {
  tui::Style s;
  s.Background("#2a5f8f");
  return s;
}

tui::Style Model::CommandErrorStyle() const {
  tui::Style s;
  s.Foreground("#e3203a");
  return s;
}

}  // namespace vell::editor
