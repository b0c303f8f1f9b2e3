// The key handler: counts, multi-key sequences, operator-pending state,
// and dispatch through the four keymaps.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "core/model.h"
#include "input/keymap.h"
#include "tui/key.h"

namespace vell::input {

enum InputState : std::int64_t {
  StateReady = 0,
  StateCount = 1,
  StateOperatorPending = 2,
  StateMotionCount = 3,
};

// Counts saturate here while they are typed, and so does their product.
constexpr std::int64_t kMaxCount = 999999999;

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
  void Reset();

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
  const Keymap* currentKeymap_ = nullptr;
  // While a search prompt is open: the count typed before / or ?, and the
  // operator waiting for the search to give its span, with where it began.
  struct PendingSearch {
    const Row* Operator = nullptr;
    std::int64_t Count = 1;
    core::Position Start;
  };
  PendingSearch search_;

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
};

std::unique_ptr<Handler> NewHandler();

}  // namespace vell::input
