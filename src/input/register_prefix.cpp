// The keys the handler answers itself, before any keymap: " and a register
// name for the next command, . (the repeat), q and @ (macros), and ctrl+r
// with a register name in insert mode and on the command line.
#include <algorithm>
#include <string>
#include <utility>

#include "action/cmdline_edit.h"
#include "action/insert.h"
#include "core/register.h"
#include "core/word_class.h"
#include "input/handler.h"
#include "input/prompt.h"
#include "search/search_state.h"

namespace vell::input {

using core::Model;

namespace {

core::Error invalidName(char32_t name) {
  return core::Error{"Invalid register name: '" + core::NameText(name) + "'."};
}

}  // namespace

bool Handler::handleOwnKeys(Model& m, const KeySeq& keys) {
  if (keys.Size != 1) return false;
  const tui::Key key = keys.Keys[0];
  if (awaitingRegister_) {
    awaitingRegister_ = false;
    const char32_t name = key.IsText() ? key.Code() : 0;
    if (!core::IsNameable(name)) {
      Reset();
      if (name != 0) report(m, invalidName(name));
      return true;
    }
    register_ = name;
    return true;
  }
  if (awaitingMacro_ != 0) {
    const char32_t command = awaitingMacro_;
    const std::int64_t count = count1_ == 0 ? 1 : count1_;
    Reset();
    if (!key.IsText()) return true;  // esc and the like give it up
    if (command == U'q') {
      startRecording(m, key.Code());
    } else {
      playMacro(m, key.Code(), count);
    }
    return true;
  }
  // Only between commands (a count may come first, a register for ").
  if (pending_.Size != 0 || state_ == StateOperatorPending || state_ == StateMotionCount) return false;
  if (!key.IsText()) return false;
  const bool normal = m.Mode() == core::NormalMode;
  switch (key.Code()) {
    case U'"':
      if (register_ != 0) return false;
      awaitingRegister_ = true;
      return true;
    case U'.': {
      if (!normal) return false;
      const std::int64_t count = count1_;
      Reset();
      repeatLastChange(m, count);
      return true;
    }
    case U'q':
      if (!normal && !core::IsVisualMode(m.Mode())) return false;
      if (recording_ != 0) {
        Reset();
        stopRecording(m);
        return true;
      }
      awaitingMacro_ = U'q';
      return true;
    case U'@':
      if (!normal) return false;
      awaitingMacro_ = U'@';
      return true;
    default:
      return false;
  }
}

namespace {

std::string wordUnderCursor(Model& m, bool nonBlanks) {
  const std::string_view line = m.Line(m.CursorY());
  const auto size = static_cast<std::int64_t>(line.size());
  auto in = [&](std::int64_t i) {
    const auto c = static_cast<unsigned char>(line[static_cast<std::size_t>(i)]);
    return nonBlanks ? (c != ' ' && c != '\t') : (core::IsWordByte(c) || c >= 0x80);
  };
  std::int64_t b = std::clamp<std::int64_t>(m.CursorX(), 0, size);
  // At the word or after the cursor on its line.
  while (b < size && !in(b)) ++b;
  if (b >= size) return "";
  std::int64_t e = b;
  while (b > 0 && in(b - 1)) --b;
  while (e < size && in(e)) ++e;
  return std::string(line.substr(static_cast<std::size_t>(b), static_cast<std::size_t>(e - b)));
}

}  // namespace

bool Handler::insertRegisterKey(Model& m, tui::Key key, bool commandLine) {
  if (awaitingInsertRegister_) {
    awaitingInsertRegister_ = false;
    if (commandLine && (key == tui::Key(U'w', tui::kCtrl) || key == tui::Key(U'a', tui::kCtrl))) {
      // ctrl+r ctrl+w: the word under the text's cursor; ctrl+a: the
      // run of non-blanks there.
      report(m, action::InsertCommandText(m, wordUnderCursor(m, key.Code() == U'a')));
      if (m.Search().Prompt != ':') UpdateIncrementalSearch(m);
      return true;
    }
    if (!key.IsText()) return true;  // a named key gives it up
    const char32_t name = key.Code();
    auto [reg, found] = m.GetRegister(core::ReadName(name));
    if (!found) {
      report(m, invalidName(name));
      return true;
    }
    if (reg.Content.empty()) return true;
    if (commandLine) {
      // The command is one line: a line break goes in as a carriage return.
      std::string text;
      for (std::size_t i = 0; i < reg.Content.size(); ++i) {
        if (i > 0) text += '\r';
        text += reg.Content[i];
      }
      report(m, action::InsertCommandText(m, text));
      // On the search prompt the cursor follows the text as when typed.
      if (m.Search().Prompt != ':') UpdateIncrementalSearch(m);
      return true;
    }
    // Typed as a paste is, and recorded as one for a counted insert.
    std::string text = core::RegisterText(reg);
    if (m.RepeatsInsert()) insertKeys_.emplace_back(tui::PasteEvent{text});
    report(m, action::InsertPastedText(m, text));
    return true;
  }
  if (key == tui::Key(U'r', tui::kCtrl)) {
    awaitingInsertRegister_ = true;
    return true;
  }
  return false;
}

}  // namespace vell::input
