#include "editor/model.h"
#include "editor/view.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include <fmt/format.h>

#include "core/budget.h"
#include "action/insert.h"
#include "action/mode_entry.h"
#include "action/word_delete.h"
#include "format/record.h"

namespace vell::editor {

using core::SatAdd;
using core::SatMul;
using core::SatSub;

// Set by the entry point so the terminal is restored before the fatal
// message is printed; the editor itself knows nothing of terminals.
void (*beforeFatal)() = nullptr;

void FatalNoWindow() {
  if (beforeFatal != nullptr) beforeFatal();
  std::fputs("Could not find window\n", stderr);
  std::exit(1);
}

std::unique_ptr<Model> NewModel(std::vector<std::string> lines, Position pos) {
  std::unique_ptr<Model> m(new Model());
  m->input = input::NewHandler();
  m->settings = core::NewDefaultSettings();
  for (auto& [name, reg] : core::DefaultRegisters()) {
    m->registers[name] = Model::StoredRegister{
        reg.Type, std::make_shared<const std::vector<std::string>>(std::move(reg.Content))};
  }
  auto wb = core::NewEmptyWindow(std::move(lines), 0, 0);
  wb.window->Cursor = pos;
  m->activeWindow = wb.window->Id;
  m->buffers.push_back(std::move(wb.buffer));
  m->windows.push_back(std::move(wb.window));
  return m;
}

// ---- windows -------------------------------------------------------------

core::Window& Model::ActiveWindow() {
  for (auto& w : windows) {
    if (w->Id == activeWindow) return *w;
  }
  FatalNoWindow();
}

const core::Window& Model::activeWindowConst() const {
  for (const auto& w : windows) {
    if (w->Id == activeWindow) return *w;
  }
  FatalNoWindow();
}

core::Buffer& Model::buf() { return *ActiveWindow().Buffer; }
const core::Buffer& Model::Text() { return buf(); }

// ---- lines ---------------------------------------------------------------

std::string_view Model::Line(std::int64_t i) { return buf().Line(i); }
std::int64_t Model::LineCount() { return buf().LineCount(); }
std::int64_t Model::Bytes() { return buf().Bytes(); }

core::SharedLines Model::Replace(std::int64_t first, std::int64_t n, core::NewLines lines) {
  ++edits;
  return buf().Replace(first, n, std::move(lines));
}

// ---- cursor, anchor, scroll ----------------------------------------------

std::int64_t Model::CursorX() { return ActiveWindow().Cursor.Col; }
std::int64_t Model::CursorY() { return ActiveWindow().Cursor.Line; }
void Model::SetCursorX(std::int64_t x) { ActiveWindow().Cursor.Col = x; }
void Model::SetCursorY(std::int64_t y) { ActiveWindow().Cursor.Line = y; }
std::int64_t Model::AnchorX() { return ActiveWindow().Anchor.Col; }
std::int64_t Model::AnchorY() { return ActiveWindow().Anchor.Line; }
void Model::SetAnchorX(std::int64_t x) { ActiveWindow().Anchor.Col = x; }
void Model::SetAnchorY(std::int64_t y) { ActiveWindow().Anchor.Line = y; }
void Model::ClampCursorX() { ActiveWindow().ClampCursorX(); }
std::int64_t Model::ScrollY() { return ActiveWindow().ScrollY; }
void Model::SetScrollY(std::int64_t y) { ActiveWindow().ScrollY = y; }
std::int64_t Model::ViewPortH() { return SatSub(ActiveWindow().Height, 2); }

Position Model::GetCursorPosition() { return ActiveWindow().Cursor; }

// ---- command line ----------------------------------------------------------

void Model::SetCommandCursor(std::int64_t cur) {
  auto len = static_cast<std::int64_t>(command.size());
  if (cur < 0) {
    commandCursor = 0;
  } else if (cur >= len) {
    commandCursor = len;
  } else {
    commandCursor = cur;
  }
}

// ---- registers ---------------------------------------------------------------

std::pair<core::Register, bool> Model::GetRegister(char32_t name) {
  auto it = registers.find(name);
  if (it == registers.end()) return {core::Register{}, false};
  core::Register r{it->second.Type, {}};
  if (it->second.Content != nullptr) r.Content = *it->second.Content;
  return {std::move(r), true};
}

core::RegisterTable Model::Registers() const {
  core::RegisterTable table;
  for (const auto& [name, reg] : registers) {
    core::Register& r = table[name];
    r.Type = reg.Type;
    if (reg.Content != nullptr) r.Content = *reg.Content;
  }
  return table;
}

MaybeError Model::SetRegister(char32_t name, core::RegisterType t,
                              std::vector<std::string> cnt) {
  auto it = registers.find(name);
  if (it == registers.end()) {
    return core::Error{"Register '" + core::NameText(name) + "' does not exist."};
  }
  it->second.Type = t;
  it->second.Content = std::make_shared<const std::vector<std::string>>(std::move(cnt));
  return std::nullopt;
}

void Model::UpdateDefaultRegister(core::RegisterType t, std::vector<std::string> cnt) {
  UpdateDefaultRegister(t, std::make_shared<const std::vector<std::string>>(std::move(cnt)));
}

void Model::UpdateDefaultRegister(core::RegisterType t, core::SharedLines shared) {
  // One rotation: 9 takes 8, ..., 1 takes 0. Moving is as good as copying
  // here, since each source is overwritten right after.
  for (char32_t n = U'9'; n >= U'1'; --n) registers[n] = std::move(registers[n - 1]);
  // 0 and the unnamed register get the same lines: one copy serves both.
  registers[U'0'] = StoredRegister{t, shared};
  registers[U'"'] = StoredRegister{t, std::move(shared)};
}

// ---- insert recording ----------------------------------------------------------

void Model::SetInsertRecording(std::int64_t count, std::shared_ptr<const core::Action> act) {
  insertCount = count;
  insertKeys.clear();
  insertAction = std::move(act);
}

void Model::ExitInsertMode() {
  (void)ActiveWindow();
  if (insertCount > 1) replayInsert();
  auto& w = ActiveWindow();
  if (w.Cursor.Col > 0) w.Cursor.Col -= 1;
  mode = core::NormalMode;
  insertCount = 0;
  insertKeys.clear();
}

namespace {

bool opensLine(const core::Action* a) {
  return dynamic_cast<const action::OpenLineBelow*>(a) != nullptr ||
         dynamic_cast<const action::OpenLineAbove*>(a) != nullptr;
}

}  // namespace

void Model::replayInsert() {
  const std::int64_t reps = insertCount - 1;
  const bool opens = opensLine(insertAction.get());

  // The most one repetition can add: every typed text and tab, and a line
  // per "enter" (and per opened line). Deleting keys only make it less.
  std::int64_t addBytes = 0;
  std::int64_t addLines = opens ? 1 : 0;
  // Whether a repetition can touch only the cursor line, so that one that
  // leaves it and the cursor unchanged proves every later one a no-op.
  bool lineLocal = !opens;
  const std::int64_t tab = std::max<std::int64_t>(0, settings.TabSize);
  for (const auto& k : insertKeys) {
    if (k == "enter") {
      addLines = SatAdd(addLines, 1);
      lineLocal = false;
    } else if (k == "tab") {
      addBytes = SatAdd(addBytes, tab);
    } else if (k == "backspace" || k == "ctrl+w") {
      // Joins at column 0 change the line count, which the check sees.
    } else if (k == "delete" || k == "up" || k == "down" || k == "left" || k == "right") {
      lineLocal = false;
    } else {
      addBytes = SatAdd(addBytes, static_cast<std::int64_t>(k.size()));
    }
  }
  if (!core::FitsBudget(*this, SatMul(addBytes, reps), SatMul(addLines, reps))) {
    commandError = core::Error{core::kBudgetMessage};
    return;
  }
  if (replayText(reps, opens)) return;
  if (lineLocal && replayInLine(reps)) return;

  std::int64_t work = 0;
  for (std::int64_t i = 1; i < insertCount; ++i) {
    auto& w = ActiveWindow();
    const Position before = w.Cursor;
    const std::int64_t countBefore = LineCount();
    const std::int64_t bytesBefore = Bytes();
    const std::uint64_t editsBefore = edits;
    std::string lineBefore;
    if (lineLocal) lineBefore = Line(before.Line);

    if (opens) {
      if (dynamic_cast<const action::OpenLineBelow*>(insertAction.get()) != nullptr) {
        InsertLine(w.Cursor.Line + 1, "");
        w.Cursor.Line += 1;
      } else {
        InsertLine(w.Cursor.Line, "");
      }
      w.Cursor.Col = 0;
    }
    for (const auto& k : insertKeys) {
      // What the key costs: a copy of the line it edits, at the least.
      work = SatAdd(work, std::max<std::int64_t>(
                              core::kReplayKeyCost,
                              static_cast<std::int64_t>(Line(w.Cursor.Line).size())));
      processInsertKey(k);
    }
    if (work > core::ReplayWorkBytes() && i + 1 < insertCount) {
      commandError = core::Error{fmt::format(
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
    if (edits == editsBefore && w.Cursor == before) break;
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
  const std::int64_t tab = std::max<std::int64_t>(0, settings.TabSize);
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
    for (const auto& k : insertKeys) {
      if (k == "backspace" || k == "ctrl+w") {
        if (!head.empty()) {
          const std::size_t n =
              k == "backspace" ? head.size() - 1 : action::previousWordStart(head, head.size());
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
      } else if (k == "tab") {
        if (tab > 0) {
          head.append(static_cast<std::size_t>(tab), ' ');
          x = SatAdd(std::max<std::int64_t>(x, 0), tab);
        }
      } else {
        head += k;
        x = SatAdd(std::max<std::int64_t>(x, 0), static_cast<std::int64_t>(k.size()));
      }
    }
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
  const std::int64_t tab = std::max<std::int64_t>(0, settings.TabSize);
  for (const auto& k : insertKeys) {
    if (k == "tab") {
      if (tab == 0) continue;
      text.append(static_cast<std::size_t>(tab), ' ');
    } else if (k == "enter" || k == "backspace" || k == "ctrl+w" || k == "delete" || k == "up" ||
               k == "down" || k == "left" || k == "right") {
      return false;
    } else {
      text += k;
    }
    types = true;
  }
  auto& w = ActiveWindow();
  const std::int64_t y = w.Cursor.Line;
  if (y < 0 || y >= LineCount()) return false;
  const auto n = static_cast<std::int64_t>(text.size());

  if (opens) {
    // Each repetition opens a line (below the last one opened, or above
    // the cursor line, which keeps its index) and types the text into it.
    const bool below = dynamic_cast<const action::OpenLineBelow*>(insertAction.get()) != nullptr;
    InsertLines(below ? y + 1 : y, {text}, reps);
    w.Cursor.Line = below ? y + reps : y;
    w.Cursor.Col = n;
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

void Model::processInsertKey(const std::string& key) {
  auto& w = ActiveWindow();
  const std::int64_t y = w.Cursor.Line;
  const std::int64_t x = w.Cursor.Col;
  const auto len = static_cast<std::int64_t>(Line(y).size());
  if (key == "enter") {
    action::InsertNewline{}.Execute(*this);
  } else if (key == "backspace") {
    action::InsertBackspace{}.Execute(*this);
  } else if (key == "delete") {
    action::InsertDelete{}.Execute(*this);
  } else if (key == "tab") {
    action::InsertTab{}.Execute(*this);
  } else if (key == "ctrl+w") {
    action::InsertDeletePreviousWord{}.Execute(*this);
  } else if (key == "up") {
    if (y == 0) return;
    w.Cursor.Line = y - 1;
    w.ClampCursorX();
  } else if (key == "down") {
    if (y + 1 >= LineCount()) return;
    w.Cursor.Line = y + 1;
    w.ClampCursorX();
  } else if (key == "left") {
    if (x > 0) {
      w.Cursor.Col = x - 1;
    } else if (y > 0) {
      w.Cursor.Line = y - 1;
      w.Cursor.Col = static_cast<std::int64_t>(Line(y - 1).size());
    }
  } else if (key == "right") {
    if (x < len) {
      w.Cursor.Col = x + 1;
    } else if (y + 1 < LineCount()) {
      w.Cursor.Line = y + 1;
      w.Cursor.Col = 0;
    }
  } else {
    action::InsertChar{key}.Execute(*this);
  }
}

// ---- viewport ----------------------------------------------------------------

namespace {

// Sideways: when the cells the cursor covers leave the text area, the
// first column shown moves by half the text width, as many times as bring
// them back (the left edge winning when they cannot all fit), never before
// column 0. The gutter stays where it is. A view scrolled further than
// the cursor line needs (the window was widened, the line shortened)
// moves back by the same steps while the rest of the line still fits.
void adjustScrollX(const Model& m, core::Window& w, CursorCellsMemo& memo) {
  const std::int64_t width = TextAreaWidth(w, m.settings_());
  if (width <= 0) return;  // no text shows: nothing to keep in view
  const std::int64_t step = std::max<std::int64_t>(1, width / 2);
  const std::string_view line = w.Buffer->Line(w.Cursor.Line);
  const std::int64_t tabStop = TabStop(m.settings_().TabSize);
  // Most typing happens in an unscrolled view on plain text: when every
  // byte up to the cursor's is printable ASCII, its cell is its column.
  if (w.ScrollX == 0) {
    const auto size = static_cast<std::int64_t>(line.size());
    const std::int64_t col = std::clamp<std::int64_t>(w.Cursor.Col, 0, size);
    if (col < width) {
      const std::int64_t through = std::min(col + 1, size);
      if (PrintableRunEnd(line, 0, through) == through) return;
    }
  }
  const bool onTabStart = m.mode_() == core::InsertMode;
  const core::Buffer* b = w.Buffer;
  if (memo.Buffer != b || memo.BufferId != b->Id || memo.Changes != b->ChangeCount() ||
      memo.Cursor != w.Cursor || memo.TabStop != tabStop || memo.OnTabStart != onTabStart) {
    memo = CursorCellsMemo{b, b->Id, b->ChangeCount(), w.Cursor, tabStop, onTabStart,
                                  CursorCells(line, w.Cursor.Col, tabStop, onTabStart)};
  }
  const CursorPlace cursor = memo.Place;
  auto steps = [step](std::int64_t cells) {
    return SatMul(SatAdd(cells / step, cells % step != 0 ? 1 : 0), step);
  };
  std::int64_t x = std::max<std::int64_t>(0, w.ScrollX);
  const std::int64_t right = SatAdd(x, width);  // the first cell past the area
  if (cursor.Last >= right) x = SatAdd(x, steps(SatAdd(SatSub(cursor.Last, right), 1)));
  if (cursor.First < x) x = std::max<std::int64_t>(0, SatSub(x, steps(SatSub(x, cursor.First))));
  if (x > 0) {
    // The line-break cell must lie at or before this for one step back;
    // only the cells from the cursor up to it are walked.
    const std::int64_t last = SatSub(SatAdd(SatSub(x, step), width), 1);
    const CellPos end = Advance(line, cursor.At, INT64_MAX, last, tabStop);
    if (end.Byte >= static_cast<std::int64_t>(line.size()) && end.Cell <= last) {
      const std::int64_t back = SatMul(SatSub(SatSub(SatAdd(x, width), 1), end.Cell) / step, step);
      x = std::max<std::int64_t>(0, SatSub(x, back));
    }
  }
  w.ScrollX = x;
}

}  // namespace

void Model::AdjustScroll() {
  auto& w = ActiveWindow();
  const std::int64_t h = SatSub(w.Height, 2);
  if (h <= 0) return;
  const std::int64_t off = std::min(settings.ScrollOff, h / 2);
  const std::int64_t cy = w.Cursor.Line;
  std::int64_t s = w.ScrollY;
  if (cy < SatAdd(s, off)) s = SatSub(cy, off);
  // cy > s + h - off - 1, computed without overflow for any off.
  if (cy > SatSub(SatSub(SatAdd(s, h), off), 1)) s = SatAdd(SatAdd(SatSub(cy, h), off), 1);
  const std::int64_t maxScroll = std::max<std::int64_t>(0, LineCount() - h);
  s = std::min(s, maxScroll);
  if (s < 0) s = 0;
  w.ScrollY = s;
  adjustScrollX(*this, w, cursorCells_);
}

// ---- dump ------------------------------------------------------------------------

void WriteDump(const Model& m, bool escapeControls, const core::TextSink& out) {
  format::List wins;
  for (const auto& w : m.windowList()) wins.Add(format::Address(w.get()));
  out("PRINTING WINDOWS: " + wins.Str() + "\n");
  out("PRINTING ACTIVE WINDOW: &" + core::PlusV(m.activeWindowConst()) + "\n");
  for (const auto& w : m.windowList()) {
    out("\t");
    core::WritePlusV(*w->Buffer, escapeControls, out);
    out("\n");
  }
}

std::string Dump(const Model& m, bool escapeControls) {
  std::string s;
  WriteDump(m, escapeControls, [&s](std::string_view p) { s += p; });
  return s;
}

}  // namespace vell::editor
