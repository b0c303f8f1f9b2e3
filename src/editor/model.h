// The editor model: owns all state, implements the Model contract, and is
// the model the terminal program drives (Init, Update, View).
#pragma once

#include <chrono>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "buffers/buffer_list.h"
#include "core/files.h"
#include "core/mark_table.h"
#include "core/model.h"
#include "core/windows.h"
#include "editor/layout.h"
#include "editor/line_cells.h"
#include "editor/row_faces.h"
#include "history/text_history.h"
#include "input/handler.h"
#include "journal/keeper.h"
#include "journal/store.h"
#include "search/search_state.h"
#include "syntax/faces.h"
#include "syntax/highlighter.h"
#include "tui/event.h"
#include "tui/style.h"

namespace vell::editor {

using tui::Cmd;
using core::MaybeError;
using core::Position;

// The cursor's cells as the last sideways scroll check found them, with
// what they were found from: a key that changes neither the cursor nor the
// text (a count digit, a motion that fails) walks no long line again.
struct CursorCellsMemo {
  const core::Buffer* Buffer = nullptr;
  std::int64_t BufferId = 0;
  std::uint64_t Changes = 0;
  Position Cursor;
  std::int64_t TabStop = 0;
  bool OnTabStart = false;
  CursorPlace Place;
};

class Model final : public core::Model, public tui::ProgramModel {
 public:
  Model(const Model&) = delete;
  Model& operator=(const Model&) = delete;

  // Windows: the active one is the contract's; the rest the editor's own.
  core::Window& ActiveWindow() override;
  std::int64_t ActiveWindowId() const { return activeWindow_; }

  // The active buffer: its edit points.
  core::SharedLines Replace(std::int64_t first, std::int64_t n, core::NewLines lines) override;
  void Rewrite(const std::shared_ptr<core::LineEdits>& edits) override;
  // The active buffer, read only.
  const core::Buffer& Text() override;

  std::int64_t WinH() { return winH_; }
  bool Wraps() override { return settings_.Wrap; }
  ScreenRow RowOfCell(std::int64_t i, std::int64_t cell) override;
  ScreenRow RowOfLine(std::int64_t i, std::int64_t k) override;
  std::int64_t WinW() override { return winW_; }

  // The files and the buffer list: given only once EnableFiles was called
  // (the entry point does; tests and fuzz targets stay off the disk).
  core::Files* FileCommands() override;
  // The windows (window_commands.cpp): the layout that tiles the screen
  // with them, each window's place in it.
  core::Windows* WindowCommands() override;
  const Layout& WindowLayout() const { return layout_; }
  void EnableFiles();
  // The same through files of the caller's (a fuzzer's, which keeps the
  // names it is given inside its folder).
  void EnableFiles(std::unique_ptr<core::Files> files) { files_ = std::move(files); }
  // The buffers, in the order they were opened.
  buffers::BufferList& BufferList() { return buffers_; }
  const buffers::BufferList& BufferList() const { return buffers_; }

  core::RunEnd& End() override { return end_; }
  // Whether a quit was asked for since the last call.
  bool TakeQuitRequest() { return std::exchange(end_.QuitRequested, false); }
  core::KeyMappings* Mappings() override { return &mappings_; }
  MaybeError PlayNormalKeys(std::string_view keys, bool noremap) override;

  core::Mode Mode() override { return mode_; }
  void SetMode(core::Mode m) override { mode_ = m; }

  core::CommandBar& Bar() override { return bar_; }

  // The file type among them is the active buffer's own (syntax_colours.cpp).
  core::Settings Settings() override;
  void SetSettings(core::Settings s) override;
  core::Settings GlobalSettings() override { return globalSettings_; }
  void SetGlobalSettings(core::Settings s) override { globalSettings_ = std::move(s); }
  // Keeps the buffer-scoped options in force as leaving's own, and puts
  // those of entering (or the global ones, for a buffer never shown) in
  // force: called when the window changes buffer.
  void SwapBufferSettings(std::int64_t leaving, std::int64_t entering);
  // The settings in force in window w: for the active one those of the
  // model; for another, its own window options and its buffer's.
  core::Settings SettingsOf(const core::Window& w) const;

