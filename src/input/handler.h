// The key handler: counts, multi-key sequences, operator-pending state,
// and dispatch through the four keymaps.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <variant>
#include <vector>

#include "core/model.h"
#include "input/keymap.h"
#include "tui/event.h"
#include "tui/key.h"
#include "tui/notation.h"

namespace vell::input {

enum InputState : std::int64_t {
  StateReady = 0,
  StateCount = 1,
  StateOperatorPending = 2,
  StateMotionCount = 3,
};

// One input of an insert, recorded for its repeat: a key, or pasted text.
using InsertInput = std::variant<tui::Key, tui::PasteEvent>;

// Counts saturate here while they are typed, and so does their product.
constexpr std::int64_t kMaxCount = 999999999;

// Appends a key typed in insert mode to a recording of the insert (the
// repeat's keys, the counted insert's): a key that only types its own
// character (plainText) joins the text run at the recording's end, so a
// long insert costs about its text's bytes, and is replayed as that text;
// any other key is kept as the key.
void RecordInsertInput(std::vector<InsertInput>& to, tui::Key key, bool plainText);

class Handler {
 public:
  Handler();

  void Handle(core::Model& m, tui::Key key);
  // Pasted text. In insert mode it is typed whole and recorded as one
  // input: runs of text go in as they are, a line break splits the line as
  // enter does, a tab is the tab key. Elsewhere it goes piece by piece,
  // each piece in the mode the one before left: a line break is the enter
  // key, a tab the tab key (on the command line a tab character), and a
  // run between them is typed as one key: on the command line its text, in
  // normal and visual mode the binding whose keys are exactly its
  // characters, if any. A piece that asks to quit ends the paste.
  void HandlePaste(core::Model& m, std::string_view text);

  // Plays keys as if typed in normal mode (`:normal`), with the mappings
  // unless noremap, apart from any macro being played or recorded, and
  // stopping at the first key that fails, as a macro does. A command they
  // leave unfinished is ended as esc ends it (an insert, a pending
  // operator, the command line, a visual mode). False when :normal runs
  // inside itself too deep to go on.
  bool PlayNormal(core::Model& m, const std::vector<tui::Key>& keys, bool noremap);

  // The inputs of the insert under way, in order (cleared when an insert
  // begins and when it ends): what a counted insert repeats at esc.
  std::vector<InsertInput>& InsertKeys() { return insertKeys_; }
  void Reset();

  // The register a macro is being recorded into (q and its name), or 0.
  char32_t Recording() const { return recording_; }
  // No macro and no repeat is being played: always so between events.
  bool Idle() const { return !playing_ && replaying_ == 0; }

  InputState State() const { return state_; }
  std::int64_t Count1() const { return count1_; }
  std::int64_t Count2() const { return count2_; }

 private:
  InputState state_ = StateReady;
  std::int64_t count1_ = 0;
  std::int64_t count2_ = 0;
  const Row* operator_ = nullptr;  // the operator waiting for its motion
  KeySeq operatorKeys_;            // the keys that chose it
  KeySeq pending_;                 // an unfinished sequence, such as "g"
  const Row* awaiting_ = nullptr;  // a row waiting for its argument key (f, i)
  KeySeq awaitingKeys_;            // the keys that chose it
  std::int64_t windowCount_ = 0;   // a count typed after ctrl+w
  const Keymap* currentKeymap_ = nullptr;
  // While a search prompt is open: the count typed before / or ?, and the
  // operator waiting for the search to give its span, with where it began
  // and the register named for it.
  struct PendingSearch {
    const Row* Operator = nullptr;
    std::int64_t Count = 1;
    core::Position Start;
    char32_t Register = 0;
  };
  PendingSearch search_;

  // " and a name before a command: the register the command uses.
  char32_t register_ = 0;
  bool awaitingRegister_ = false;
  // q or @, waiting for the register's name.
  char32_t awaitingMacro_ = 0;
  // ctrl+r in insert mode or on the command line, waiting for a name.
  bool awaitingInsertRegister_ = false;
  // ctrl+v on the command line: the next key goes in as the character it is.
  bool awaitingLiteral_ = false;
  // Errors reported so far, and whether the key just played failed (an
  // error, also a quiet one, or a counted motion that could not move).
  std::uint64_t errors_ = 0;
  bool failed_ = false;

