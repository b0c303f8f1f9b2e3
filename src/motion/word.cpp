#include "motion/word.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/budget.h"
#include "core/character.h"
#include "core/word_class.h"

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

// The character starts of one line, for a walk back over many words.
struct LineStarts {
  std::int64_t Line = -1;
  std::string_view Text;
  std::vector<std::int64_t> At;
  std::vector<core::CharClass> Cls;  // each character's class (words apart from punctuation)
  std::size_t Next = 0;              // the index of the start last given
};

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
  // The class of the character at i (a character start in the line);
  // small keeps words and punctuation apart.
  [[gnu::always_inline]] core::CharClass cls(std::int64_t i, bool small) const {
    if (small && starts != nullptr && starts->Line == y && starts->Next < starts->At.size() &&
        starts->At[starts->Next] == i) {
      return starts->Cls[starts->Next];
    }
    return clsOf(i, small);
  }
  core::CharClass clsOf(std::int64_t i, bool small) const {
    const unsigned char b = at(i);
    if (b < 0x80 && (i + 1 >= len || at(i + 1) < 0x80)) return core::ClassOf(b, !small);
    return core::ClassAt(line, i, !small);
  }
  std::int64_t next(std::int64_t i) const { return core::CharEndFrom(line, i); }
  // The character before i, or -1 at the line's start. With starts, the
  // character starts of a line that is not all ASCII are read forwards
  // once and then looked up: stepping back over clusters costs more than
  // stepping forwards.
  LineStarts* starts = nullptr;
  std::int64_t back(std::int64_t i) const {
    if (i <= 0) return -1;
    if (at(i - 1) < 0x80 && (i == 1 || at(i - 2) < 0x80)) {
      // ASCII after ASCII starts a character, but LF after CR.
      return i >= 2 && at(i - 2) == '\r' && at(i - 1) == '\n' ? i - 2 : i - 1;
    }
    if (starts == nullptr) return core::PrevCharStart(line, i);
    if (starts->Line != y || starts->Text.data() != line.data() || starts->Text.size() != line.size()) {
      // Only the characters the step above cannot tell are kept: every
      // one that holds a byte that is not ASCII or follows one, found by
      // reading forwards from the ASCII byte before each such stretch.
      starts->Line = y;
      starts->Text = line;
      starts->At.clear();
      starts->Cls.clear();
      for (std::int64_t k = 0; k < len;) {
        std::int64_t j = k;
        while (j < len && at(j) < 0x80) ++j;
        if (j >= len) break;
        std::int64_t p = j > k ? core::CharStartAt(line, j - 1) : k;
        for (;;) {
          starts->At.push_back(p);
          starts->Cls.push_back(clsOf(p, true));
          const std::int64_t e = core::CharEndFrom(line, p);
          if (e >= len) {
            k = len;
            break;
          }
          if (at(e) < 0x80 && at(e - 1) < 0x80) {
            k = e;
            break;
          }
          p = e;
        }
      }
      starts->Next = starts->At.size();
    }
    // A walk back asks for the start before the last one it was given.
    std::size_t k = starts->Next;
    const std::int64_t want = std::min(i, len);
    if (!(k < starts->At.size() && starts->At[k] == want && (k == 0 || starts->At[k - 1] < want))) {
      k = static_cast<std::size_t>(std::lower_bound(starts->At.begin(), starts->At.end(), want) - starts->At.begin());
    }
    if (k == 0) return core::PrevCharStart(line, i);  // not expected: every such start is kept
    starts->Next = k - 1;
    return starts->At[k - 1];
  }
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

using core::CharClass;

// NextWordStart and NextWORDStart differ only in how the run under the
// cursor is skipped; small selects the word/punctuation split.
Pos nextStart(Model& m, std::int64_t x, std::int64_t y, bool small) {
  Cursor c(m, std::max<std::int64_t>(x, 0), y);
  if (c.inLine(c.x)) {
    c.x = core::CharStartAt(c.line, c.x);
    const CharClass run = c.cls(c.x, small);
    if (run != CharClass::Blank) {
      while (c.inLine(c.x) && c.cls(c.x, small) == run) c.x = c.next(c.x);
    }
  }
  for (;;) {
    while (c.inLine(c.x) && c.cls(c.x, small) == CharClass::Blank) c.x = c.next(c.x);
    if (c.x < c.len) return {c.x, c.y};
    if (c.onLast()) return {c.x, c.y};
    c.nextLine();
  }
}

Pos nextEnd(Model& m, std::int64_t x, std::int64_t y, bool small) {
  Cursor c(m, 0, y);
  c.x = x < 0 ? 0 : x >= c.len ? core::SatAdd(x, 1) : c.next(core::CharStartAt(c.line, x));
  if (c.x >= c.len) {
    if (c.onLast()) return {c.len == 0 ? 0 : c.back(c.len), c.y};
    c.nextLine();
  }
  for (;;) {
    while (c.inLine(c.x) && c.cls(c.x, small) == CharClass::Blank) c.x = c.next(c.x);
    if (c.x < c.len) break;
    if (c.onLast()) return {c.x, c.y};
    c.nextLine();
  }
  const CharClass run = c.cls(c.x, small);
  for (std::int64_t n = c.next(c.x); n < c.len && c.cls(n, small) == run; n = c.next(n)) c.x = n;
  return {c.x, c.y};
}

}  // namespace

Pos NextWordStart(Model& m, std::int64_t x, std::int64_t y) { return nextStart(m, x, y, true); }
Pos NextWORDStart(Model& m, std::int64_t x, std::int64_t y) { return nextStart(m, x, y, false); }
Pos NextWordEnd(Model& m, std::int64_t x, std::int64_t y) { return nextEnd(m, x, y, true); }
Pos NextWORDEnd(Model& m, std::int64_t x, std::int64_t y) { return nextEnd(m, x, y, false); }

namespace {

// Going back, an empty line is a stop of its own, while a line of blanks is
// passed over.
Pos prevStart(Model& m, std::int64_t x, std::int64_t y, LineStarts* starts) {
  Cursor c(m, 0, y);
  c.starts = starts;
  c.x = c.back(std::min(x, c.len));
  for (;;) {
    if (c.x < 0) {
      if (c.onFirst()) return {0, 0};
      c.prevLine();
      if (c.len == 0) return {0, c.y};
      c.x = c.back(c.len);
    }
    while (c.inLine(c.x) && c.cls(c.x, true) == CharClass::Blank) c.x = c.back(c.x);
    if (c.x >= 0) break;
  }
  const CharClass run = c.cls(c.x, true);
  for (std::int64_t b = c.back(c.x); b >= 0 && c.cls(b, true) == run; b = c.back(b)) c.x = b;
  return {c.x, c.y};
}

}  // namespace

Pos PrevWordStart(Model& m, std::int64_t x, std::int64_t y) { return prevStart(m, x, y, nullptr); }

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
  // A counted walk back keeps each line's character starts while it is on
  // the line.
  LineStarts starts;
  Pos at{m.CursorX(), m.CursorY()};
  for (std::int64_t i = 0; i < p.Count; ++i) {
    const Pos next = prevStart(m, at.first, at.second, &starts);
    if (next == at) break;
    at = next;
  }
  m.SetCursorX(at.first);
  m.SetCursorY(at.second);
  return std::nullopt;
}

}  // namespace vell::motion
