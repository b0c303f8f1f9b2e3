#include "history/text_history.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "core/budget.h"
#include "core/character.h"

namespace vell::history {

namespace {

using core::SatAdd;
using core::SatMul;

std::int64_t lineBytes(std::string_view l) { return SatAdd(static_cast<std::int64_t>(l.size()), core::kLineCostBytes); }

// Whether the change left the text as it was: one entry, the same number
// of lines, each the same. Costs at most the lines the change covers.
bool unchanged(const std::vector<core::Change>& log, const core::Buffer& text) {
  if (log.size() != 1) return log.empty();
  const core::Change& c = log.front();
  if (c.Rewritten != nullptr) {
    const core::LineEdits& edits = *c.Rewritten;
    for (std::size_t k = 0; k < edits.size(); ++k) {
      if (text.Line(edits[k].Line) != edits[k].Text) return false;
    }
    return true;
  }
  const auto& before = *c.Removed;
  if (static_cast<std::int64_t>(before.size()) != c.Inserted) return false;
  for (std::size_t i = 0; i < before.size(); ++i) {
    if (text.Line(c.First + static_cast<std::int64_t>(i)) != before[i]) return false;
  }
  return true;
}

// Puts the step's old lines back in place of the ones it made; those come
// back from the buffer and the step holds them until it is applied again.
// Many old lines go back as the step's own block, which the buffer shows
// without copying a line, and applying the step again takes it out whole.
void revert(const TextStep& step, core::Model& m) {
  for (auto it = step.Pieces.rbegin(); it != step.Pieces.rend(); ++it) {
    const TextPiece& s = *it;
    if (s.Edits != nullptr) {
      // Lines edited in place trade texts with the buffer again.
      m.Rewrite(s.Edits);
      continue;
    }
    core::NewLines old;
    old.Copies = s.Before;
    old.Times = 1;
    s.After = m.Replace(s.First, s.AfterCount, std::move(old));
  }
}

// Puts the lines the step made back in place of the old ones. The old
// lines the buffer gives back are the same text as Before, which the step
// keeps (it may be shared with a register), so they are let go.
void apply(const TextStep& step, core::Model& m) {
  for (const TextPiece& s : step.Pieces) {
    if (s.Edits != nullptr) {
      // Lines edited in place trade texts with the buffer again.
      m.Rewrite(s.Edits);
      continue;
    }
    core::NewLines made;
    made.Copies = std::move(s.After);
    made.Times = 1;
    s.After = nullptr;
    (void)m.Replace(s.First, static_cast<std::int64_t>(s.Before->size()), std::move(made));
  }
}

// Where the step's first edit began on its first line: the first byte at
// which that line's two texts (the one in the buffer now and the one the
// step holds) differ. Nothing when the piece added or removed whole lines
// only, or edited lines in place.
std::optional<std::int64_t> changeColumn(const TextPiece& p, core::Model& m) {
  if (p.Edits != nullptr || p.Before->empty() || p.AfterCount <= 0 || p.First >= m.LineCount()) return std::nullopt;
  const std::string_view now = m.Line(p.First);
  // Undone, the step holds the lines it made; applied, the buffer does.
  const std::string_view other =
      p.After != nullptr && !p.After->empty() ? std::string_view(p.After->front()) : std::string_view(p.Before->front());
  if (now == other) return std::nullopt;
  const auto mismatch = std::mismatch(now.begin(), now.end(), other.begin(), other.end());
  return static_cast<std::int64_t>(mismatch.first - now.begin());
}

// The cursor after a move: the step's first line, clamped to the text, at
// the column where the change began there (or, for whole lines, the
// column the cursor had before the step, the selection's start for a
// visual operation), clamped to the line's last character (as in normal
// mode).
core::Position cursorFor(const TextStep& s, const StepInfo& info, core::Model& m) {
  const std::int64_t first = s.Pieces.empty() ? 0 : s.Pieces.front().First;
  const std::int64_t line = std::clamp<std::int64_t>(first, 0, std::max<std::int64_t>(m.LineCount() - 1, 0));
  const std::string_view text = m.Line(line);
  const auto len = static_cast<std::int64_t>(text.size());
  std::optional<std::int64_t> began = s.Pieces.empty() ? std::nullopt : changeColumn(s.Pieces.front(), m);
  // Typed text that starts as the text after it did (an "a" typed before
  // "alpha") differs only further on: on the cursor's own line the change
  // began no later than the cursor.
  if (began && info.CursorBefore.Line == line) began = std::min(*began, info.CursorBefore.Col);
  const std::int64_t col =
      std::clamp<std::int64_t>(began.value_or(info.CursorBefore.Col), 0, std::max<std::int64_t>(len - 1, 0));
  return {line, core::CharStartAt(text, col)};
}

Move choose(Tree& t, const core::HistoryMove& mv) {
  using Kind = core::HistoryMove::Kind;
  switch (mv.What) {
    case Kind::Undo: return t.Undo(mv.Count);
    case Kind::Redo: return t.Redo(mv.Count);
    case Kind::ToChange: return t.GoToSeq(mv.Count);
    case Kind::Earlier: return t.Earlier(mv.Count);
    case Kind::Later: return t.Later(mv.Count);
    case Kind::EarlierTime: return t.EarlierTime(std::chrono::seconds{mv.Count});
    case Kind::LaterTime: return t.LaterTime(std::chrono::seconds{mv.Count});
  }
  return t.Undo(mv.Count);
}

std::string plural(std::int64_t n, const char* one, const char* many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

}  // namespace

TextHistory::TextHistory(const core::Buffer& text, ClockFn clock)
    : clock_(std::move(clock)), log_(text), tree_(now()), closedAt_(text.ChangeCount()), startBytes_(text.Bytes()) {}

TimePoint TextHistory::now() const { return clock_ ? clock_() : Clock::now(); }

void TextHistory::Begin(const core::Buffer& text, core::Position cursor) {
  if (text.ChangeCount() != closedAt_) return;  // a step is open: it began earlier
  startCursor_ = cursor;
  startBytes_ = text.Bytes();
}

std::int64_t TextHistory::costOf(const core::Change& c, const core::Buffer& text) const {
  if (c.Rewritten != nullptr) {
    // The old texts, which only the step holds, and the new ones, which
    // it holds after an undo: the same lines, as many bytes as the old
    // plus what the text grew by.
    const std::int64_t oldBytes = SatAdd(static_cast<std::int64_t>(c.Rewritten->Bytes()),
                                         SatMul(static_cast<std::int64_t>(c.Rewritten->size()), core::kLineCostBytes));
    const std::int64_t newBytes = SatAdd(oldBytes, text.Bytes() - startBytes_);
    return SatAdd(oldBytes, std::max<std::int64_t>(newBytes, 0));
  }
  const auto& before = *c.Removed;
  const auto nBefore = static_cast<std::int64_t>(before.size());
  // The text's size changed by exactly the difference of the two sides,
  // so summing the smaller side gives the other.
  const std::int64_t grew = text.Bytes() - startBytes_ + core::kLineCostBytes * (c.Inserted - nBefore);
  std::int64_t oldBytes = 0;
  std::int64_t newBytes = 0;
  if (nBefore <= c.Inserted) {
    for (const auto& l : before) oldBytes = SatAdd(oldBytes, lineBytes(l));
    newBytes = SatAdd(oldBytes, grew);
  } else {
    for (std::int64_t i = 0; i < c.Inserted; ++i) newBytes = SatAdd(newBytes, lineBytes(text.Line(c.First + i)));
    oldBytes = newBytes - grew;
  }
  // Lines a register holds too are the register's.
  const bool shared = c.Removed.use_count() > 1;
  return SatAdd(shared ? 0 : std::max<std::int64_t>(oldBytes, 0), std::max<std::int64_t>(newBytes, 0));
}

bool TextHistory::Close(core::Buffer& text) {
  if (text.ChangeCount() == closedAt_) return false;
  closedAt_ = text.ChangeCount();
  std::vector<core::Change> log = log_.Take();
  if (unchanged(log, text)) return false;
  std::int64_t cost = 0;
  TextStep made;
  made.Pieces.reserve(log.size());
  if (log.size() == 1) {
    cost = costOf(log.front(), text);
  } else {
    // Entries far apart: their old lines, and for the new ones a line's
    // cost each plus what the text grew by (their positions moved as the
    // later entries were made, so they are not read back).
    std::int64_t made = 0;
    for (const core::Change& c : log) {
      if (c.Rewritten != nullptr) {
        // The old texts, and as much again for the new ones: later
        // entries may have moved or changed those lines since.
        const std::int64_t oldBytes = SatAdd(static_cast<std::int64_t>(c.Rewritten->Bytes()),
                                             SatMul(static_cast<std::int64_t>(c.Rewritten->size()), core::kLineCostBytes));
        cost = SatAdd(cost, SatMul(oldBytes, 2));
        continue;
      }
      if (c.Removed.use_count() == 1) {
        for (const auto& l : *c.Removed) cost = SatAdd(cost, lineBytes(l));
      }
      made = SatAdd(made, SatMul(c.Inserted, core::kLineCostBytes));
    }
    cost = SatAdd(cost, SatAdd(made, std::max<std::int64_t>(text.Bytes() - startBytes_, 0)));
  }
  for (core::Change& c : log) {
    made.Pieces.push_back(TextPiece{c.First, std::move(c.Removed), c.Inserted, nullptr, std::move(c.Rewritten)});
  }
  auto step = std::make_shared<const TextStep>(std::move(made));
  (void)tree_.Record(std::move(step), now(), startCursor_, cost);
  return true;
}

TextHistory::Result TextHistory::Go(core::HistoryMove mv, core::Model& m, core::Buffer& text) {
  (void)Close(text);
  Result r;
  r.Cursor = {m.CursorY(), m.CursorX()};
  const Move move = choose(tree_, mv);
  if (!move.Ok()) {
    r.Message = StatusMessage(move.Outcome);
    return r;
  }
  const std::int64_t linesBefore = m.LineCount();
  std::int64_t last = kNoSeq;
  for (std::int64_t seq : move.Revert) {
    revert(*tree_.Content(seq), m);
    last = seq;
  }
  for (std::int64_t seq : move.Apply) {
    apply(*tree_.Content(seq), m);
    last = seq;
  }
  // The move's own edits are no step: the log they made is let go.
  log_.Drop();
  closedAt_ = text.ChangeCount();
  r.Moved = true;
  if (last != kNoSeq) r.Cursor = cursorFor(*tree_.Content(last), *tree_.Find(last), m);
  // A change later in the same event (a paste of keys) begins here.
  startCursor_ = r.Cursor;
  startBytes_ = text.Bytes();
  const auto steps = static_cast<std::int64_t>(move.Revert.size() + move.Apply.size());
  r.Message = MoveMessage(m.LineCount() - linesBefore, steps, move);
  return r;
}

std::optional<std::vector<std::string>> TextHistory::TextAt(std::int64_t seq, const core::Buffer& text) const {
  if (tree_.Find(seq) == nullptr) return std::nullopt;
  std::vector<std::string> lines = text.ToVector();
  // Each piece as revert and apply make it, on the copy: the side of a
  // step that is out of the buffer is the side the move puts in.
  auto put = [&lines](std::int64_t first, std::int64_t n, const std::vector<std::string>& with) {
    if (first < 0 || n < 0 || first + n > static_cast<std::int64_t>(lines.size())) return false;
    lines.erase(lines.begin() + first, lines.begin() + first + n);
    lines.insert(lines.begin() + first, with.begin(), with.end());
    return true;
  };
  auto exchange = [&lines](const core::LineEdits& edits) {
    for (std::size_t k = 0; k < edits.size(); ++k) {
      if (edits[k].Line < 0 || edits[k].Line >= static_cast<std::int64_t>(lines.size())) return false;
      lines[static_cast<std::size_t>(edits[k].Line)] = std::string(edits[k].Text);
    }
    return true;
  };
  const Move path = tree_.PathTo(seq);
  for (std::int64_t s : path.Revert) {
    const TextStep& step = *tree_.Content(s);
    for (auto it = step.Pieces.rbegin(); it != step.Pieces.rend(); ++it) {
      const bool ok = it->Edits != nullptr ? exchange(*it->Edits) : put(it->First, it->AfterCount, *it->Before);
      if (!ok) return std::nullopt;
    }
  }
  for (std::int64_t s : path.Apply) {
    const TextStep& step = *tree_.Content(s);
    for (const TextPiece& p : step.Pieces) {
      if (p.Edits == nullptr && p.After == nullptr) return std::nullopt;
      const bool ok = p.Edits != nullptr ? exchange(*p.Edits)
                                         : put(p.First, static_cast<std::int64_t>(p.Before->size()), *p.After);
      if (!ok) return std::nullopt;
    }
  }
  return lines;
}

std::string MoveMessage(std::int64_t lineDelta, std::int64_t steps, const Move& move) {
  std::string what;
  if (lineDelta > 0) {
    what = plural(lineDelta, "more line", "more lines");
  } else if (lineDelta < 0) {
    what = lineDelta == -1 ? "1 line less" : std::to_string(-lineDelta) + " fewer lines";
  } else {
    what = plural(steps, "change", "changes");
  }
  return what + (move.Before ? "; before #" : "; after #") + std::to_string(move.Seq);
}

}  // namespace vell::history