  std::pair<core::Register, bool> GetRegister(char32_t name) override;
  MaybeError SetRegister(char32_t name, core::RegisterType t,
                         std::vector<std::string> cnt) override;
  using core::Model::UpdateDefaultRegister;
  void UpdateDefaultRegister(core::RegisterType t, core::SharedLines cnt) override;
  using core::Model::StoreRegister;
  void StoreRegister(char32_t name, core::RegisterType t, core::SharedLines cnt) override;

  void SetMark(char32_t name, Position at) override;
  std::optional<Position> Mark(char32_t name) override;
  // The marks of the active buffer, for listings and the invariants.
  const core::MarkTable& Marks() const;
  // Every buffer's marks with the buffer's line count, for the invariants.
  template <class F>
  void ForEachBufferMarks(F f) const {
    for (std::size_t i = 0; i < buffers_.Size(); ++i) f(*buffers_.At(i).Buffer, buffers_.At(i).Marks);
  }

  std::uint64_t TextChanges() override { return edits_; }

  // The register a macro is being recorded into, or 0.
  char32_t MacroRecording() const { return input_ ? input_->Recording() : 0; }
  // Whether the key handler is between keys (no macro or repeat playing).
  bool HandlerIdle() const { return !input_ || input_->Idle(); }

  // What the terminal is to get with the next paint besides the screen:
  // the clipboard sequences of yanks into '+' and '*'.
  std::string TakeTerminalWrites() override { return std::exchange(terminalWrites_, {}); }
  // :!cmd: the command waits here until the program hands it the
  // terminal, after the key that asked; the key after it returns to the
  // screen (enter, space and esc do nothing more, any other is a command).
  MaybeError RunInTerminal(std::string command) override;
  std::optional<tui::ForegroundRun> TakeForegroundRun() override;
  std::string ForegroundDone(int status) override;
  // A copy of every register (for tests and listings).
  core::RegisterTable Registers() const;

  // The inputs of the insert under way, as the key handler records them.
  std::vector<input::InsertInput>& InsertKeys() { return input_->InsertKeys(); }
  void SetInsertRecording(std::int64_t count, core::InsertEntry entry) override;
  bool RepeatsInsert() override { return insertCount_ > 1; }
  void ExitInsertMode() override;
  void SuspendInsertMode() override;
  void StartBlockInsert(core::BlockInsert b) override;

  core::CommandMemory& Memory() override { return memory_; }

  core::SearchState& Search() override { return search_; }

  // Edit scopes (see editor/edit_scope.h): the outermost one closing
  // makes what each buffer changed inside it one undo step (unless an
  // insert is under way, which is a scope until esc).
  void OpenScope();
  void CloseScope();

  // The undo history of the active buffer (editor/undo.cpp).
  MaybeError MoveInHistory(core::HistoryMove move) override;
  // The text state last written to the file (the start until told
  // otherwise), for the modified flag: whether the text is that state.
  void MarkSaved();
  bool AtSavedState();
  // The active buffer's history, to read or to change its budget.
  history::TextHistory& History();
  // Starts the active buffer's history afresh with the given clock (tests
  // make the time of each step; empty is the system clock).
  void SetHistoryClock(history::TextHistory::ClockFn clock);

  // A copy of the active window's cursor.
  Position GetCursorPosition();

  // The journals of unsaved changes (editor/journal_files.cpp), kept once
  // EnableJournals was called (the entry point does; store null: journals
  // cannot be kept, which the first unsaved change says). With
  // recoverAtOnce (-r), a journal found for a file is recovered without
  // asking.
  void EnableJournals(std::shared_ptr<const journal::Store> store, bool recoverAtOnce);
  // Starts keeping b's journal (b has a file); finds a journal left for
  // its file and asks what to do with it, or recovers it at once.
  void AttachJournal(core::Buffer* b, journal::BaseFuture base);
  // The keeper of b's journal, if b has one.
  journal::Keeper* JournalOf(const core::Buffer* b);
  // b leaves the list (discard: its unsaved changes are given up).
  void DetachJournal(const core::Buffer* b);
  // Whether the command bar is asking what to do with a journal found.
  bool AskingAboutJournal() const { return !journalPrompts_.empty(); }

