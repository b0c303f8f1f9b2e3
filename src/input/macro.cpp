// Macros: q and a register records the keys typed until the next q, in the
// key notation, into the register; @ and a register plays its text as
// keys. Playing goes through the handler key by key at model speed (the
// screen is painted once, after the event), and stops at the first key
// that fails, or with a message at a depth, a number of keys or an amount
// of work.
#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <variant>

#include "action/cmdline_edit.h"
#include "command/line_commands.h"
#include "command/registry.h"
#include "core/budget.h"
#include "core/register.h"
#include "input/handler.h"
#include "search/search_state.h"

namespace vell::input {

using core::Model;

namespace {

// A macro may play others (or itself) this deep; one @ plays at most
// core::MacroKeys() keys in all.
constexpr std::size_t kMaxMacroDepth = 100;

bool isRecordable(char32_t name) {
  return (name >= U'a' && name <= U'z') || (name >= U'A' && name <= U'Z') ||
         (name >= U'0' && name <= U'9') || name == U'"';
}

core::Error invalidName(char32_t name) {
  return core::Error{"Invalid register name: '" + core::NameText(name) + "'."};
}

}  // namespace

void Handler::recordMacroInput(const InsertInput& in) {
  if (recording_ == 0 || playing_ || replaying_ > 0 || pasting_ || expanding_ > 0 || normalDepth_ > 0) return;
  recorded_.push_back(in);
}

void Handler::startRecording(Model& m, char32_t name) {
  if (!isRecordable(name)) {
    report(m, invalidName(name));
    return;
  }
  recording_ = name;
  recorded_.clear();
}

void Handler::stopRecording(Model& m) {
  // The q that ends the recording came in as a key like any other.
  if (!recorded_.empty()) {
    const auto* k = std::get_if<tui::Key>(&recorded_.back());
    if (k != nullptr && *k == tui::Key(U'q')) recorded_.pop_back();
  }
  std::vector<tui::Stroke> strokes;
  strokes.reserve(recorded_.size());
  for (const auto& in : recorded_) {
    if (const auto* k = std::get_if<tui::Key>(&in)) {
      strokes.emplace_back(*k);
    } else {
      strokes.emplace_back(std::get<tui::PasteEvent>(in));
    }
  }
  const std::string text = tui::PrintKeys(strokes);
  const char32_t name = recording_;
  recording_ = 0;
  recorded_.clear();
  const char32_t target = core::ReadName(name);
  core::Register reg{core::CharwiseRegister, {text}};
  // An upper-case name appends to what the register holds.
  if (target != name) reg = core::Appended(m.GetRegister(target).first, core::CharwiseRegister, {text});
  report(m, m.SetRegister(target, reg.Type, std::move(reg.Content)));
}

void Handler::play(Model& m, const tui::Stroke& s) {
  if (const auto* k = std::get_if<tui::Key>(&s)) {
    // ctrl+c in a register is text, not the interrupt: it is skipped.
    if (*k != tui::kInterruptKey) Handle(m, *k);
  } else if (const auto* p = std::get_if<tui::PasteEvent>(&s)) {
    HandlePaste(m, p->Text);
  }
}

bool Handler::PlayNormal(Model& m, const std::vector<tui::Key>& keys, bool noremap) {
  // As deep as macros may go inside each other.
  if (normalDepth_ >= static_cast<int>(kMaxMacroDepth)) return false;
  ++normalDepth_;
  // The keys are a run of their own: the macro being played (if any)
  // goes on after them, not with them.
  std::vector<Frame> outerFrames = std::exchange(frames_, {});
  const bool outerPlaying = std::exchange(playing_, false);
  const bool outerFailed = std::exchange(failed_, false);
  // Keys are taken one by one, as keys a macro plays (no waiting for the
  // rest of a mapping: nothing more comes).
  ++nested_;
  for (const tui::Key k : keys) {
    if (failed_ || m.QuitRequested()) break;
    // ctrl+c among the keys is text, as in a register: skipped.
    if (k == tui::kInterruptKey) continue;
    if (m.Search().Confirm) {
      command::AnswerConfirm(m, k);
    } else if (noremap) {
      handleKey(m, k);
    } else {
      Handle(m, k);
    }
  }
  // What is left unfinished ends as esc ends it; a second esc leaves the
  // visual mode an esc from the command line returns to.
  for (int i = 0; i < 3 && !m.QuitRequested(); ++i) {
    if (m.Search().Confirm) {
      command::AnswerConfirm(m, tui::Key(tui::NamedKey::Esc));
      continue;
    }
    if (m.Mode() == core::NormalMode && idle() && !awaitingInsertRegister_ && !awaitingLiteral_) break;
    handleKey(m, tui::Key(tui::NamedKey::Esc));
  }
  --nested_;
  frames_ = std::move(outerFrames);
  playing_ = outerPlaying;
  // A key that failed inside is a failure of the key that ran :normal,
  // so a macro (or @: with a count) stops there too.
  failed_ = outerFailed || failed_;
  --normalDepth_;
  return true;
}

void Handler::playMacro(Model& m, char32_t name, std::int64_t count) {
  if (name == U'@') {
    if (lastPlayed_ == 0) {
      report(m, core::Error{"No macro has been played yet."});
      return;
    }
    name = lastPlayed_;
  }
  if (name == U':') {
    // The last command line again, count times; the first failure stops it.
    const std::string line = m.Search().LastCommandLine;
    if (line.empty()) {
      report(m, core::Error{"No previous command line"});
      return;
    }
    lastPlayed_ = name;
    // As many runs as a macro may play keys, so a huge count ends.
    const std::int64_t limit = core::MacroKeys();
    for (std::int64_t i = 0; i < count && !m.QuitRequested(); ++i) {
      if (i >= limit) {
        report(m, core::Error{"Stopped after running the command line " + std::to_string(limit) + " times."});
        break;
      }
      failed_ = false;
      m.SetCommand(line);
      const core::MaybeError err = action::ExecuteCommandLine(m, &command::DefaultRegistry());
      if (err) {
        report(m, err);
        break;
      }
      if (failed_) break;  // a key it played failed (:normal)
    }
    return;
  }
  auto [reg, found] = m.GetRegister(core::ReadName(name));
  if (!found || name == U'_') {
    report(m, invalidName(name));
    return;
  }
  lastPlayed_ = name;
  // Any text plays: what a recording wrote, or text yanked there. A "<"
  // that starts no key name is the key "<".
  auto keys = std::make_shared<const std::vector<tui::Stroke>>(
      tui::ParseKeys(core::RegisterText(reg), tui::Reading::Lenient).Strokes);
  if (keys->empty()) return;
  if (playing_) {
    // Played from inside another macro: a call as that macro's very last
    // key takes its place, so a macro ending by calling itself loops
    // without growing the stack.
    while (!frames_.empty() && frames_.back().Next >= frames_.back().Keys->size() &&
           frames_.back().Left <= 1) {
      frames_.pop_back();
    }
    if (frames_.size() >= kMaxMacroDepth) {
      report(m, core::Error{"Macro stopped: macros played inside each other more than " +
                            std::to_string(kMaxMacroDepth) + " deep."});
      frames_.clear();
      return;
    }
    frames_.push_back(Frame{std::move(keys), 0, count});
    return;
  }
  playing_ = true;
  frames_.push_back(Frame{std::move(keys), 0, count});
  const std::int64_t limit = core::MacroKeys();
  std::int64_t budget = limit;
  // The keys' work: a key that changes the text costs at least a copy of
  // the line it leaves the cursor on (a key that changes nothing costs
  // only its place in the number of keys), so a macro that calls itself while
  // its line keeps growing stops long before the number of keys would.
  std::int64_t work = 0;
  std::int64_t played = 0;
  while (!frames_.empty() && !m.QuitRequested()) {
    Frame& f = frames_.back();
    if (f.Next >= f.Keys->size()) {
      if (--f.Left > 0) {
        f.Next = 0;
      } else {
        frames_.pop_back();
      }
      continue;
    }
    if (budget-- <= 0) {
      report(m, core::Error{"Macro stopped after " + std::to_string(limit) +
                            " keys: it may be calling itself without end."});
      break;
    }
    if (work > core::ReplayWorkBytes()) {
      report(m, core::Error{"Macro stopped after " + std::to_string(played) +
                            " keys: editing its long lines would take too long; it may be "
                            "calling itself without end."});
      break;
    }
    // Copied: the key may push another macro onto the stack.
    const tui::Stroke s = (*f.Keys)[f.Next++];
    failed_ = false;
    const std::uint64_t changes = m.TextChanges();
    play(m, s);
    if (failed_) break;
    ++played;
    if (m.TextChanges() != changes) {
      work = core::SatAdd(work, std::max(core::kReplayKeyCost,
                                         static_cast<std::int64_t>(m.Line(m.CursorY()).size())));
    }
  }
  frames_.clear();
  playing_ = false;
  failed_ = false;
}

}  // namespace vell::input
