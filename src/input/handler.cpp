#include "input/handler.h"

#include <algorithm>
#include <utility>

#include "action/budget.h"
#include "action/command.h"
#include "action/insert.h"
#include "tui/notation.h"
#include "tui/utf8.h"

namespace vell::input {

using action::Cmd;
using action::Model;
using action::Position;

Handler::Handler(Keymap normal, Keymap visual, Keymap insert, Keymap command)
    : normalKeymap(std::make_unique<Keymap>(std::move(normal))),
      visualKeymap(std::make_unique<Keymap>(std::move(visual))),
      insertKeymap(std::make_unique<Keymap>(std::move(insert))),
      commandKeymap(std::make_unique<Keymap>(std::move(command))) {}

std::unique_ptr<Handler> NewHandler() {
  // Built one after the other: the order is fixed, unlike that of
  // function arguments.
  Keymap normal = NewNormalKeymap();
  Keymap visual = NewVisualKeymap();
  Keymap insert = NewInsertKeymap();
  Keymap command = NewCommandKeymap();
  return std::make_unique<Handler>(std::move(normal), std::move(visual), std::move(insert),
                                   std::move(command));
}

void Handler::Reset() {
  state = StateReady;
  count1 = 0;
  count2 = 0;
  operator_.reset();
  operatorKey.clear();
  buffer.clear();
  pending.clear();
}

std::string Handler::Pending() const { return buffer; }

Cmd Handler::Handle(Model& m, tui::Key key) {
  if (key.Is(tui::NamedKey::Esc)) {
    Reset();
    switch (m.Mode()) {
      case action::InsertMode:
        m.ExitInsertMode();
        return Cmd::None;
      case action::CommandMode:
        return handleCommandKey(m, key);
      default:
        m.SetMode(action::NormalMode);
        return Cmd::None;
    }
  }

  const action::Mode mode = m.Mode();
  if (mode == action::InsertMode) return handleInsertKey(m, key);
  if (mode == action::CommandMode) return handleCommandKey(m, key);
  std::string name;
  tui::AppendKeyNotation(key, name);
  return handleSequence(m, name);
}

namespace {

// The notation of a pasted run read as keys: its characters one by one
// ("<" as "<lt>", so no run reads as a key name), a byte that is no valid
// UTF-8 as itself (no binding holds one).
std::string runNotation(std::string_view run) {
  std::string out;
  while (!run.empty()) {
    char32_t cp = 0;
    std::size_t len = 1;
    if (tui::utf8::Decode(run, cp, len) == tui::utf8::Status::Ok) {
      tui::AppendKeyNotation(tui::Key(cp), out);
    } else {
      len = 1;
      out += run[0];
    }
    run.remove_prefix(len);
  }
  return out;
}

}  // namespace

Cmd Handler::HandlePaste(Model& m, std::string_view text) {
  while (!text.empty()) {
    if (m.Mode() == action::InsertMode) {
      auto keys = std::move(m.InsertKeys());
      keys.emplace_back(tui::PasteEvent{std::string(text)});
      m.SetInsertKeys(std::move(keys));
      return action::InsertPastedText(m, text);
    }
    const std::string_view piece = action::NextPastePiece(text);
    text.remove_prefix(piece.size());
    const bool command = m.Mode() == action::CommandMode;
    Cmd cmd = Cmd::None;
    if (piece == "\n") {
      cmd = Handle(m, tui::Key(tui::NamedKey::Enter));
    } else if (piece == "\t" && !command) {
      cmd = Handle(m, tui::Key(tui::NamedKey::Tab));
    } else if (command) {
      cmd = action::InsertCommandChar{std::string(piece)}.Execute(m);
    } else {
      cmd = handleSequence(m, runNotation(piece));
    }
    if (cmd == Cmd::Quit) return cmd;
  }
  return Cmd::None;
}

Cmd Handler::handleSequence(Model& m, const std::string& key) {
  const action::Mode mode = m.Mode();
  // While a sequence is pending, digits are keys, not counts.
  if (pending.empty() && tryAccumulateCount(key)) return Cmd::None;

  const std::string seq = pending + key;
  if (mode == action::NormalMode) {
    currentKeymap = normalKeymap.get();
  } else if (action::IsVisualMode(mode)) {
    currentKeymap = visualKeymap.get();
  }
  if (currentKeymap == nullptr) {
    // A mode that names none of the six, before any key chose a keymap.
    Reset();
    return Cmd::None;
  }

  if (Binding b = currentKeymap->Lookup(seq); !b.kind.empty()) {
    pending.clear();
    buffer += key;
    return dispatch(m, b, seq);
  }
  if (currentKeymap->HasPrefix(seq)) {
    pending = seq;
    buffer += key;
    return Cmd::None;
  }
  if (!pending.empty()) {
    // The sequence failed: the last key alone, in the state it met.
    pending.clear();
    if (Binding b = currentKeymap->Lookup(key); !b.kind.empty()) {
      buffer = key;
      return dispatch(m, b, key);
    }
  }
  Reset();
  return Cmd::None;
}

bool Handler::tryAccumulateCount(const std::string& key) {
  if (key.size() != 1 || key[0] < '0' || key[0] > '9') return false;
  if (key[0] == '0' && currentCount() == 0) return false;  // "0" alone is a motion
  const std::int64_t d = key[0] - '0';
  // Counts saturate while typed, so no number of digits overflows.
  auto grow = [d](std::int64_t c) {
    return std::min(action::SatAdd(action::SatMul(c, 10), d), kMaxCount);
  };
  if (state == StateReady || state == StateCount) {
    count1 = grow(count1);
    state = StateCount;
  } else {
    count2 = grow(count2);
    state = StateMotionCount;
  }
  buffer += key;
  return true;
}

std::int64_t Handler::currentCount() const {
  return (state == StateOperatorPending || state == StateMotionCount) ? count2 : count1;
}

std::int64_t Handler::effectiveCount() const {
  const std::int64_t a = count1 == 0 ? 1 : count1;
  const std::int64_t b = count2 == 0 ? 1 : count2;
  return std::min(action::SatMul(a, b), kMaxCount);
}

Cmd Handler::dispatch(Model& m, const Binding& b, const std::string& seq) {
  switch (state) {
    case StateReady:
    case StateCount:
      return handleInitial(m, b, seq);
    case StateOperatorPending:
    case StateMotionCount:
      return handleAfterOperator(m, b, seq);
  }
  Reset();
  return Cmd::None;
}

namespace {

// Runs a bound motion or action, first giving it the count when it takes
// one. A motion's counted copy is a motion too.
Cmd executeCounted(Model& m, const action::Action& a, std::int64_t n) {
  if (const auto* r = dynamic_cast<const action::Repeatable*>(&a)) {
    return r->WithCount(n)->Execute(m);
  }
  return a.Execute(m);
}

}  // namespace

Cmd Handler::handleInitial(Model& m, const Binding& b, const std::string& seq) {
  const std::int64_t n = effectiveCount();
  if (b.kind == "motion" || b.kind == "action") {
    const action::Action& a = b.kind == "motion" ? static_cast<const action::Action&>(*b.motion)
                                                 : *b.action;
    const Cmd cmd = executeCounted(m, a, n);
    Reset();
    return cmd;
  }
  if (b.kind == "operator") {
    if (action::IsVisualMode(m.Mode())) {
      // The operator acts on the selection at once; a count typed before
      // it has nothing to count.
      const auto [start, end] = normalizeVisualSelection(m);
      const action::MotionType mtype =
          m.Mode() == action::VisualLineMode ? action::Linewise : action::CharwiseInclusive;
      const Cmd cmd = b.operator_->Operate(m, start, end, mtype);
      // The change operator leaves the editor in insert mode.
      if (m.Mode() != action::InsertMode) m.SetMode(action::NormalMode);
      Reset();
      return cmd;
    }
    operator_ = b.operator_;
    operatorKey = seq;
    state = StateOperatorPending;
    return Cmd::None;
  }
  Reset();
  return Cmd::None;
}

Cmd Handler::handleAfterOperator(Model& m, const Binding& b, const std::string& seq) {
  const std::int64_t n = effectiveCount();
  // Held here so the operator outlives the Reset below.
  const std::shared_ptr<const action::Operator> op = operator_;
  if (b.kind == "operator" && seq == operatorKey && op != nullptr) {
    Cmd cmd = Cmd::None;
    if (const auto* dp = dynamic_cast<const action::DoublePresser*>(op.get())) {
      cmd = dp->DoublePress(m, n);
    }
    Reset();
    return cmd;
  }
  auto* pg = dynamic_cast<PositionGetter*>(&m);
  if (b.kind == "motion" && op != nullptr && pg != nullptr) {
    std::unique_ptr<action::Action> counted;
    const action::Motion* motion = b.motion.get();
    if (const auto* r = dynamic_cast<const action::Repeatable*>(motion)) {
      counted = r->WithCount(n);
      if (const auto* cm = dynamic_cast<const action::Motion*>(counted.get())) motion = cm;
    }
    const Position start = pg->GetCursorPosition();
    if (counted != nullptr) {
      (void)counted->Execute(m);
    } else {
      (void)motion->Execute(m);
    }
    const Position end = pg->GetCursorPosition();
    const action::MotionType type = motion->Type();
    const Cmd cmd = op->Operate(m, start, end, type);
    Reset();
    return cmd;
  }
  // An action, another operator, or a model that cannot give positions:
  // nothing runs.
  Reset();
  return Cmd::None;
}

// A key no row binds types its character when it is text; a named key or
// a modified one that nothing binds does nothing.
Cmd Handler::handleInsertKey(Model& m, tui::Key key) {
  // Moved out and back so that recording costs the same for every key.
  auto keys = std::move(m.InsertKeys());
  keys.emplace_back(key);
  m.SetInsertKeys(std::move(keys));

  std::string name;
  tui::AppendKeyNotation(key, name);
  const Binding b = insertKeymap->Lookup(name);
  if (b.kind == "action") return b.action->Execute(m);
  if (b.kind == "motion") return b.motion->Execute(m);
  std::string text;
  if (!tui::AppendText(key, text)) return Cmd::None;
  return action::InsertChar{std::move(text)}.Execute(m);
}

Cmd Handler::handleCommandKey(Model& m, tui::Key key) {
  std::string name;
  tui::AppendKeyNotation(key, name);
  const Binding b = commandKeymap->Lookup(name);
  if (b.kind == "action") return b.action->Execute(m);
  if (b.kind == "motion") return b.motion->Execute(m);
  std::string text;
  if (!tui::AppendText(key, text)) return Cmd::None;
  return action::InsertCommandChar{std::move(text)}.Execute(m);
}

std::pair<Position, Position> normalizeVisualSelection(Model& m) {
  const Position anchor{m.AnchorY(), m.AnchorX()};
  const Position cursor{m.CursorY(), m.CursorX()};
  if (anchor.Line < cursor.Line || (anchor.Line == cursor.Line && cursor.Col >= anchor.Col)) {
    return {anchor, cursor};
  }
  return {cursor, anchor};
}

}  // namespace vell::input