  // Syntax highlighting (editor/syntax_colours.cpp): each buffer whose
  // file type has a grammar gets a highlighter, parsed in slices while
  // no key is waiting.
  // Sets the active buffer's file type; refused for a name that is no
  // file type's (only letters, digits and "_", "-", ".", "+").
  MaybeError SetFiletype(std::string name);
  void SetSyntax(bool on) override;
  bool SyntaxOn() const { return syntaxOn_; }
  void SetSyntaxLimits(syntax::Limits limits);
  // Brings the highlighters in line with the buffers, then parses every
  // pending one to the end (tests, benchmarks).
  void FinishSyntax();
  // The active buffer's highlighter, if it has one.
  syntax::Highlighter* ActiveHighlighter() const;
  // The highlighter of b, if it has one.
  syntax::Highlighter* HighlighterOf(const core::Buffer* b) const;

  // The program's side.
  Cmd Init() override { return Cmd::None; }
  void InputDone() override;
  std::optional<std::chrono::steady_clock::time_point> Deadline() const override;
  bool Tick() override;
  void SetInputWaiting(std::function<bool()> waiting) override { inputWaiting_ = std::move(waiting); }
  Cmd Update(const tui::Event& ev) override;
  std::string View() const override;
  // The screen of more than one window.
  std::string viewOfWindows() const;

  // Keeps the cursor line on screen with the scroll-off margin.
  void AdjustScroll();

  // The message area (message_area.h): whether the message shown takes
  // more than the command bar's one row, so that it is shown over the
  // text and waits for a key; its rows, and the first one shown.
  bool MessageAreaOpen() const;
  const std::vector<std::string>& MessageRows() const;
  std::int64_t MessageTop() const { return messageTop_; }
  // The last messages and errors shown, oldest first (for :messages).
  const std::deque<std::string>& MessageLog() const { return messageLog_; }

  std::vector<std::string> MessageListing() override;
  std::vector<std::string> JumpListing() override;

  // The highlighter whose runs the rows on screen are drawn over (null:
  // none); the model does not own it.
  const RunProvider* SyntaxProvider() const { return syntax_; }
  void SetSyntaxProvider(const RunProvider* p) { syntax_ = p; }

  // The styles of the screen's main faces (faces.h), for the mode.
  tui::Style CursorStyle() const;
  tui::Style GutterStyle(bool currentLine) const;
  tui::Style VisualAnchorStyle() const;
  tui::Style VisualHighlightStyle() const;
  tui::Style CommandErrorStyle() const;
  tui::Style SearchMatchStyle() const;

  // Read-only views of the state for rendering and the exit dump, which
  // read it directly rather than through the contract.
  core::Mode CurrentMode() const { return mode_; }
  // Whether the block selection reaches every line's end (made after $).
  bool CurrentBlockToLineEnds() const { return memory_.BlockToLineEnds; }
  std::int64_t ScreenWidth() const { return winW_; }
  std::int64_t ScreenHeight() const { return winH_; }
  bool HasRegister(char32_t name) const { return registers_.count(name) != 0; }
  std::size_t RegisterCount() const { return registers_.size(); }
  const core::Window& ActiveWindowView() const;
  const std::vector<std::unique_ptr<core::Window>>& WindowList() const { return windows_; }
  const core::Settings& CurrentSettings() const { return settings_; }
  const std::string& CommandText() const { return bar_.Command; }
  std::int64_t CommandCursorAt() const { return bar_.Cursor; }
  const MaybeError& ShownError() const { return bar_.Error; }
  const std::string& ShownOutput() const { return bar_.Output; }
  std::int64_t InsertCount() const { return insertCount_; }
  const core::SearchState& SearchView() const { return search_; }
  const core::LastFindChar& LastFindView() const { return memory_.LastFind; }
  const std::optional<core::VisualArea>& LastVisualView() const { return memory_.LastVisual; }
  bool InsertAfterCommandView() const { return memory_.InsertAfterCommand; }

 private:
  friend std::unique_ptr<Model> NewModel(std::vector<std::string> lines, Position pos);
  friend class FileCommands;
  friend class WindowCommands;
  friend std::vector<std::string> FinishJournals(Model& m, bool quit);
  Model() = default;

