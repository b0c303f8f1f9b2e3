// The contract through which every editing step reads and changes the
// editor: motions, actions, operators and colon commands see only Model.
#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "core/character.h"
#include "core/buffer.h"
#include "core/history_move.h"
#include "core/key_mappings.h"
#include "core/mode.h"
#include "core/position.h"
#include "core/register.h"
#include "core/settings.h"
#include "core/window.h"

namespace vell::search {
struct SearchState;
}

namespace vell::core {

// What the editor remembers about searching (search/search_state.h).
using SearchState = search::SearchState;


// A user-visible failure: a message shown in the command bar.
struct Error {
  std::string message;
  bool operator==(const Error&) const = default;
};
using MaybeError = std::optional<Error>;

// A failure that shows nothing (f finding no such character, r past the
// line's end, a motion that cannot move): the command changes nothing, an
// operator waiting for the motion is dropped, the command bar is left as
// it is, and a macro being played stops at it.
inline Error Failed() { return Error{}; }
inline MaybeError QuietFailure() { return Failed(); }
inline bool IsQuiet(const Error& e) { return e.message.empty(); }

// The command bar under the windows: the command line being typed and
// its cursor (a byte offset), and the error or the output shown there.
struct CommandBar {
  std::string Command;
  std::int64_t Cursor = 0;
  MaybeError Error;
  std::string Output;
};

class Model;
class Files;
class Windows;

// Which command began an insert: the replay of a counted insert opens a
// line before each repetition for the two that open lines.
enum class InsertEntry { Before, After, LineStart, LineEnd, OpenBelow, OpenAbove };

// The last f, F, t or T and the character it looked for, which ; and ,
// repeat. Key is 0 before the first of them.
struct LastFindChar {
  char32_t Key = 0;    // 'f', 'F', 't' or 'T'
  std::string Target;  // one UTF-8 character, or a single byte
  bool operator==(const LastFindChar&) const = default;
};

// A visual selection as it stood when its mode ended, which gv selects
// again.
struct VisualArea {
  core::Mode Mode = VisualMode;  // one of the three visual modes
  Position Anchor;
  Position Cursor;
  bool operator==(const VisualArea&) const = default;
};

// How the run ends: whether a command asked to end it once the current
// key is handled, and the status it ends with (0 unless a command asks
// for another).
struct RunEnd {
  bool QuitRequested = false;
  int ExitStatus = 0;
};

// What the commands remember from one to the next, for the keys that
// repeat or continue an earlier one.
struct CommandMemory {
  // The last f, F, t or T, for ; and ,.
  LastFindChar LastFind;
  // The last visual area, kept by the key handler when a visual mode
  // ends; nothing before the first. Its positions may lie outside the
  // text once lines are deleted: gv brings them back inside.
  std::optional<VisualArea> LastVisual;
  // Whether the block selection reaches the end of every line: $ in block
  // visual mode, kept by the motions up and down after it.
  bool BlockToLineEnds = false;
  // Set by ctrl+o in insert mode: the key handler goes back to insert
  // mode once the next normal-mode command is done.
  bool InsertAfterCommand = false;
};

// I and A in block visual mode (and c, once the block is cut): the insert
// starts on the block's top line at Col, and when it ends the text typed
// there goes in at Col on every other line down to Bottom. Pad: lines too
// short to reach Col get blanks up to it (A); otherwise they are left as
// they are (I, c). AtLineEnds: at the end of every line instead ($A).
// Left: the block's left column on the top line, where the cursor ends.
// Cell, when known, is the screen cell the text goes in at on each other
// line (so a block over wide characters gets it where the screen shows
// the block): before the character that covers it (I), or after every
// character that has a cell before it (A).
struct BlockInsert {
  std::int64_t Top = 0;
  std::int64_t Bottom = 0;
  std::int64_t Col = 0;
  bool Pad = false;
  bool AtLineEnds = false;
  std::int64_t Left = 0;
  std::optional<std::int64_t> Cell;
  // When given, the byte each line below the top gets the text at (-1:
  // none), as a cut block left them (c); Col is then the top line's.
  std::vector<std::int64_t> At = {};
};

class CommandRegistry {
 public:
  virtual ~CommandRegistry() = default;
  virtual MaybeError Execute(Model& m, const std::string& cmdLine) const = 0;
};

class Model {
 public:
  virtual ~Model() = default;

  // The active buffer, read only: its lines, and its change list for
  // those that follow its changes (`:g` keeps its marks on their lines so).
  virtual const Buffer& Text() = 0;

  // Shorthands for the lines of the active buffer. A line is a view into
  // the buffer, valid until the text next changes: copy it to keep it
  // longer.
  std::string_view Line(std::int64_t i) { return Text().Line(i); }
  std::int64_t LineCount() { return Text().LineCount(); }
  // The views of lines first, first+1, ... into out, as many as fit and
  // there are (LineSource::LineViews); for long runs of reads.
  std::int64_t LineViews(std::int64_t first, std::span<std::string_view> out) {
    return Text().LineViews(first, out);
  }
  // The sum of the lines' byte lengths.
  std::int64_t Bytes() { return Text().Bytes(); }
  // Every change of text goes through here or Rewrite below: the buffer's
  // edit points (Buffer::Replace), which record the change.
  virtual SharedLines Replace(std::int64_t first, std::int64_t n, NewLines lines) = 0;
  // Many lines edited in place as one change (Buffer::Rewrite): each
  // edit's text is exchanged with its line's (edits out of the text or not
  // after the one before are dropped first), so a Rewrite of the same
  // edits puts the text back. Here, one Replace an edit, for models
  // without a buffer of their own.
  virtual void Rewrite(const std::shared_ptr<LineEdits>& edits);

