#include "motion/word.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "core/budget.h"

namespace vell::motion {

using core::Model;
using Pos = std::pair<std::int64_t, std::int64_t>;

bool IsBlank(unsigned char c) { return c == ' ' || c == '\t'; }

bool IsWordChar(unsigned char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

// Everything else that is not blank, so each byte of a multi-byte
// character is punctuation too.
bool IsWordPunctuation(unsigned char c) { return !IsBlank(c) && !IsWordChar(c); }

namespace {

// One line of the buffer as the step functions walk it. The text is a
// reference into the buffer, which the step functions never change.
struct Cursor {
  Model& m;
  std::int64_t x;
  std::int64_t y;
  std::string_view line;
  std::int64_t len;
  std::int64_t last;  // index of the last line

  Cursor(Model& model, std::int64_t x0, std::int64_t y0)
      : m(model), x(x0), y(y0), last(model.LineCount() - 1) {
    // The cursor line is always a line of the buffer; should it not be,
    // the walk starts from the nearest one instead of stepping through
    // lines that do not exist.
    y = std::clamp<std::int64_t>(y, 0, std::max<std::int64_t>(last, 0));
    load();
  }

  void load() {
    line = m.Line(y);
    len = static_cast<std::int64_t>(line.size());
  }
  unsigned char at(std::int64_t i) const {
    return static_cast<unsigned char>(line[static_cast<std::size_t>(i)]);
  }
  bool inLine(std::int64_t i) const { return i >= 0 && i < len; }
  // A buffer without lines has its only place on line 0, which is then
  // both the first and the last.
  bool onLast() const { return y >= last; }
  bool onFirst() const { return y <= 0; }
  void nextLine() {
    ++y;
    x = 0;
    load();
  }
  void prevLine() {
    --y;
    load();
  }
};

using ClassFn = bool (*)(unsigned char);

bool notBlank(unsigned char c) { return !IsBlank(c); }

// NextWordStart and NextWORDStart differ only in how the run under the
// cursor is skipped; small selects the word/punctuation split.
Pos nextStart(Model& m, std::int64_t x, std::int64_t y, bool small) {
  Cursor c(m, std::max<std::int64_t>(x, 0), y);
  if (c.inLine(c.x)) {
    const unsigned char b = c.at(c.x);
    ClassFn run = nullptr;
    if (!small) {
      run = notBlank;
    } else if (IsWordChar(b)) {
      run = IsWordChar;
    } else if (IsWordPunctuation(b)) {
      run = IsWordPunctuation;
    }
    if (run != nullptr) {
      while (c.inLine(c.x) && run(c.at(c.x))) ++c.x;
    }
  }
  for (;;) {
    while (c.inLine(c.x) && IsBlank(c.at(c.x))) ++c.x;
    if (c.x < c.len) return {c.x, c.y};
    if (c.onLast()) return {c.x, c.y};
    c.nextLine();
  }
}

Pos nextEnd(Model& m, std::int64_t x, std::int64_t y, bool small) {
  Cursor c(m, core::SatAdd(std::max<std::int64_t>(x, -1), 1), y);
  if (c.x >= c.len) {
    if (c.onLast()) return {c.len == 0 ? 0 : c.len - 1, c.y};
    c.nextLine();
  }
  for (;;) {
    while (c.inLine(c.x) && IsBlank(c.at(c.x))) ++c.x;
    if (c.x < c.len) break;
    if (c.onLast()) return {c.x, c.y};
    c.nextLine();
  }
  ClassFn run = !small ? notBlank : IsWordChar(c.at(c.x)) ? IsWordChar : IsWordPunctuation;
  while (c.x + 1 < c.len && run(c.at(c.x + 1))) ++c.x;
  return {c.x, c.y};
}

}  // namespace

Pos NextWordStart(Model& m, std::int64_t x, std::int64_t y) { return nextStart(m, x, y, true); }
Pos NextWORDStart(Model& m, std::int64_t x, std::int64_t y) { return nextStart(m, x, y, false); }
Pos NextWordEnd(Model& m, std::int64_t x, std::int64_t y) { return nextEnd(m, x, y, true); }
Pos NextWORDEnd(Model& m, std::int64_t x, std::int64_t y) { return nextEnd(m, x, y, false); }

// Going back, an empty line is a stop of its own, while a line of blanks is
// passed over.
Pos PrevWordStart(Model& m, std::int64_t x, std::int64_t y) {
  Cursor c(m, 0, y);
  c.x = core::SatSub(std::min(x, c.len), 1);
  for (;;) {
    if (c.x < 0) {
      if (c.onFirst()) return {0, 0};
      c.prevLine();
      if (c.len == 0) return {0, c.y};
      c.x = c.len - 1;
    }
    while (c.inLine(c.x) && IsBlank(c.at(c.x))) --c.x;
    if (c.x >= 0) break;
  }
  ClassFn run = IsWordChar(c.at(c.x)) ? IsWordChar : IsWordPunctuation;
  while (c.x - 1 >= 0 && run(c.at(c.x - 1))) --c.x;
  return {c.x, c.y};
}

namespace {

// Steps are applied p.Count times, but a step that lands where it started
// would land there again every time after, so the walk stops there: the
// result is the same and a huge count costs no more than the buffer's
// words.
void walk(Model& m, std::int64_t count, Pos (*step)(Model&, std::int64_t, std::int64_t)) {
  Pos p{m.CursorX(), m.CursorY()};
  for (std::int64_t i = 0; i < count; ++i) {
    const Pos next = step(m, p.first, p.second);
    if (next == p) break;
    p = next;
  }
  m.SetCursorX(p.first);
  m.SetCursorY(p.second);
}

}  // namespace

core::MaybeError MoveForwardWord(Model& m, const core::Params& p) {
  walk(m, p.Count, NextWordStart);
  return std::nullopt;
}
core::MaybeError MoveForwardWORD(Model& m, const core::Params& p) {
  walk(m, p.Count, NextWORDStart);
  return std::nullopt;
}
core::MaybeError MoveForwardWordEnd(Model& m, const core::Params& p) {
  walk(m, p.Count, NextWordEnd);
  return std::nullopt;
}
core::MaybeError MoveForwardWORDEnd(Model& m, const core::Params& p) {
  walk(m, p.Count, NextWORDEnd);
  return std::nullopt;
}
core::MaybeError MoveBackwardWord(Model& m, const core::Params& p) {
  walk(m, p.Count, PrevWordStart);
  return std::nullopt;
}

}  // namespace vell::motion