  // The repeat. The last change: its keys without its count (the register
  // prefix included, and an insert session's keys up to its esc), the
  // count it was given, and for a visual operation the mode and the size
  // of its region, which the repeat takes from the cursor.
  struct Change {
    std::vector<InsertInput> Keys;
    std::int64_t Count = 0;  // 0: none was typed
    core::Mode Visual = core::NormalMode;
    std::int64_t Lines = 0;  // lines below the region's first
    std::int64_t Cols = 0;   // on one line or in a block: columns right of the
                             // start; over lines, characterwise: the end column
    bool BlockToLineEnds = false;  // a block made after $
  };
  Change lastChange_;
  std::vector<InsertInput> commandKeys_;  // the command being typed
  std::vector<InsertInput> insertKeys_;   // the insert under way
  bool extendingChange_ = false;  // the last change is an insert still being typed
  int replaying_ = 0;             // inside a repeat: nothing is recorded

  // Macros: the keys recorded so far, and the player's stack of macros
  // (a macro may play another; a call at the very end of one replaces it).
  char32_t recording_ = 0;
  std::vector<InsertInput> recorded_;
  char32_t lastPlayed_ = 0;
  struct Frame {
    std::shared_ptr<const std::vector<tui::Stroke>> Keys;
    std::size_t Next = 0;
    std::int64_t Left = 1;  // plays still to run, this one included
  };
  std::vector<Frame> frames_;
  bool playing_ = false;
  bool pasting_ = false;
  int normalDepth_ = 0;  // :normal inside :normal

  // What holds before a command runs, for what its running tells.
  struct Before {
    InputState State = StateReady;
    core::Mode Mode = core::NormalMode;
    std::uint64_t Changes = 0;
    std::uint64_t Errors = 0;
    core::Position Cursor;
    core::Position Anchor;
    std::int64_t Count = 0;
  };

  // Key mappings: keys typed that may still become a mapping's, the
  // depth of the mappings being played, and whether one went too deep.
  std::vector<tui::Key> typed_;
  int expanding_ = 0;
  bool mapAborted_ = false;
  std::optional<core::MapMode> mappingMode(core::Model& m) const;
  void resolveKeys(core::Model& m, std::vector<tui::Key>& keys, int depth, bool wait);
  void flushTyped(core::Model& m);
  // One key after the mappings; nested_ counts the keys being handled.
  void handleKey(core::Model& m, tui::Key key);
  void handleOneKey(core::Model& m, tui::Key key);
  int nested_ = 0;

  void pastePieces(core::Model& m, std::string_view text);
  // One key, or a pasted run taken as one key, in normal or visual mode.
  void handleSequence(core::Model& m, const KeySeq& keys);
  void dispatch(core::Model& m, const Row& row, const KeySeq& seq, char32_t arg);
  void handleInitial(core::Model& m, const Row& row, const KeySeq& seq, const core::Params& p);
  void handleAfterOperator(core::Model& m, const Row& row, const KeySeq& seq, core::Params p);
  bool tryAccumulateCount(const KeySeq& keys);
  void handleInsertKey(core::Model& m, tui::Key key);
  void handleCommandKey(core::Model& m, tui::Key key);
  void handleSearchKey(core::Model& m, tui::Key key);
  void resumeInsert(core::Model& m);
  std::int64_t currentCount() const;
  std::int64_t effectiveCount() const;
  void report(core::Model& m, core::MaybeError err);
  // Between commands: no count, prefix, operator or argument is pending.
  bool idle() const;

  // The keys the handler itself answers: " and a register name, ., q and
  // @ (register_prefix.cpp).
  bool handleOwnKeys(core::Model& m, const KeySeq& keys);
  // ctrl+r and a register name in insert mode or on the command line.
  bool insertRegisterKey(core::Model& m, tui::Key key, bool commandLine);

  // The repeat (repeat.cpp): the keys of the command being typed, what a
  // finished command leaves as the last change, and the replay.
  void noteCommandKeys(const KeySeq& keys);
  void noteInsertInput(core::Model& m, const InsertInput& in);
  // Whether key, typed now, only types its own character (insert mode, no
  // binding, no register name awaited, no line break or tab): recorded
  // as text then, see RecordInsertInput.
  bool typesPlainText(core::Model& m, tui::Key key) const;
  Before beforeCommand(core::Model& m) const;
  void afterCommand(core::Model& m, const Row& row, const Before& before);
  // An operator over a search runs at the prompt's enter, outside
  // dispatch: the change it made is the operator's keys, the pattern as
  // entered and enter.
  void noteSearchOperator(core::Model& m, const std::string& pattern, std::int64_t count,
                          std::uint64_t changesBefore);
  void repeatLastChange(core::Model& m, std::int64_t count);

  // Macros (macro.cpp).
  void recordMacroInput(const InsertInput& in);
  void startRecording(core::Model& m, char32_t name);
  void stopRecording(core::Model& m);
  void playMacro(core::Model& m, char32_t name, std::int64_t count);
  void play(core::Model& m, const tui::Stroke& s);
};

std::unique_ptr<Handler> NewHandler();

}  // namespace vell::input