  core::Mode mode_ = core::NormalMode;
  core::RunEnd end_;
  const RunProvider* syntax_ = nullptr;
  // The message area: the first row shown, the message last noticed and
  // the log of them.
  std::int64_t messageTop_ = 0;
  bool lastMessageError_ = false;
  std::string lastMessage_;
  std::deque<std::string> messageLog_;
  struct WrapMemo {
    std::int64_t Width = -1;
    std::string Text;
    std::vector<std::string> Rows;
  };
  mutable WrapMemo wrapMemo_;
  // Where the last jumps began: buffer id and place, oldest first.
  std::deque<std::pair<std::int64_t, Position>> jumps_;
  void noteJump(Position at);
  // The message shown now ("" for none) and whether it is an error.
  std::string_view shownMessage(bool& error) const;
  // Takes note of a message that has changed since the last call: the
  // area starts at its first row, and the log keeps it.
  void noteMessage();
  // A key while the area is open: true when the area used it up.
  bool messageAreaKey(const tui::Key& key);
  std::int64_t winH_ = 0;
  std::int64_t winW_ = 0;
  std::int64_t activeWindow_ = 0;
  std::vector<std::unique_ptr<core::Window>> windows_;
  std::unique_ptr<input::Handler> input_;
  std::int64_t insertCount_ = 0;
  core::InsertEntry insertEntry_ = core::InsertEntry::Before;
  core::CommandBar bar_;
  core::Settings settings_;
  core::Settings globalSettings_;
  core::KeyMappings mappings_;
  // The buffer-scoped options of each buffer not in the window, by id.
  std::unordered_map<std::int64_t, core::Settings> bufferSettings_;
  // The window-scoped options of each window but the active one, by id.
  std::unordered_map<std::int64_t, core::Settings> windowSettings_;
  // Keeps the window options in force as leaving's own and puts those of
  // entering (the global ones for a window that has none) in force.
  void swapWindowSettings(std::int64_t leaving, std::int64_t entering);
  core::SearchState search_;
  std::int64_t scopeDepth_ = 0;
  core::CommandMemory memory_;
  // The block of a block-visual I or A while its insert runs, with the
  // block's top line as it was when the insert began.
  struct PendingBlock {
    core::BlockInsert Block;
    std::string TopBefore;
    std::int64_t LinesBefore = 0;
    std::int64_t TopCol = 0;  // where the insert runs on the top line
  };
  std::optional<PendingBlock> block_;
  // The registers. A write replaces a register's content whole and no
  // content is ever changed in place, so the registers one save writes
  // (and those the rotation moves) share one immutable copy of the lines,
  // while every reader still gets a register that owns its lines.
  struct StoredRegister {
    core::RegisterType Type = core::CharwiseRegister;
    std::shared_ptr<const std::vector<std::string>> Content;  // null: empty
  };
  std::map<char32_t, StoredRegister> registers_;
  std::string terminalWrites_;
  std::deque<std::string> foregroundRuns_;  // shell commands waiting for the terminal
  bool afterForegroundRun_ = false;          // the next key returns to the screen
  // Sends a register's text to the terminal's clipboard (OSC 52).
  void sendToClipboard(char32_t name, core::RegisterType t, const core::SharedLines& lines);

  // Counts the calls that change lines, so the insert replay can tell a
  // repetition that changed nothing.
  std::uint64_t edits_ = 0;
  // The buffers the windows show; the model owns them with the windows.
  buffers::BufferList buffers_;
  // The file commands, once enabled.
  std::unique_ptr<core::Files> files_;
  // The windows' layout, the window commands, and for each window its
  // place in its buffer's change list: a window that is not the active
  // one keeps its cursor and view on the same text through edits made in
  // another window on the buffer.
  Layout layout_;
  std::unique_ptr<core::Windows> windowCommands_;
  std::map<std::int64_t, std::unique_ptr<core::ChangeReader>> windowReaders_;
  // The window active before the current one (ctrl+w p).
  std::int64_t previousWindow_ = -1;
  // Gives each window its size and place from the layout.
  void arrangeWindows();
  // The same after a resize, closing the windows that no longer fit (see
  // WindowCommands::Fit).
  void fitWindows();
  // Brings every other window on a changed buffer up to date.
  void followWindows();
  // The active window's cursor onto the start of the character it is in.
  void keepCursorOnCharacter();