  // The usual edits, each one Replace. Out-of-range writes and deletes do
  // nothing; inserts clamp their index into 0 ..= LineCount().
  void SetLine(std::int64_t i, std::string content);
  void InsertLine(std::int64_t i, std::string content);
  void DeleteLine(std::int64_t i);
  // Removes up to n lines from index i on (none when i is out of range)
  // and gives them back in order, moved out, not copied.
  SharedLines TakeLines(std::int64_t i, std::int64_t n);
  // Inserts times copies of lines as one run at index i (clamped).
  void InsertLines(std::int64_t i, const std::vector<std::string>& lines, std::int64_t times);

  // The undo history of the active buffer. A move reverts and re-applies
  // whole steps through Replace, puts the cursor where the last step it
  // crossed began and says in the command bar what happened; it is not
  // itself a step. The error: nothing that way ("Already at oldest
  // change"), or no such change.
  virtual MaybeError MoveInHistory(HistoryMove move) = 0;

  // The active window: the buffer it shows, its cursor, anchor, scroll
  // and size (core/window.h). A reference valid until the windows next
  // change (a split, a close, a switch of window).
  virtual Window& ActiveWindow() = 0;

  // Shorthands for the active window's cursor, anchor and scroll; the
  // setters store any value.
  std::int64_t CursorX() { return ActiveWindow().Cursor.Col; }
  std::int64_t CursorY() { return ActiveWindow().Cursor.Line; }
  void SetCursorX(std::int64_t x) { ActiveWindow().Cursor.Col = x; }
  void SetCursorY(std::int64_t y) { ActiveWindow().Cursor.Line = y; }
  std::int64_t AnchorX() { return ActiveWindow().Anchor.Col; }
  std::int64_t AnchorY() { return ActiveWindow().Anchor.Line; }
  void SetAnchorX(std::int64_t x) { ActiveWindow().Anchor.Col = x; }
  void SetAnchorY(std::int64_t y) { ActiveWindow().Anchor.Line = y; }
  void ClampCursorX() { ActiveWindow().ClampCursorX(); }
  std::int64_t ScrollY() { return ActiveWindow().ScrollY; }
  void SetScrollY(std::int64_t y) { ActiveWindow().ScrollY = y; }
  // The active window's text rows (its height less the status and
  // command bars).
  std::int64_t ViewPortH();
  // The screen's width in cells (the command bar's, which every window
  // shares).
  virtual std::int64_t WinW() = 0;

  // Soft wrap (the wrap option) in the active window. A screen row holds
  // the cells [Left, Left + Cells) of its line, counted from the line's
  // start; Index is its place among the line's rows. Without wrap a line
  // is one row: the cells the window shows of it. RowOfCell gives the row
  // of line i that holds cell `cell` (the last one when the line ends
  // before it), RowOfLine line i's row k (the last one when it has fewer).
  struct ScreenRow {
    std::int64_t Index = 0;
    std::int64_t Left = 0;
    std::int64_t Cells = INT64_MAX;
    bool Last = true;
  };
  virtual bool Wraps() { return false; }
  virtual ScreenRow RowOfCell(std::int64_t i, std::int64_t cell) {
    (void)i;
    (void)cell;
    return {};
  }
  virtual ScreenRow RowOfLine(std::int64_t i, std::int64_t k) {
    (void)i;
    (void)k;
    return {};
  }

  // The files and the buffer list, for the colon commands that need them;
  // null when this editor has no files (then writing is accepted and does
  // nothing, as it always did).
  virtual Files* FileCommands() { return nullptr; }
  // The windows, for the commands that split and close them; null where
  // the editor has one window only.
  virtual Windows* WindowCommands() { return nullptr; }

  // The rows of :messages (the last messages and errors shown, oldest
  // first) and of :jumps (where the last jumps began, oldest first, with
  // the line's text); empty where the editor keeps none.
  virtual std::vector<std::string> MessageListing() { return {}; }
  virtual std::vector<std::string> JumpListing() { return {}; }

  // How the run ends (RunEnd), and shorthands for it: RequestQuit asks
  // the editor to end the run once the current key is handled.
  virtual RunEnd& End() = 0;
  void RequestQuit() { End().QuitRequested = true; }
  bool QuitRequested() { return End().QuitRequested; }
  void SetExitStatus(int status) { End().ExitStatus = status; }
  int ExitStatus() { return End().ExitStatus; }
  // The key mappings (:map); null for a model that keeps none.
  virtual KeyMappings* Mappings() { return nullptr; }

