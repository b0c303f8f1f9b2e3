#include <variant>

#include "editor/model.h"

namespace vell::editor {

Cmd Model::Update(const tui::Event& ev) {
  Cmd cmd = Cmd::None;
  if (const auto* size = std::get_if<tui::WindowSizeEvent>(&ev)) {
    win_h = size->Height;
    win_w = size->Width;
    for (auto& w : windows) {
      w->Height = size->Height;
      w->Width = size->Width;
    }
  } else if (const auto* key = std::get_if<tui::KeyEvent>(&ev)) {
    // ctrl+c quits at once: no handler, no viewport change, every other
    // piece of state exactly as it is.
    if (key->Key == tui::kInterruptKey) return Cmd::Quit;
    cmd = input->Handle(*this, key->Key);
  } else if (const auto* paste = std::get_if<tui::PasteEvent>(&ev)) {
    cmd = input->HandlePaste(*this, paste->Text);
  }
  AdjustScroll();
  return cmd;
}

}  // namespace vell::editor
