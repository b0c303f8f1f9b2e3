#include <string_view>
#include <variant>

#include "core/character.h"
#include "core/files.h"
#include "editor/edit_scope.h"
#include "editor/model.h"

namespace vell::editor {

Cmd Model::Update(const tui::Event& ev) {
  // A message set between events (at start-up, say) is new to the area.
  noteMessage();
  // While a journal found waits for the user's choice, only the choices
  // (and ctrl+c, which quits) do anything.
  if (AskingAboutJournal() && !std::holds_alternative<tui::WindowSizeEvent>(ev)) {
    const auto* key = std::get_if<tui::KeyEvent>(&ev);
    if (key != nullptr && key->Key == tui::kInterruptKey) return Cmd::Quit;
    if (key != nullptr) answerJournalPrompt(key->Key);
    AdjustScroll();
    noteMessage();
    return TakeQuitRequest() ? Cmd::Quit : Cmd::None;
  }
  EditScope scope(*this);
  if (const auto* size = std::get_if<tui::WindowSizeEvent>(&ev)) {
    winH_ = size->Height;
    winW_ = size->Width;
    arrangeWindows();
  } else if (const auto* key = std::get_if<tui::KeyEvent>(&ev)) {
    // ctrl+c quits at once: no handler, no viewport change, every other
    // piece of state exactly as it is; only unsaved changes to a file
    // stop it, as they stop :qa.
    if (key->Key == tui::kInterruptKey) {
      core::Files* files = FileCommands();
      MaybeError refusal = files != nullptr ? files->MayQuit(true) : std::nullopt;
      if (!refusal) return Cmd::Quit;
      commandError_ = std::move(refusal);
      return Cmd::None;
    }
    // A message over the text waits: its keys page it or close it, and a
    // key that closes it may then be a command.
    if (!MessageAreaOpen() || !messageAreaKey(key->Key)) input_->Handle(*this, key->Key);
  } else if (const auto* paste = std::get_if<tui::PasteEvent>(&ev)) {
    input_->HandlePaste(*this, paste->Text);
  }
  followWindows();
  keepCursorOnCharacter();
  AdjustScroll();
  noteMessage();
  return TakeQuitRequest() ? Cmd::Quit : Cmd::None;
}

void Model::keepCursorOnCharacter() {
  // An edit beside the cursor can join the bytes around it into one
  // character (x between the halves of a character pasted in pieces):
  // the cursor goes onto the start of the character that now holds it.
  core::Window& w = ActiveWindow();
  if (w.Buffer == nullptr || w.Cursor.Col <= 0) return;
  const std::string_view line = w.Buffer->Line(w.Cursor.Line);
  if (w.Cursor.Col < static_cast<std::int64_t>(line.size())) w.Cursor.Col = core::CharStartAt(line, w.Cursor.Col);
}

}  // namespace vell::editor
