// The key handler: counts, multi-key sequences, operator-pending state,
// and dispatch through the four keymaps.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "core/model.h"
#include "input/keymap.h"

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
  virtual core::Position GetCursorPosition() = 0;
};

// Counts saturate here while they are typed, and so does their product.
constexpr std::int64_t kMaxCount = 999999999;

class Handler {
 public:
  Handler(Keymap normal, Keymap visual, Keymap insert, Keymap command);

  core::Cmd Handle(core::Model& m, const std::string& key);
  void Reset();
  // The keys of the command in progress, for display.
  std::string Pending() const;

  InputState State() const { return state; }
  std::int64_t Count1() const { return count1; }
  std::int64_t Count2() const { return count2; }

 private:
  InputState state = StateReady;
  std::int64_t count1 = 0;
  std::int64_t count2 = 0;
  std::shared_ptr<const core::Operator> operator_;
  std::string operatorKey;
  std::string buffer;
  std::string pending;
  std::unique_ptr<Keymap> normalKeymap;
  std::unique_ptr<Keymap> visualKeymap;
  std::unique_ptr<Keymap> insertKeymap;
  std::unique_ptr<Keymap> commandKeymap;
  const Keymap* currentKeymap = nullptr;

  core::Cmd dispatch(core::Model& m, const Binding& b, const std::string& seq);
  core::Cmd handleInitial(core::Model& m, const Binding& b, const std::string& seq);
  core::Cmd handleAfterOperator(core::Model& m, const Binding& b, const std::string& seq);
  bool tryAccumulateCount(const std::string& key);
  core::Cmd handleInsertKey(core::Model& m, const std::string& key);
  core::Cmd handleCommandKey(core::Model& m, const std::string& key);
  std::int64_t currentCount() const;
  std::int64_t effectiveCount() const;
};

std::unique_ptr<Handler> NewHandler();

// Anchor and cursor, the earlier first (ties give the anchor first).
std::pair<core::Position, core::Position> normalizeVisualSelection(core::Model& m);

}  // namespace vell::input
