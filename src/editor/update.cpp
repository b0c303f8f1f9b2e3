#include <string_view>
#include <variant>

#include "core/character.h"
#include "core/files.h"
#include "editor/edit_scope.h"
#include "editor/message_area.h"
#include "editor/model.h"
#include "editor/view.h"
#include "tui/keys.h"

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
    fitWindows();
  } else if (const auto* key = std::get_if<tui::KeyEvent>(&ev)) {
    // ctrl+c quits at once: no handler, no viewport change, every other
    // piece of state exactly as it is; only unsaved changes to a file
    // stop it, as they stop :qa.
    if (key->Key == tui::kInterruptKey) {
      core::Files* files = FileCommands();
      MaybeError refusal = files != nullptr ? files->MayQuit(true) : std::nullopt;
      if (!refusal) return Cmd::Quit;
      bar_.Error = std::move(refusal);
      return Cmd::None;
    }
    // After a command run with the terminal: enter, space and esc only
    // bring the screen back; any other key is also a command.
    if (std::exchange(afterForegroundRun_, false) &&
        (key->Key.Is(tui::NamedKey::Enter) || key->Key.Is(tui::NamedKey::Esc) || key->Key == tui::Key(U' '))) {
      AdjustScroll();
      noteMessage();
      return TakeQuitRequest() ? Cmd::Quit : Cmd::None;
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

namespace vell::editor {

MaybeError Model::RunInTerminal(std::string command) {
  foregroundRuns_.push_back(std::move(command));
  return std::nullopt;
}

std::optional<tui::ForegroundRun> Model::TakeForegroundRun() {
  if (foregroundRuns_.empty()) return std::nullopt;
  // The command as typed after `:!`, its control characters made visible
  // (it goes to the terminal raw), then the command's own output.
  tui::ForegroundRun run{{"/bin/sh", "-c", foregroundRuns_.front()}, "\n:!" + SafeText(foregroundRuns_.front()) + "\n"};
  foregroundRuns_.pop_front();
  return run;
}

std::string Model::ForegroundDone(int status) {
  afterForegroundRun_ = true;
  std::string text = "\n";
  if (status != 0) {
    const std::string note = "shell returned " + std::to_string(status);
    text += note + "\n";
    bar_.Error = core::Error{note};
  }
  text += std::string(kContinuePrompt);
  return text;
}

MaybeError Model::PlayNormalKeys(std::string_view keys, bool noremap) {
  if (!input_) return core::Error{"Keys cannot be played here"};
  if (!input_->PlayNormal(*this, tui::LiteralKeys(keys), noremap)) {
    return core::Error{"Recursive use of :normal too deep"};
  }
  return std::nullopt;
}

}  // namespace vell::editor
