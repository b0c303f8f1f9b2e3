// The insert recording and its repeat: a counted insert (3ihi esc) types
// what was typed the remaining times when esc is pressed. The replay is
// built at once where the keys allow (text only; edits around the cursor
// on one line) and goes key by key otherwise, within a work budget.
#include <algorithm>
#include <limits>
#include <string>
#include <string_view>
#include <utility>
#include <variant>

#include <fmt/format.h>

#include "action/insert.h"
#include "action/word_delete.h"
#include "core/budget.h"
#include "core/character.h"
#include "editor/model.h"

namespace vell::editor {

using core::SatAdd;
using core::SatMul;
using core::SatSub;

void Model::SetInsertRecording(std::int64_t count, core::InsertEntry entry) {
  insertCount_ = count;
  InsertKeys().clear();
  insertEntry_ = entry;
}

void Model::ExitInsertMode() { endInsert(true); }
void Model::SuspendInsertMode() { endInsert(false); }

void Model::endInsert(bool stepBack) {
  (void)ActiveWindow();
  if (insertCount_ > 1) replayInsert();
  if (block_) {
    const PendingBlock b = std::move(*block_);
    block_.reset();
    applyBlockInsert(b);
  }
  auto& w = ActiveWindow();
  // Back onto the character before the cursor, however many bytes it has.
  if (stepBack && w.Cursor.Col > 0) w.Cursor.Col = core::PrevCharStart(w.Buffer->Line(w.Cursor.Line), w.Cursor.Col);
  mode_ = core::NormalMode;
  insertCount_ = 0;
  InsertKeys().clear();
}

namespace {

// The keys the replay acts on, as switch labels.
constexpr std::uint32_t keyValue(tui::NamedKey k) { return tui::Key(k).Value(); }
constexpr std::uint32_t kEnter = keyValue(tui::NamedKey::Enter);
constexpr std::uint32_t kTab = keyValue(tui::NamedKey::Tab);
constexpr std::uint32_t kBackspace = keyValue(tui::NamedKey::Backspace);
constexpr std::uint32_t kDelete = keyValue(tui::NamedKey::Delete);
constexpr std::uint32_t kUp = keyValue(tui::NamedKey::Up);
constexpr std::uint32_t kDown = keyValue(tui::NamedKey::Down);
constexpr std::uint32_t kLeft = keyValue(tui::NamedKey::Left);
constexpr std::uint32_t kRight = keyValue(tui::NamedKey::Right);
constexpr std::uint32_t kHome = keyValue(tui::NamedKey::Home);
constexpr std::uint32_t kEnd = keyValue(tui::NamedKey::End);
constexpr std::uint32_t kCtrlW = tui::Key(U'w', tui::kCtrl).Value();
constexpr std::uint32_t kCtrlU = tui::Key(U'u', tui::kCtrl).Value();
constexpr std::uint32_t kCtrlH = tui::Key(U'h', tui::kCtrl).Value();
// A pasted line break: the line splits with no indentation added. Only
// forEachStep makes it; no key the terminal sends is this one.
constexpr std::uint32_t kPastedBreak = tui::Key(U'\n').Value();

// What the tab key types, as a byte count and the byte repeated: tabstop
// spaces, or one tab character without expandtab.
struct TabBytes {
  std::int64_t Count = 0;
  char Byte = ' ';
};
TabBytes tabBytes(const core::Settings& s) {
  if (!s.ExpandTab) return {1, '\t'};
  return {std::max<std::int64_t>(0, s.TabSize), ' '};
}

// The recorded inputs as steps, in order: step(key, text) gets a key with
// empty text, or text typed (a text key's character, or a run of pasted
// text, its tabs included) with the key unused. A paste's line breaks are
// kPastedBreak, as typing the paste made them.
template <class Step>
void forEachStep(const std::vector<input::InsertInput>& inputs, Step&& step) {
  std::string ch;
  for (const auto& in : inputs) {
    if (const auto* k = std::get_if<tui::Key>(&in)) {
      ch.clear();
      if (tui::AppendText(*k, ch)) {
        step(tui::Key(), std::string_view(ch));
      } else {
        step(*k, std::string_view());
      }
      continue;
    }
    std::string_view text = std::get<tui::PasteEvent>(in).Text;
    while (!text.empty()) {
      const std::string_view piece = action::NextPastePiece(text);
      text.remove_prefix(piece.size());
      if (piece == "\n") {
        step(tui::Key(U'\n'), std::string_view());
      } else {
        step(tui::Key(), piece);
      }
    }
  }
}

// The keys that move the cursor, or delete what follows it: they can
// reach other lines.
bool movesOrDeletesAhead(tui::Key k) {
  switch (k.Value()) {
    case kDelete:
    case kUp:
    case kDown:
    case kLeft:
    case kRight:
    case kHome:
    case kEnd: return true;
    default: return false;
  }
}

bool opensLine(core::InsertEntry e) {
  return e == core::InsertEntry::OpenBelow || e == core::InsertEntry::OpenAbove;
}

}  // namespace

void Model::replayInsert() {
  const std::int64_t reps = insertCount_ - 1;
  const bool opens = opensLine(insertEntry_);

  // The most one repetition can add: every typed text and tab, and a line
  // per "enter" (and per opened line). Deleting keys only make it less.
  std::int64_t addBytes = 0;
  std::int64_t addLines = opens ? 1 : 0;
  // Whether a repetition can touch only the cursor line, so that one that
  // leaves it and the cursor unchanged proves every later one a no-op.
  bool lineLocal = !opens;
  const std::int64_t tab = tabBytes(settings_).Count;
  forEachStep(InsertKeys(), [&](tui::Key k, std::string_view text) {
    if (!text.empty()) {
      addBytes = SatAdd(addBytes, static_cast<std::int64_t>(text.size()));
      return;
    }
    switch (k.Value()) {
      case kEnter:
      case kPastedBreak:
        addLines = SatAdd(addLines, 1);
        lineLocal = false;
        break;
      case kTab: addBytes = SatAdd(addBytes, tab); break;
      case kBackspace:
      case kCtrlH:
      case kCtrlU:
      case kCtrlW:
        // Joins at column 0 change the line count, which the check sees.
        break;
      default:
        if (movesOrDeletesAhead(k)) lineLocal = false;
        break;  // any other key does nothing in insert mode
    }
  });
  // With autoindent every new line also starts with an indentation,
  // which is at first the cursor line's.
  const auto cursorLine = static_cast<std::int64_t>(Line(ActiveWindow().Cursor.Line).size());
  const std::int64_t indent = settings_.AutoIndent ? cursorLine : 0;
  if (!core::FitsBudget(*this, SatMul(SatAdd(addBytes, SatMul(addLines, indent)), reps), SatMul(addLines, reps))) {
    bar_.Error = core::Error{core::BudgetMessage()};
    return;
  }
  if (replayText(reps, opens)) return;
  if (lineLocal && replayInLine(reps)) return;

  std::int64_t work = 0;
  for (std::int64_t i = 1; i < insertCount_; ++i) {
    auto& w = ActiveWindow();
    if (settings_.AutoIndent && addLines > 0) {
      // An indentation copied from a line typed in the repetition before
      // can grow from one repetition to the next (o, a tab, text): each is
      // checked before it runs, its new lines taken as long as the cursor
      // line and all it types.
      const auto longest = SatAdd(static_cast<std::int64_t>(Line(w.Cursor.Line).size()), addBytes);
      if (!core::FitsBudget(*this, SatAdd(addBytes, SatMul(addLines, longest)), addLines)) {
        bar_.Error = core::Error{core::BudgetMessage()};
        break;
      }
    }
    const Position before = w.Cursor;
    const std::int64_t countBefore = LineCount();
    const std::int64_t bytesBefore = Bytes();
    const std::uint64_t editsBefore = edits_;
    std::string lineBefore;
    if (lineLocal) lineBefore = Line(before.Line);

    if (opens) {
      std::string lead(
          action::AutoIndentOf(settings_, Line(w.Cursor.Line), std::numeric_limits<std::int64_t>::max()));
      const auto col = static_cast<std::int64_t>(lead.size());
      if (insertEntry_ == core::InsertEntry::OpenBelow) {
        InsertLine(w.Cursor.Line + 1, std::move(lead));
        w.Cursor.Line += 1;
      } else {
        InsertLine(w.Cursor.Line, std::move(lead));
      }
      w.Cursor.Col = col;
    }
    forEachStep(InsertKeys(), [&](tui::Key k, std::string_view text) {
      // What the key costs: a copy of the line it edits, at the least.
      work = SatAdd(work, std::max<std::int64_t>(
                              core::kReplayKeyCost,
                              static_cast<std::int64_t>(Line(w.Cursor.Line).size())));
      processInsertKey(k, text);
    });
    if (work > core::ReplayWorkBytes() && i + 1 < insertCount_) {
      bar_.Error = core::Error{fmt::format(
          "Stopped the repeated insert after {} of {} repetitions: the rest would take too long.", i,
          reps)};
      break;
    }

    if (lineLocal && w.Cursor == before && LineCount() == countBefore &&
        Bytes() == bytesBefore && Line(before.Line) == lineBefore) {
      break;  // a fixpoint: the remaining repetitions would change nothing
    }
    // Keys that changed no line and brought the cursor back (arrows that
    // cancel out, deletes with nothing to delete) repeat as nothing too.
    if (edits_ == editsBefore && w.Cursor == before) break;
  }
}

// Keys that edit only around the cursor (text, tabs, backspace, ctrl+w).
// The cursor line is edited outside the buffer as the text before the
// cursor (the head, which these keys change only at its end) and the text
// after it (the tail, which they never change), so a key costs the bytes it
// changes instead of a copy of the line. A repetition that leaves the head
// as it found it ends the replay (every later one would do the same
// nothing); once two repetitions in a row have taken the same bytes off the
// end of the head and put the same text back, every later one does the
// same again, and the rest are built at once. False, with nothing done,
// for a cursor off the buffer.
bool Model::replayInLine(std::int64_t reps) {
  auto& w = ActiveWindow();
  std::int64_t y = w.Cursor.Line;
  if (y < 0 || y >= LineCount()) return false;
  std::int64_t x = w.Cursor.Col;
  const TabBytes tab = tabBytes(settings_);
  // The line is edited here and written back once at the end; the
  // buffer's copy is stale meanwhile and nothing reads it.
  std::string tail(Line(y));
  const auto split = static_cast<std::size_t>(
      std::clamp<std::int64_t>(x, 0, static_cast<std::int64_t>(tail.size())));
  std::string head(tail.substr(0, split));
  tail.erase(0, split);
  auto headLen = [&head] { return static_cast<std::int64_t>(head.size()); };

  // What the last repetition did, when it began and ended with the cursor
  // at the end of the head and joined no line: it took `taken` bytes that
  // were there before it off the head, then left `added` at its end.
  bool lastClean = false;
  std::size_t lastTaken = 0;
  std::string lastAdded;

  for (std::int64_t i = 0; i < reps; ++i) {
    const std::size_t start = head.size();
    const bool synced = x == headLen();
    std::size_t low = start;  // the head never got shorter than this
    std::string removed;      // the bytes below start taken off, last first
    bool joined = false;
    auto cut = [&](std::size_t n) {
      for (; low > n; --low) removed += head[low - 1];
      head.resize(n);
    };
    forEachStep(InsertKeys(), [&](tui::Key k, std::string_view text) {
      if (!text.empty()) {
        head += text;
        x = SatAdd(std::max<std::int64_t>(x, 0), static_cast<std::int64_t>(text.size()));
        return;
      }
      switch (k.Value()) {
        case kBackspace:
        case kCtrlH:
        case kCtrlU:
        case kCtrlW:
          if (!head.empty()) {
            std::size_t n = 0;  // ctrl+u: back to the line's start
            if (k.Value() == kBackspace || k.Value() == kCtrlH) {
              n = static_cast<std::size_t>(core::PrevCharStart(head, static_cast<std::int64_t>(head.size())));
            }
            if (k.Value() == kCtrlW) n = action::PreviousWordStart(head, head.size());
            cut(n);
            x = static_cast<std::int64_t>(n);
          } else if (y > 0) {
            // At the line start: joined onto the line above, which becomes
            // the head (its place goes, the cursor line's moves up).
            head = std::string(Line(y - 1));
            DeleteLine(y - 1);
            --y;
            x = headLen();
            joined = true;
            low = 0;  // another line's bytes now: this repetition is not compared
            removed.clear();
          }
          break;
        case kTab:
          if (tab.Count > 0) {
            head.append(static_cast<std::size_t>(tab.Count), tab.Byte);
            x = SatAdd(std::max<std::int64_t>(x, 0), tab.Count);
          }
          break;
        default: break;  // the only other keys here do nothing in insert mode
      }
    });
    const bool clean = synced && !joined;
    if (!clean) {
      lastClean = false;
      continue;
    }
    const std::size_t taken = start - low;
    std::string added(head.substr(low));
    if (added.size() == taken && std::equal(added.begin(), added.end(), removed.rbegin())) {
      break;  // the head is as it was: nothing changes any more
    }
    if (lastClean && taken == lastTaken && added == lastAdded && added.size() > taken) {
      // The head ends with `added` and each repetition takes its last
      // `taken` bytes and appends `added`: each leaves the first part of
      // `added` behind, before the `added` at the end.
      const std::int64_t rest = reps - i - 1;
      const std::string kept(added.substr(0, added.size() - taken));
      head.resize(head.size() - added.size());
      head.reserve(head.size() + kept.size() * static_cast<std::size_t>(rest) + added.size());
      for (std::int64_t r = 0; r < rest; ++r) head += kept;
      head += added;
      x = headLen();
      break;
    }
    lastClean = true;
    lastTaken = taken;
    lastAdded = std::move(added);
  }

  head += tail;
  SetLine(y, std::move(head));
  w.Cursor.Line = y;
  w.Cursor.Col = x;
  return true;
}

// Keys that only type text (tabs included) give the same buffer and cursor
// when repeated as one piece: reps copies of the text at the cursor, or
// reps lines holding it for the entries that open lines. Built at once,
// this costs the text produced rather than a copy of the line per key.
// False, with nothing done, for any other keys (or a cursor off the
// buffer); the replay then runs key by key.
bool Model::replayText(std::int64_t reps, bool opens) {
  std::string text;
  // Whether any key goes through the text insert, which also moves a
  // negative cursor column to the line start; a tab of size 0 does nothing.
  bool types = false;
  const TabBytes tab = tabBytes(settings_);
  bool onlyText = true;
  forEachStep(InsertKeys(), [&](tui::Key k, std::string_view piece) {
    if (!piece.empty()) {
      text += piece;
      types = true;
      return;
    }
    switch (k.Value()) {
      case kTab:
        if (tab.Count == 0) return;
        text.append(static_cast<std::size_t>(tab.Count), tab.Byte);
        types = true;
        return;
      case kEnter:
      case kPastedBreak:
      case kBackspace:
      case kCtrlH:
      case kCtrlU:
      case kCtrlW: onlyText = false; return;
      default:
        if (movesOrDeletesAhead(k)) onlyText = false;
        return;  // any other key does nothing in insert mode
    }
  });
  if (!onlyText) return false;
  auto& w = ActiveWindow();
  const std::int64_t y = w.Cursor.Line;
  if (y < 0 || y >= LineCount()) return false;
  const auto n = static_cast<std::int64_t>(text.size());

  if (opens) {
    // Each repetition opens a line (below the last one opened, or above
    // the cursor line, which keeps its index) and types the text into it.
    // With autoindent the line opened first holds its indentation and the
    // text; each later one copies that indentation, the same unless the
    // text itself starts with blanks, which the key-by-key replay takes.
    std::string line = text;
    if (settings_.AutoIndent) {
      if (!text.empty() && (text[0] == ' ' || text[0] == '\t')) return false;
      line = std::string(Line(y));
    }
    const bool below = insertEntry_ == core::InsertEntry::OpenBelow;
    InsertLines(below ? y + 1 : y, {line}, reps);
    w.Cursor.Line = below ? y + reps : y;
    w.Cursor.Col = static_cast<std::int64_t>(line.size());
    return true;
  }
  if (!types) return true;  // every repetition would leave everything as it is
  // Each piece goes in where the cursor stands after the one before: all of
  // them form one run at the first insert's place (the line's end for a
  // cursor past it, the start for a negative one).
  const std::string_view line = Line(y);
  const auto at = static_cast<std::size_t>(
      std::clamp<std::int64_t>(w.Cursor.Col, 0, static_cast<std::int64_t>(line.size())));
  std::string next;
  next.reserve(line.size() + text.size() * static_cast<std::size_t>(reps));
  next.append(line, 0, at);
  for (std::int64_t i = 0; i < reps; ++i) next += text;
  next.append(line, at);
  SetLine(y, std::move(next));
  w.Cursor.Col = SatAdd(std::max<std::int64_t>(w.Cursor.Col, 0), SatMul(n, reps));
  return true;
}

void Model::processInsertKey(tui::Key key, std::string_view text) {
  if (!text.empty()) {
    (void)action::InsertText(*this, text);
    return;
  }
  auto& w = ActiveWindow();
  const std::int64_t y = w.Cursor.Line;
  const std::int64_t x = w.Cursor.Col;
  switch (key.Value()) {
    case kEnter: (void)action::InsertNewline(*this, {}); return;
    case kPastedBreak: (void)action::InsertLineBreak(*this); return;
    case kBackspace: (void)action::InsertBackspace(*this, {}); return;
    case kDelete: (void)action::InsertDelete(*this, {}); return;
    case kTab:
      if (auto err = action::InsertTab(*this, {})) bar_.Error = std::move(err);
      return;
    case kCtrlW: (void)action::InsertDeletePreviousWord(*this, {}); return;
    case kCtrlH: (void)action::InsertBackspace(*this, {}); return;
    case kCtrlU: (void)action::InsertDeleteToLineStart(*this, {}); return;
    case kHome: (void)action::InsertHome(*this, {}); return;
    case kEnd: (void)action::InsertEnd(*this, {}); return;
    case kUp:
      if (y == 0) return;
      w.Cursor.Line = y - 1;
      w.ClampCursorX();
      return;
    case kDown:
      if (y + 1 >= LineCount()) return;
      w.Cursor.Line = y + 1;
      w.ClampCursorX();
      return;
    case kLeft:
      if (x > 0) {
        w.Cursor.Col = core::PrevCharStart(Line(y), x);
      } else if (y > 0) {
        w.Cursor.Line = y - 1;
        w.Cursor.Col = static_cast<std::int64_t>(Line(y - 1).size());
      }
      return;
    case kRight:
      if (x < static_cast<std::int64_t>(Line(y).size())) {
        w.Cursor.Col = x + 1;
      } else if (y + 1 < LineCount()) {
        w.Cursor.Line = y + 1;
        w.Cursor.Col = 0;
      }
      return;
    default: return;  // a key that does nothing in insert mode
  }
}

}  // namespace vell::editor
