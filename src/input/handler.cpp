#include "input/handler.h"

#include <algorithm>
#include <string>
#include <utility>

#include "action/cmdline_edit.h"
#include "action/insert.h"
#include "command/line_commands.h"
#include "core/budget.h"
#include "command/completion.h"
#include "core/span_text.h"
#include "input/prompt.h"
#include "motion/basic.h"
#include "motion/object.h"
#include "motion/word.h"
#include "operator/target.h"
#include "search/search_state.h"
#include "tui/utf8.h"

namespace vell::input {

using core::Model;
using core::Position;

namespace {

core::VisualArea areaOf(Model& m) {
  return core::VisualArea{m.Mode(), {m.AnchorY(), m.AnchorX()}, {m.CursorY(), m.CursorX()}};
}

KeySeq single(tui::Key k) {
  KeySeq s;
  s.Push(k);
  return s;
}

}  // namespace

Handler::Handler() = default;

// Every error counts as a failure (a macro stops at it); a quiet one shows
// nothing.
void Handler::report(Model& m, core::MaybeError err) {
  if (!err) return;
  ++errors_;
  failed_ = true;
  if (!core::IsQuiet(*err)) m.SetCommandError(std::move(err));
}

bool Handler::idle() const {
  return state_ == StateReady && pending_.Size == 0 && awaiting_ == nullptr && !awaitingRegister_ &&
         register_ == 0 && awaitingMacro_ == 0;
}

std::unique_ptr<Handler> NewHandler() {
  // The tables are built once; the order is fixed.
  (void)NormalKeymap();
  (void)VisualKeymap();
  (void)InsertKeymap();
  (void)CommandKeymap();
  return std::make_unique<Handler>();
}

void Handler::Reset() {
  state_ = StateReady;
  count1_ = 0;
  count2_ = 0;
  operator_ = nullptr;
  operatorKeys_ = {};
  pending_ = {};
  awaiting_ = nullptr;
  awaitingKeys_ = {};
  windowCount_ = 0;
  register_ = 0;
  awaitingRegister_ = false;
  awaitingMacro_ = 0;
}

// ---- key mappings --------------------------------------------------------

namespace {

std::optional<core::MapMode> mapModeOf(core::Mode mode) {
  switch (mode) {
    case core::NormalMode: return core::MapMode::Normal;
    case core::InsertMode: return core::MapMode::Insert;
    case core::CommandMode: return core::MapMode::CommandLine;
    default:
      if (core::IsVisualMode(mode)) return core::MapMode::Visual;
      return std::nullopt;
  }
}

}  // namespace

// The mode's mappings, unless the key is an argument (the x of fx, a
// register's name, the key after ctrl+v), the repeat is replaying keys
// already mapped, or the mode has none.
std::optional<core::MapMode> Handler::mappingMode(Model& m) const {
  core::KeyMappings* maps = m.Mappings();
  if (maps == nullptr || maps->Empty() || replaying_ > 0) return std::nullopt;
  if (awaiting_ != nullptr || awaitingRegister_ || awaitingMacro_ != 0 || awaitingInsertRegister_ ||
      awaitingLiteral_) {
    return std::nullopt;
  }
  const auto mode = mapModeOf(m.Mode());
  if (!mode || !maps->AnyIn(*mode)) return std::nullopt;
  return mode;
}

void Handler::Handle(Model& m, tui::Key key) {
  if (m.Search().Confirm) {  // a confirmed substitution asks: the key answers
    command::AnswerConfirm(m, key);
    return;
  }
  recordMacroInput(key);
  if (nested_ > 0) {
    // A key a macro or the repeat plays while a key is handled: mapped on
    // its own, apart from the keys typed that wait.
    if (!mappingMode(m)) {
      handleKey(m, key);
      return;
    }
    std::vector<tui::Key> one{key};
    resolveKeys(m, one, 0, false);
    return;
  }
  if (typed_.empty() && !mappingMode(m)) {
    handleKey(m, key);
    return;
  }
  mapAborted_ = false;
  typed_.push_back(key);
  resolveKeys(m, typed_, 0, true);
}

void Handler::flushTyped(Model& m) {
  if (typed_.empty()) return;
  resolveKeys(m, typed_, 0, false);
}

// Plays keys through the mappings: the longest mapping matching their
// start stands for them; a start that only begins a mapping waits for
// more keys when wait is set (keys typed), and is taken as it is
// otherwise (the end of a mapping's own keys).
void Handler::resolveKeys(Model& m, std::vector<tui::Key>& keys, int depth, bool wait) {
  while (!keys.empty() && !mapAborted_ && !m.QuitRequested()) {
    const auto mode = mappingMode(m);
    if (!mode) {
      const tui::Key k = keys.front();
      keys.erase(keys.begin());
      handleKey(m, k);
      continue;
    }
    const core::KeyMappings& maps = *m.Mappings();
    if (wait && maps.IsPrefix(*mode, keys)) return;
    const core::Mapping* found = nullptr;
    std::size_t n = keys.size();
    for (; n > 0 && found == nullptr; --n) {
      found = maps.Find(*mode, std::vector<tui::Key>(keys.begin(), keys.begin() + static_cast<std::ptrdiff_t>(n)));
      if (found != nullptr) break;
    }
    if (found == nullptr) {
      const tui::Key k = keys.front();
      keys.erase(keys.begin());
      handleKey(m, k);
      continue;
    }
    keys.erase(keys.begin(), keys.begin() + static_cast<std::ptrdiff_t>(n));
    // A copy: the mapping may be replaced while its keys play.
    const core::Mapping mapping = *found;
    if (depth + 1 > core::kMaxMapDepth) {
      mapAborted_ = true;
      keys.clear();
      report(m, core::Error{core::kRecursiveMapping});
      return;
    }
    ++expanding_;
    std::vector<tui::Key> run;
    auto playRun = [&] {
      if (mapping.NoRemap) {
        for (const tui::Key k : run) {
          if (mapAborted_ || m.QuitRequested()) break;
          handleKey(m, k);
        }
        run.clear();
      } else {
        resolveKeys(m, run, depth + 1, false);
      }
    };
    for (const tui::Stroke& st : mapping.Strokes) {
      if (mapAborted_) break;
      if (const auto* k = std::get_if<tui::Key>(&st)) {
        run.push_back(*k);
      } else if (const auto* p = std::get_if<tui::PasteEvent>(&st)) {
        playRun();
        HandlePaste(m, p->Text);
      }
    }
    playRun();
    --expanding_;
  }
}

void Handler::handleKey(Model& m, tui::Key key) {
  ++nested_;
  handleOneKey(m, key);
  --nested_;
}

void Handler::handleOneKey(Model& m, tui::Key key) {
  noteInsertInput(m, key);
  const core::Mode before = m.Mode();
  if (key.Is(tui::NamedKey::Esc)) {
    if (std::exchange(awaitingInsertRegister_, false)) return;  // ctrl+r given up
    Reset();
    switch (before) {
      case core::InsertMode:
        m.ExitInsertMode();
        return;
      case core::CommandMode:
        handleCommandKey(m, key);
        break;
      default:
        if (core::IsVisualMode(before)) m.SetLastVisual(areaOf(m));
        m.SetMode(core::NormalMode);
        break;
    }
  } else {
    switch (before) {
      case core::InsertMode:
        handleInsertKey(m, key);
        return;
      case core::CommandMode:
        handleCommandKey(m, key);
        break;
      default:
        handleSequence(m, single(key));
        break;
    }
  }
  resumeInsert(m);
}

// After ctrl+o: once the command is done and the editor is back in normal
// mode (from a visual mode or the command line too), insert mode again.
// A command that entered insert mode itself takes the place of the return.
void Handler::resumeInsert(Model& m) {
  if (!m.InsertAfterCommand()) return;
  if (state_ != StateReady || pending_.Size != 0 || awaiting_ != nullptr) return;
  if (m.Mode() == core::InsertMode) {
    m.SetInsertAfterCommand(false);
  } else if (m.Mode() == core::NormalMode) {
    m.SetInsertAfterCommand(false);
    m.SetInsertRecording(1, core::InsertEntry::Before);
    m.SetMode(core::InsertMode);
  }
}

void Handler::HandlePaste(Model& m, std::string_view text) {
  recordMacroInput(tui::PasteEvent{std::string(text)});
  // Keys waiting for the rest of a mapping are taken as they are first.
  if (expanding_ == 0) flushTyped(m);
  const bool outer = !std::exchange(pasting_, true);
  pastePieces(m, text);
  if (outer) pasting_ = false;
}

bool Handler::typesPlainText(Model& m, tui::Key key) const {
  if (m.Mode() != core::InsertMode || awaitingInsertRegister_ || !key.IsText()) return false;
  // Line breaks and tabs are pieces of their own in a paste.
  const char32_t c = key.Code();
  if (c < 0x20 || c == 0x7f) return false;
  return InsertKeymap().Lookup(single(key)) == nullptr;
}

void RecordInsertInput(std::vector<InsertInput>& to, tui::Key key, bool plainText) {
  if (!plainText) {
    // The text run before the key is done: it keeps no more room than it
    // holds (a line of a thousand characters typed grew a room of two
    // thousand, and an enter after each would keep them all so).
    if (!to.empty()) {
      if (auto* run = std::get_if<tui::PasteEvent>(&to.back()); run != nullptr && run->Text.capacity() > 64 &&
                                                               run->Text.capacity() - run->Text.size() > run->Text.size() / 8) {
        run->Text.shrink_to_fit();
      }
    }
    to.emplace_back(key);
    return;
  }
  // A long run of text is kept in pieces of a fixed room, each filled to
  // it: one string doubling as it grew held up to twice the text typed.
  constexpr std::size_t kRunBytes = 64 << 10, kRunAtOnce = 4 << 10;
  if (!to.empty()) {
    if (auto* run = std::get_if<tui::PasteEvent>(&to.back()); run != nullptr && run->Text.size() + 4 <= kRunBytes) {
      if (run->Text.size() >= kRunAtOnce && run->Text.capacity() < kRunBytes) run->Text.reserve(kRunBytes);
      tui::AppendText(key, run->Text);
      return;
    }
  }
  tui::PasteEvent run;
  // Room for as much as the run before the last key held (lines typed
  // one after another are much alike), so a run rarely grows by steps.
  if (to.size() >= 2) {
    if (const auto* last = std::get_if<tui::PasteEvent>(&to[to.size() - 2])) {
      run.Text.reserve(std::min(last->Text.size() + 16, kRunBytes));
    }
  }
  tui::AppendText(key, run.Text);
  to.emplace_back(std::move(run));
}

void Handler::pastePieces(Model& m, std::string_view text) {
  while (!text.empty() && !m.QuitRequested()) {
    if (m.Mode() == core::InsertMode) {
      // A paste gives up a ctrl+r waiting for a register's name: it goes
      // in as the text it is, and the next key is a key again.
      awaitingInsertRegister_ = false;
      noteInsertInput(m, tui::PasteEvent{std::string(text)});
      if (m.RepeatsInsert()) insertKeys_.emplace_back(tui::PasteEvent{std::string(text)});
      report(m, action::InsertPastedText(m, text));
      return;
    }
    const std::string_view piece = action::NextPastePiece(text);
    text.remove_prefix(piece.size());
    const bool command = m.Mode() == core::CommandMode;
    if (piece == "\n") {
      handleKey(m, tui::Key(tui::NamedKey::Enter));
    } else if (piece == "\t" && !command) {
      handleKey(m, tui::Key(tui::NamedKey::Tab));
    } else if (command) {
      report(m, action::InsertCommandText(m, piece));
      if (m.Search().Prompt != ':') UpdateIncrementalSearch(m);
    } else {
      // The run's characters as one key; a run longer than any binding
      // (or holding bytes that are no character) binds nothing.
      KeySeq run;
      bool fits = true;
      for (std::string_view rest = piece; !rest.empty() && fits;) {
        char32_t cp = 0;
        std::size_t len = 1;
        fits = tui::utf8::Decode(rest, cp, len) == tui::utf8::Status::Ok && run.Push(tui::Key(cp));
        rest.remove_prefix(std::max<std::size_t>(len, 1));
      }
      if (!fits) run = {};
      handleSequence(m, run);
    }
  }
}

// The argument key of a row that takes one: a character, or enter (as a
// line break); 0 for anything else.
char32_t argumentOf(const KeySeq& keys) {
  if (keys.Size != 1) return 0;
  const tui::Key k = keys.Keys[0];
  if (k.IsText()) return k.Code();
  if (k.Is(tui::NamedKey::Enter)) return U'\r';
  if (k.Is(tui::NamedKey::Tab)) return U'\t';
  return 0;
}

void Handler::handleSequence(Model& m, const KeySeq& keys) {
  noteCommandKeys(keys);
  const core::Mode mode = m.Mode();
  if (awaiting_ != nullptr) {
    // The key after f, t, i or a is the argument, whatever it is bound to.
    const Row* row = awaiting_;
    const KeySeq seq = awaitingKeys_;
    awaiting_ = nullptr;
    char32_t arg = argumentOf(keys);
    if (row->WindowKey && keys.Size == 1) {
      const tui::Key k = keys.Keys[0];
      // A count typed after ctrl+w counts as one typed before it.
      if (arg >= U'0' && arg <= U'9' && (arg != U'0' || windowCount_ > 0)) {
        windowCount_ = std::min<std::int64_t>(windowCount_ * 10 + (arg - U'0'), 999999999);
        awaiting_ = row;
        awaitingKeys_ = seq;
        return;
      }
      // ctrl and a letter as the letter; the arrows as h j k l.
      if (arg == 0 && k.Mods() == tui::kCtrl && !k.IsNamed() && k.Code() >= U'a' && k.Code() <= U'z') arg = k.Code();
      if (arg == 0 && k.Mods() == tui::kNoModifiers) {
        if (k.Is(tui::NamedKey::Left)) arg = U'h';
        if (k.Is(tui::NamedKey::Down)) arg = U'j';
        if (k.Is(tui::NamedKey::Up)) arg = U'k';
        if (k.Is(tui::NamedKey::Right)) arg = U'l';
      }
      if (windowCount_ > 0) {
        count1_ = windowCount_;
        count2_ = 0;
      }
      windowCount_ = 0;
    }
    if (arg == 0) {
      Reset();
      return;
    }
    dispatch(m, *row, seq, arg);
    return;
  }
  if (handleOwnKeys(m, keys)) return;
  // While a sequence is pending, digits are keys, not counts. The repeat
  // keeps the count apart from the keys.
  if (pending_.Size == 0 && tryAccumulateCount(keys)) {
    if (!commandKeys_.empty()) commandKeys_.pop_back();
    return;
  }

  if (mode == core::NormalMode) {
    currentKeymap_ = &NormalKeymap();
  } else if (core::IsVisualMode(mode)) {
    currentKeymap_ = &VisualKeymap();
  }
  if (currentKeymap_ == nullptr || keys.Size == 0) {
    // A mode that names none of the six before any key chose a keymap, or
    // a run that binds nothing.
    Reset();
    return;
  }

  // After an operator the text objects come first: di( is no insert.
  const bool afterOperator = state_ == StateOperatorPending || state_ == StateMotionCount;
  auto lookup = [&](const KeySeq& s) -> const Row* {
    if (afterOperator) {
      if (operator_ != nullptr && currentKeymap_->IsDoubled(*operator_, operatorKeys_, s)) return operator_;
      if (const Row* row = OperatorPendingKeymap().Lookup(s)) return row;
    }
    return currentKeymap_->Lookup(s);
  };
  auto start = [&](const Row& row, const KeySeq& s) {
    if (row.TakesChar) {
      awaiting_ = &row;
      awaitingKeys_ = s;
      return;
    }
    dispatch(m, row, s, 0);
  };

  KeySeq seq = pending_;
  bool fits = true;
  for (std::size_t i = 0; i < keys.Size && fits; ++i) fits = seq.Push(keys.Keys[i]);
  if (fits) {
    if (const Row* row = lookup(seq)) {
      pending_ = {};
      start(*row, seq);
      return;
    }
    if (currentKeymap_->HasPrefix(seq) || (afterOperator && OperatorPendingKeymap().HasPrefix(seq))) {
      pending_ = seq;
      return;
    }
  }
  if (pending_.Size != 0) {
    // The sequence failed: the last key alone, in the state it met.
    pending_ = {};
    if (const Row* row = lookup(keys)) {
      start(*row, keys);
      return;
    }
  }
  Reset();
}

bool Handler::tryAccumulateCount(const KeySeq& keys) {
  if (keys.Size != 1) return false;
  const tui::Key key = keys.Keys[0];
  if (!key.IsText() || key.Code() < U'0' || key.Code() > U'9') return false;
  if (key.Code() == U'0' && currentCount() == 0) return false;  // "0" alone is a motion
  const std::int64_t d = key.Code() - U'0';
  // Counts saturate while typed, so no number of digits overflows.
  auto grow = [d](std::int64_t c) { return std::min(core::SatAdd(core::SatMul(c, 10), d), kMaxCount); };
  if (state_ == StateReady || state_ == StateCount) {
    count1_ = grow(count1_);
    state_ = StateCount;
  } else {
    count2_ = grow(count2_);
    state_ = StateMotionCount;
  }
  return true;
}

std::int64_t Handler::currentCount() const {
  return (state_ == StateOperatorPending || state_ == StateMotionCount) ? count2_ : count1_;
}

std::int64_t Handler::effectiveCount() const {
  const std::int64_t a = count1_ == 0 ? 1 : count1_;
  const std::int64_t b = count2_ == 0 ? 1 : count2_;
  return std::min(core::SatMul(a, b), kMaxCount);
}

namespace {

core::Params paramsFor(const Row& row, std::int64_t count, bool given, char32_t arg) {
  core::Params p;
  if (row.Counted) {
    p.Count = count;
    p.CountGiven = given;
  }
  if (row.Kind == RowKind::TextObject) {
    p.Object = arg;
    p.Inner = row.Inner;
  } else {
    p.Char = arg;
  }
  return p;
}

}  // namespace

void Handler::dispatch(Model& m, const Row& row, const KeySeq& seq, char32_t arg) {
  core::Params p = paramsFor(row, effectiveCount(), count1_ != 0 || count2_ != 0, arg);
  p.Register = register_;
  p.Repeating = replaying_ > 0;
  const Before before = beforeCommand(m);
  switch (state_) {
    case StateReady:
    case StateCount:
      handleInitial(m, row, seq, p);
      break;
    case StateOperatorPending:
    case StateMotionCount:
      handleAfterOperator(m, row, seq, p);
      break;
    default:
      Reset();
      return;
  }
  afterCommand(m, row, before);
}

void Handler::handleInitial(Model& m, const Row& row, const KeySeq& seq, const core::Params& p) {
  // A row that ends a visual mode leaves the selection as it was before
  // the row ran as the last visual area, for gv.
  const bool visual = core::IsVisualMode(m.Mode());
  const core::VisualArea area = areaOf(m);
  auto keepArea = [&] {
    if (visual && !core::IsVisualMode(m.Mode())) m.SetLastVisual(area);
  };
  switch (row.Kind) {
    case RowKind::Motion:
    case RowKind::Action: {
      const bool block = m.Mode() == core::VisualBlockMode;
      Reset();
      report(m, row.Run(m, p));
      keepArea();
      // A block reaches every line's end after $, and still after motions
      // up and down; any other motion, or a new block, gives it an edge.
      if (m.Mode() == core::VisualBlockMode) {
        const bool ends = row.Run == motion::MoveToLineEnd ||
                          (block && m.BlockToLineEnds() && row.Kind == RowKind::Motion && row.Type == core::Linewise) ||
                          (block && m.BlockToLineEnds() && row.Kind == RowKind::Action);
        m.SetBlockToLineEnds(ends);
      }
      return;
    }
    case RowKind::TextObject:
      // Only the visual modes bind text objects outside an operator.
      Reset();
      (void)motion::SelectObjectInVisual(m, p);
      return;
    case RowKind::Prompt:
      Reset();
      search_ = PendingSearch{nullptr, p.Count, Position{m.CursorY(), m.CursorX()}, p.Register};
      report(m, row.Run(m, p));
      return;
    case RowKind::Operator:
      if (core::IsVisualMode(m.Mode())) {
        // The operator acts on the selection at once; a count typed before
        // it is the operator's own (3> shifts three times).
        const std::int64_t count = effectiveCount();
        Reset();
        const core::Span sel = core::VisualSpan(m);
        report(m, row.Operate(m, operator_::Target{sel, sel.From, false, count, p.Register}));
        // The change operator leaves the editor in insert mode.
        if (m.Mode() != core::InsertMode) m.SetMode(core::NormalMode);
        keepArea();
        return;
      }
      operator_ = &row;
      operatorKeys_ = seq;
      state_ = StateOperatorPending;
      return;
  }
}

void Handler::handleAfterOperator(Model& m, const Row& row, const KeySeq& seq, core::Params p) {
  const std::int64_t n = effectiveCount();
  const Row* op = operator_;
  const bool doubled = row.Kind == RowKind::Operator && op != nullptr && currentKeymap_ != nullptr &&
                       &row == op && currentKeymap_->IsDoubled(*op, operatorKeys_, seq);
  Reset();
  if (op == nullptr) return;
  const Position cursor{m.CursorY(), m.CursorX()};
  if (doubled) {
    operator_::Target t = operator_::Target::DoubledAt(cursor, n);
    t.Register = p.Register;
    report(m, op->Operate(m, t));
    return;
  }
  if (row.Kind == RowKind::Motion) {
    // The span is where the motion left the cursor; a motion that fails
    // (f finding nothing, a mark not set) takes the operator with it, and
    // a macro being played stops there.
    if (!row.Counted) p.Count = 1;
    if (core::MaybeError err = row.Run(m, p)) {
      report(m, std::move(err));
      return;
    }
    const Position end{m.CursorY(), m.CursorX()};
    core::MotionType type = row.Type;
    if (row.Rule == TypeRule::InclusiveForward && core::Before(cursor, end)) type = core::CharwiseInclusive;
    if (row.Rule == TypeRule::LinewiseCounted && p.CountGiven) type = core::Linewise;
    operator_::Target t = operator_::Target::FromMotion(m.Mode(), cursor, end, type);
    t.Register = p.Register;
    // A word motion that ends at the start of a later line ends with the
    // line before it (dw on a line's last word keeps the line break).
    if (row.Run == motion::MoveForwardWord || row.Run == motion::MoveForwardWORD) {
      operator_::EndBeforeLineStart(m, t);
    } else {
      operator_::MotionEndAtLineStart(m, t);
    }
    report(m, op->Operate(m, t));
    return;
  }
  if (row.Kind == RowKind::Prompt) {
    // The operator runs once the search is entered.
    search_ = PendingSearch{op, n, cursor, p.Register};
    report(m, row.Run(m, p));
    return;
  }
  if (row.Kind == RowKind::TextObject) {
    // No such object there: the operator fails (a macro or a repeat stops
    // there). Like a selection, an object begins where its span does (a
    // yank puts the cursor there); an empty one, as inside "()", is a
    // place, where the cursor goes (ci( inserts there).
    const auto span = row.Select(m, p);
    if (!span) {
      report(m, core::QuietFailure());
      return;
    }
    const bool empty = span->Kind == core::SpanKind::CharExclusive && span->From == span->To;
    if (empty) {
      m.SetCursorY(span->From.Line);
      m.SetCursorX(span->From.Col);
    }
    report(m, op->Operate(m, operator_::Target{*span, span->From, false, 1, p.Register}));
    if (empty && m.Mode() != core::InsertMode) m.ClampCursorX();
    return;
  }
  // An action or another operator: nothing runs.
}

// A key no row binds types its character when it is text; a named key or
// a modified one that nothing binds does nothing.
void Handler::handleInsertKey(Model& m, tui::Key key) {
  if (insertRegisterKey(m, key, false)) return;
  // Only a counted insert plays its keys again at esc.
  if (m.RepeatsInsert()) RecordInsertInput(insertKeys_, key, typesPlainText(m, key));

  if (const Row* row = InsertKeymap().Lookup(single(key))) {
    report(m, row->Run(m, core::Params{}));
    return;
  }
  std::string text;
  if (tui::AppendText(key, text)) report(m, action::InsertText(m, text));
}

namespace {

// The text a key typed after ctrl+v stands for: its character, or the
// control character of tab, enter, esc, backspace or ctrl and a letter.
std::string literalText(tui::Key key) {
  std::string text;
  if (tui::AppendText(key, text)) return text;
  if (key.Is(tui::NamedKey::Tab)) return "\t";
  if (key.Is(tui::NamedKey::Enter)) return "\r";
  if (key.Is(tui::NamedKey::Esc)) return "\x1b";
  if (key.Is(tui::NamedKey::Backspace)) return "\x7f";
  const char32_t c = key.Code();
  if (key.Mods() == tui::kCtrl && ((c >= U'a' && c <= U'z') || (c >= U'@' && c <= U'_'))) {
    return std::string(1, static_cast<char>(c & 0x1F));
  }
  return "";
}

}  // namespace

void Handler::handleCommandKey(Model& m, tui::Key key) {
  if (std::exchange(awaitingLiteral_, false)) {
    command::CloseMenu(m);
    report(m, action::InsertCommandText(m, literalText(key)));
    if (m.Search().Prompt != ':') UpdateIncrementalSearch(m);
    return;
  }
  if (insertRegisterKey(m, key, true)) return;
  if (key == tui::Key(U'v', tui::kCtrl)) {
    awaitingLiteral_ = true;
    return;
  }
  if (m.Search().Menu.Active) {
    // esc on the menu brings back what was typed; any key but Tab and
    // shift+tab keeps the line as it is and closes the menu.
    if (key.Is(tui::NamedKey::Esc)) {
      command::RestoreTyped(m);
      return;
    }
    if (!key.Is(tui::NamedKey::Tab)) command::CloseMenu(m);
  }
  if (m.Search().Prompt != ':') {
    handleSearchKey(m, key);
    return;
  }
  if (!key.Is(tui::NamedKey::Up) && !key.Is(tui::NamedKey::Down)) StopRecall(m);
  if (const Row* row = CommandKeymap().Lookup(single(key))) {
    report(m, row->Run(m, core::Params{}));
    return;
  }
  std::string text;
  if (tui::AppendText(key, text)) report(m, action::InsertCommandText(m, text));
}

// The search prompt: enter searches (and runs the operator waiting for
// it), esc goes back; the other keys edit the text as on the command line,
// and the incremental search follows each edit.
void Handler::handleSearchKey(Model& m, tui::Key key) {
  if (key.Is(tui::NamedKey::Esc)) {
    search_ = {};
    CancelSearchPrompt(m);
    return;
  }
  if (key.Is(tui::NamedKey::Enter)) {
    const PendingSearch pending = std::exchange(search_, {});
    const std::string pattern = m.Command();
    const std::uint64_t changes = m.TextChanges();
    core::MaybeError err = FinishSearchPrompt(m, pending.Count);
    if (err) {
      report(m, std::move(err));
      return;
    }
    if (pending.Operator == nullptr) {
      // A search is a jump: '' goes back to where it began.
      m.SetMark(U'\'', pending.Start);
      return;
    }
    const Position end{m.CursorY(), m.CursorX()};
    operator_::Target t =
        operator_::Target::FromMotion(m.Mode(), pending.Start, end, m.Search().OffsetMotion);
    t.Register = pending.Register;
    operator_::MotionEndAtLineStart(m, t);
    report(m, pending.Operator->Operate(m, t));
    noteSearchOperator(m, pattern, pending.Count, changes);
    return;
  }
  const bool recall = key.Is(tui::NamedKey::Up) || key.Is(tui::NamedKey::Down);
  if (!recall) StopRecall(m);
  const std::string before = m.Command();
  if (const Row* row = CommandKeymap().Lookup(single(key))) {
    report(m, row->Run(m, core::Params{}));
  } else {
    std::string text;
    if (tui::AppendText(key, text)) report(m, action::InsertCommandText(m, text));
  }
  if (!recall && m.Command() != before) UpdateIncrementalSearch(m);
}

}  // namespace vell::input