  // Plays text as keys typed in normal mode, one key a character (a
  // control byte its control key), with the mappings unless noremap
  // (`:normal`); the error where no keys can be played.
  virtual MaybeError PlayNormalKeys(std::string_view keys, bool noremap) {
    (void)keys;
    (void)noremap;
    return Error{"Keys cannot be played here"};
  }
  // Runs a command of the shell with the terminal handed over to it,
  // after the current key; a key then brings the screen back (`:!cmd`).
  // The error where there is no terminal to hand over.
  virtual MaybeError RunInTerminal(std::string command) {
    (void)command;
    return Error{"No terminal to run a command in"};
  }

  // Mode.
  virtual core::Mode Mode() = 0;
  virtual void SetMode(core::Mode mode) = 0;

  // The command bar, one for the screen, and shorthands for its parts.
  virtual CommandBar& Bar() = 0;
  const std::string& Command() { return Bar().Command; }
  void SetCommand(std::string cmd) { Bar().Command = std::move(cmd); }
  std::int64_t CommandCursor() { return Bar().Cursor; }
  // Clamped into 0 ..= the command line's length.
  void SetCommandCursor(std::int64_t cur);
  const MaybeError& CommandError() { return Bar().Error; }
  void SetCommandError(MaybeError err) { Bar().Error = std::move(err); }
  const std::string& CommandOutput() { return Bar().Output; }
  void SetCommandOutput(std::string out) { Bar().Output = std::move(out); }

  // Settings: those in force for the active window and its buffer.
  virtual core::Settings Settings() = 0;
  virtual void SetSettings(core::Settings s) = 0;
  // The values a buffer or a window takes when it has none of its own yet
  // (what :setglobal changes). A model with one buffer and one window
  // keeps no second record: these are the settings in force.
  virtual core::Settings GlobalSettings() { return Settings(); }
  virtual void SetGlobalSettings(core::Settings s) { (void)s; }

  // Registers.
  virtual std::pair<Register, bool> GetRegister(char32_t name) = 0;
  virtual MaybeError SetRegister(char32_t name, RegisterType t, std::vector<std::string> cnt) = 0;
  void UpdateDefaultRegister(RegisterType t, std::vector<std::string> cnt);
  // The same with lines already shared (removed by a change): no copy.
  virtual void UpdateDefaultRegister(RegisterType t, SharedLines cnt) = 0;
  // Saves what a yank, delete or change took into the register named
  // before the command (core::Params::Register, 0 for none): none or '"'
  // is the unnamed register with the numbered ones rotating; a to z
  // replace and A to Z append to a named register, which the unnamed one
  // then holds too; '_' keeps nothing; '+' and '*' are also sent to the
  // terminal's clipboard.
  virtual void StoreRegister(char32_t name, RegisterType t, SharedLines cnt) = 0;
  void StoreRegister(char32_t name, RegisterType t, std::vector<std::string> cnt);

  // Marks of the active buffer: a to z, and '\'' where the last jump
  // started ('`' names it too). They follow the lines they are on; a mark
  // whose line is deleted is gone.
  virtual void SetMark(char32_t name, Position at) = 0;
  virtual std::optional<Position> Mark(char32_t name) = 0;

  // Counts every change of the text, so the key handler can tell a
  // command that changed it from one that did not.
  virtual std::uint64_t TextChanges() = 0;

  // An insert begins: its count and the command that began it (the key
  // handler records its inputs, which a count repeats at esc).
  virtual void SetInsertRecording(std::int64_t count, InsertEntry entry) = 0;
  // Whether the insert under way plays its keys again at esc (a count
  // above one): only then does the key handler keep them.
  virtual bool RepeatsInsert() { return true; }
  virtual void ExitInsertMode() = 0;

  // Searching: the prompt, the last pattern, the histories (search_state.h).
  virtual SearchState& Search() = 0;
  // Ends the insert as esc does (its repeat, a block's other lines) but
  // leaves the cursor where it is, for ctrl+o.
  virtual void SuspendInsertMode() = 0;
  // Starts an insert of the block's kind (see BlockInsert), in insert mode.
  virtual void StartBlockInsert(BlockInsert b) = 0;
  // What the commands remember from one to the next (CommandMemory).
  virtual CommandMemory& Memory() = 0;
  // Shorthands for it.
  bool BlockToLineEnds() { return Memory().BlockToLineEnds; }
  void SetBlockToLineEnds(bool on) { Memory().BlockToLineEnds = on; }
  bool InsertAfterCommand() { return Memory().InsertAfterCommand; }
  void SetInsertAfterCommand(bool on) { Memory().InsertAfterCommand = on; }
  const LastFindChar& LastFind() { return Memory().LastFind; }
  void SetLastFind(LastFindChar f) { Memory().LastFind = std::move(f); }
  const std::optional<VisualArea>& LastVisual() { return Memory().LastVisual; }
  void SetLastVisual(VisualArea a) { Memory().LastVisual = a; }

  // Syntax highlighting on or off for every buffer (the file type that
  // picks a buffer's grammar is its own: Buffer::Filetype, set through the
  // settings).
  virtual void SetSyntax(bool on) { (void)on; }
};

}  // namespace vell::core
