// The key handler: counts, multi-key sequences, operator-pending state,
// and dispatch through the four keymaps.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "action/interface.h"
#include "input/keymap.h"
#include "tui/key.h"

namespace vell::input {

enum InputState : std::int64_t {
  StateReady = 0,
  StateCount = 1,
  StateOperatorPending = 2,
  StateMotionCount = 3,
};

// What the handler needs besides the Model contract: the cursor position as
// a copy, taken before and after an operator's motion.
class PositionGetter {
 public:
  virtual ~PositionGetter() = default;
  virtual action::Position GetCursorPosition() = 0;
};

// Counts saturate here while they are typed, and so does their product.
constexpr std::int64_t kMaxCount = 999999999;

class Handler {
 public:
  Handler(Keymap normal, Keymap visual, Keymap insert, Keymap command);

  action::Cmd Handle(action::Model& m, tui::Key key);
  // Pasted text. In insert mode it is typed whole and recorded as one
  // input: runs of text go in as they are, a line break splits the line as
  // enter does, a tab is the tab key. Elsewhere it goes piece by piece,
  // each piece in the mode the one before left: a line break is the enter
  // key, a tab the tab key (on the command line a tab character), and a
  // run between them is typed as one key: on the command line its text, in
  // normal and visual mode the binding whose keys are exactly its
  // characters, if any. Stops at the first piece that quits.
  action::Cmd HandlePaste(action::Model& m, std::string_view text);
  void Reset();
  // The keys of the command in progress in the key notation, for display.
  std::string Pending() const;

  InputState State() const { return state; }
  std::int64_t Count1() const { return count1; }
  std::int64_t Count2() const { return count2; }

 private:
  InputState state = StateReady;
  std::int64_t count1 = 0;
  std::int64_t count2 = 0;
  std::shared_ptr<const action::Operator> operator_;
  // Key sequences in the key notation, as the keymaps hold them.
  std::string operatorKey;
  std::string buffer;
  std::string pending;
  std::unique_ptr<Keymap> normalKeymap;
  std::unique_ptr<Keymap> visualKeymap;
  std::unique_ptr<Keymap> insertKeymap;
  std::unique_ptr<Keymap> commandKeymap;
  const Keymap* currentKeymap = nullptr;

  action::Cmd dispatch(action::Model& m, const Binding& b, const std::string& seq);
  action::Cmd handleInitial(action::Model& m, const Binding& b, const std::string& seq);
  action::Cmd handleAfterOperator(action::Model& m, const Binding& b, const std::string& seq);
  // One key of normal or visual mode, as its notation.
  action::Cmd handleSequence(action::Model& m, const std::string& key);
  bool tryAccumulateCount(const std::string& key);
  action::Cmd handleInsertKey(action::Model& m, tui::Key key);
  action::Cmd handleCommandKey(action::Model& m, tui::Key key);
  std::int64_t currentCount() const;
  std::int64_t effectiveCount() const;
};

std::unique_ptr<Handler> NewHandler();

// Anchor and cursor, the earlier first (ties give the anchor first).
std::pair<action::Position, action::Position> normalizeVisualSelection(action::Model& m);

}  // namespace vell::input