  // Journals, after the buffers they listen to, so they go first.
  bool journalsOn_ = false;
  bool recoverAtOnce_ = false;
  std::shared_ptr<const journal::Store> journalStore_;
  bool syntaxOn_ = true;
  syntax::Limits syntaxLimits_;
  // The runs of the highlighters, for the rows drawn.
  std::unique_ptr<RunProvider> syntaxColours_;
  // True when a buffer's highlighter came, went or was refused.
  bool syncSyntax();
  std::function<bool()> inputWaiting_;
  // Parses the active buffer for at most budget; true when a parse
  // finished (its colours changed).
  bool syntaxWork(std::chrono::microseconds budget);
  // Whether the active buffer's colours wait for work.
  bool syntaxPending() const;

  // Buffers whose file had a journal left, waiting for the user's choice.
  std::deque<const core::Buffer*> journalPrompts_;
  void askAboutJournal();
  // The prompt's key; true when it was one of its choices.
  void answerJournalPrompt(tui::Key key);
  // Rebuilds b's text from the journal found for its file; the message
  // for the command bar says what came of it.
  void recoverJournal(core::Buffer* b);
  // True when there was a message.
  bool collectJournalMessages();

  // The active buffer's own state.
  buffers::Entry& active();
  // The history's saved state is e's text as it is now (it was written).
  void markSaved(buffers::Entry& e);
  // A buffer switch: the step open on the buffer left closes, and one
  // begins on the buffer entered, so no step holds two buffers' changes.
  void leavingBuffer();
  void enteredBuffer();
  // Where a change this event makes would begin, for the cursor after its
  // undo: the cursor, or in a visual mode the selection's start (the top
  // left corner of a block).
  Position stepStart();

  // See CursorCellsMemo.
  CursorCellsMemo cursorCells_;
  // With wrap, the rows of the lines near the cursor as the last scroll
  // check counted them (each up to a cap), and what they were counted
  // from: keys that leave the text and the window's shape as they were
  // count no line again.
  struct RowCountMemo {
    const core::Buffer* Buffer = nullptr;
    std::int64_t BufferId = 0;
    std::uint64_t Changes = 0;
    std::int64_t Width = 0, TabStop = 0, Lead = 0, Cap = 0;
    bool LineBreak = false, BreakIndent = false, EndCells = false;
    std::unordered_map<std::int64_t, std::int64_t> Rows;
  };
  RowCountMemo rowCounts_;
 public:
  // The rows line i of the active window takes with wrap, counted up to
  // cap, through the memo above.
  std::int64_t WrappedRows(std::int64_t i, std::int64_t cap);

 private:

  core::Buffer& buf();
  void endInsert(bool stepBack);
  void applyBlockInsert(const PendingBlock& b);
  void replayInsert();
  bool replayText(std::int64_t reps, bool opens);
  bool replayInLine(std::int64_t reps);
  // One step of the replay: a key (text empty), or text typed.
  void processInsertKey(tui::Key key, std::string_view text);
};

// A model with one window (id from the window counter) on one buffer
// holding lines, the cursor at pos.
std::unique_ptr<Model> NewModel(std::vector<std::string> lines, Position pos);

// The stop for a missing active window: restores the terminal, prints
// "Could not find window" on standard error and exits with status 1.
[[noreturn]] void FatalNoWindow();

// The dump printed at exit: the windows list, the active window, and a
// line per window with its buffer record. With escapeControls, control
// characters of the text are written as escapes (a dump to a terminal).
std::string Dump(const Model& m, bool escapeControls = false);
// The same dump handed to out in pieces (see core::WritePlusV).
void WriteDump(const Model& m, bool escapeControls, const core::TextSink& out);

// Called before the fatal stop prints its message; the entry point sets it
// to restore the terminal.
extern void (*beforeFatal)();

}  // namespace vell::editor
