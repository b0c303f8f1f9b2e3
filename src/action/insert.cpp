#include "action/insert.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "core/budget.h"
#include "core/character.h"
#include "core/word_class.h"
#include "core/offsets.h"
#include "action/word_delete.h"

namespace vell::action {

using namespace core;

bool IsWordChar(unsigned char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

// Whatever is neither blank nor an ASCII word character counts, including each byte of a multibyte
// character.
bool IsPunctuation(unsigned char c) { return c != ' ' && c != '\t' && !IsWordChar(c); }

namespace {

// Inserts text at column x; at or past the end it is appended. The cursor
// advances from where it was (a column past the end stays past it).
void insertAt(Model& m, std::int64_t y, std::int64_t x, std::string_view text) {
  std::string line(m.Line(y));
  line.insert(ClampedOffset(line, x), text);
  std::int64_t col = SatAdd(std::max<std::int64_t>(x, 0), Len(text));
  // Text that joins what follows it into one character (a regional
  // indicator before another) leaves the cursor after the whole of it.
  if (col < Len(line) && CharStartAt(line, col) != col) col = NextCharStart(line, col);
  m.SetLine(y, std::move(line));
  m.SetCursorX(col);
}

// Joins line y onto the line above, the cursor at the seam.
void joinWithPrevious(Model& m, std::int64_t y) {
  // Needs y > 0. Both lines are copied because a reference into the buffer is no longer valid once
  // SetLine changes it.
  std::string line(m.Line(y));
  std::string prev(m.Line(y - 1));
  const std::int64_t seam = Len(prev);
  prev += line;
  m.SetLine(y - 1, std::move(prev));
  m.DeleteLine(y);
  m.SetCursorY(y - 1);
  m.SetCursorX(seam);
}

}  // namespace

// By characters and their classes: a run of punctuation, or the blanks
// before the cursor and then the run of one word class before them.
std::size_t PreviousWordStart(std::string_view s, std::size_t x) {
  auto before = [&](std::int64_t i) { return PrevCharStart(s, i); };
  auto classBefore = [&](std::int64_t i) { return ClassAt(s, before(i), false); };
  auto n = static_cast<std::int64_t>(std::min(x, s.size()));
  if (n == 0) return 0;
  if (classBefore(n) == CharClass::Punctuation) {
    while (n > 0 && classBefore(n) == CharClass::Punctuation) n = before(n);
  } else {
    while (n > 0 && classBefore(n) == CharClass::Blank) n = before(n);
    if (n > 0) {
      const CharClass word = classBefore(n);
      if (IsWordClass(word)) {
        while (n > 0 && classBefore(n) == word) n = before(n);
      }
    }
  }
  return static_cast<std::size_t>(n);
}

namespace {

// The screen column after the first `bytes` bytes of line: tabs reach the
// next multiple of the tabstop, other characters take their cells.
std::int64_t columnOf(std::string_view line, std::size_t bytes, std::int64_t tabStop) {
  return CellOfColumn(line, static_cast<std::int64_t>(bytes), tabStop);
}

bool isBlank(char c) { return c == ' ' || c == '\t'; }

// With textwidth set, a character typed past that column breaks the line
// at the last blank that leaves the text before it within the width (or
// the first blank after, for a word longer than the width); the blanks
// there go, and the new line takes the indentation autoindent gives.
void breakAtTextWidth(Model& m) {
  const Settings s = m.Settings();
  if (s.TextWidth <= 0) return;
  const std::int64_t y = m.CursorY();
  const std::string line(m.Line(y));
  const std::size_t cursor = ClampedOffset(line, m.CursorX());
  const std::int64_t tabStop = std::max<std::int64_t>(s.TabSize, 1);
  if (cursor == 0 || isBlank(line[cursor - 1]) || columnOf(line, cursor, tabStop) <= s.TextWidth) return;
  const std::size_t indent = std::string_view(line).find_first_not_of(" \t");
  // The blank to break at: the last one before the cursor whose text
  // before it fits, past the indentation.
  std::size_t at = std::string::npos;
  for (std::size_t i = cursor; i-- > indent;) {
    if (!isBlank(line[i])) continue;
    std::size_t start = i;
    while (start > indent && isBlank(line[start - 1])) --start;
    if (start == indent) break;
    at = i;
    if (columnOf(line, start, tabStop) <= s.TextWidth) break;
    i = start;
  }
  if (at == std::string::npos) return;
  std::size_t start = at;
  while (start > 0 && isBlank(line[start - 1])) --start;
  std::string next(AutoIndentOf(s, line, static_cast<std::int64_t>(indent)));
  const std::size_t kept = next.size();
  next.append(line, at + 1);
  m.SetLine(y, line.substr(0, start));
  m.InsertLine(SatAdd(y, 1), std::move(next));
  m.SetCursorY(SatAdd(y, 1));
  m.SetCursorX(static_cast<std::int64_t>(kept + (cursor - (at + 1))));
}

}  // namespace

MaybeError InsertText(Model& m, std::string_view text) {
  insertAt(m, m.CursorY(), m.CursorX(), text);
  breakAtTextWidth(m);
  return std::nullopt;
}

namespace {

// Splits the line at the cursor; the new line starts with lead.
void splitLine(Model& m, std::string_view lead) {
  const std::int64_t y = m.CursorY();
  std::string line(m.Line(y));
  const std::size_t x = ClampedOffset(line, m.CursorX());
  std::string next(lead);
  const std::int64_t col = Len(next);
  if (x == line.size()) {
    m.InsertLine(SatAdd(y, 1), std::move(next));
  } else {
    next.append(line, x);
    line.resize(x);
    m.SetLine(y, std::move(line));
    m.InsertLine(SatAdd(y, 1), std::move(next));
  }
  m.SetCursorY(SatAdd(y, 1));
  m.SetCursorX(col);
}

}  // namespace

MaybeError InsertNewline(Model& m, const Params&) {
  const std::string_view line = m.Line(m.CursorY());
  // Copied: the split replaces the line the view reads.
  const std::string lead(AutoIndentOf(m.Settings(), line, static_cast<std::int64_t>(ClampedOffset(line, m.CursorX()))));
  splitLine(m, lead);
  return std::nullopt;
}

MaybeError InsertLineBreak(Model& m) {
  splitLine(m, {});
  return std::nullopt;
}

MaybeError InsertBackspace(Model& m, const Params&) {
  const std::int64_t y = m.CursorY();
  std::string line(m.Line(y));
  const std::size_t x = ClampedOffset(line, m.CursorX());
  const Settings s = m.Settings();
  if (x > 0 && s.SoftTabStop > 0 && line[x - 1] == ' ') {
    // Spaces go back to the previous multiple of softtabstop.
    const std::int64_t tabStop = std::max<std::int64_t>(s.TabSize, 1);
    const std::int64_t col = columnOf(line, x, tabStop);
    const std::int64_t target = (col - 1) / s.SoftTabStop * s.SoftTabStop;
    std::size_t from = x - 1;
    while (from > 0 && line[from - 1] == ' ' && col - static_cast<std::int64_t>(x - from) > target) --from;
    line.erase(from, x - from);
    m.SetLine(y, std::move(line));
    m.SetCursorX(static_cast<std::int64_t>(from));
  } else if (x > 0) {
    // The whole character before the cursor.
    const auto from = static_cast<std::size_t>(PrevCharStart(line, static_cast<std::int64_t>(x)));
    line.erase(from, x - from);
    m.SetLine(y, std::move(line));
    m.SetCursorX(static_cast<std::int64_t>(from));
  } else if (y > 0) {
    joinWithPrevious(m, y);
  }
  return std::nullopt;
}

MaybeError InsertDelete(Model& m, const Params&) {
  const std::int64_t y = m.CursorY();
  const std::int64_t x = std::max<std::int64_t>(m.CursorX(), 0);
  std::string line(m.Line(y));
  if (x == Len(line) && y < m.LineCount() - 1) {
    line += m.Line(y + 1);
    m.SetLine(y, std::move(line));
    m.DeleteLine(y + 1);
  } else if (x < Len(line)) {
    line.erase(static_cast<std::size_t>(x), static_cast<std::size_t>(NextCharStart(line, x) - x));
    m.SetLine(y, std::move(line));
  }
  return std::nullopt;
}

std::string TabText(const Settings& s) {
  if (!s.ExpandTab) return "\t";
  // A negative tab size gives no text; converted unchecked, it would become a huge length.
  return std::string(static_cast<std::size_t>(std::max<std::int64_t>(s.TabSize, 0)), ' ');
}

std::string_view AutoIndentOf(const Settings& s, std::string_view line, std::int64_t limit) {
  if (!s.AutoIndent) return {};
  std::size_t n = 0;
  while (n < line.size() && static_cast<std::int64_t>(n) < limit && (line[n] == ' ' || line[n] == '\t')) ++n;
  // The result is a view into line, so a caller must copy it before changing that line.
  return line.substr(0, n);
}

MaybeError InsertTab(Model& m, const Params&) {
  const Settings s = m.Settings();
  if (s.SoftTabStop > 0 && s.ExpandTab) {
    // Spaces up to the next multiple of softtabstop.
    const std::string_view line = m.Line(m.CursorY());
    const std::int64_t col =
        columnOf(line, ClampedOffset(line, m.CursorX()), std::max<std::int64_t>(s.TabSize, 1));
    const std::int64_t n = s.SoftTabStop - col % s.SoftTabStop;
    if (!FitsBudget(m, n, 0)) return Error{BudgetMessage()};
    insertAt(m, m.CursorY(), m.CursorX(), std::string(static_cast<std::size_t>(n), ' '));
    return std::nullopt;
  }
  const std::int64_t size = s.ExpandTab ? std::max<std::int64_t>(s.TabSize, 0) : 1;
  if (size == 0) return std::nullopt;
  // Checked before the spaces are built: a huge tab size must not try to
  // allocate its text.
  if (!FitsBudget(m, size, 0)) return Error{BudgetMessage()};
  insertAt(m, m.CursorY(), m.CursorX(), TabText(s));
  return std::nullopt;
}

namespace {

// Deletes back from the cursor to the offset `from` gives for the line
// and the cursor's offset in it; at the line's start it joins the line
// onto the one above instead.
template <class From>
MaybeError deleteBack(Model& m, From from) {
  const std::int64_t y = m.CursorY();
  std::string line(m.Line(y));
  const std::size_t x = ClampedOffset(line, m.CursorX());
  if (x == 0) {
    if (y > 0) joinWithPrevious(m, y);
    return std::nullopt;
  }
  // from is called only with x of 1 or more, as PreviousWordStart requires, and must return an
  // offset no greater than x.
  const std::size_t n = from(line, x);
  line.erase(n, x - n);
  m.SetLine(y, std::move(line));
  m.SetCursorX(static_cast<std::int64_t>(n));
  return std::nullopt;
}

}  // namespace

MaybeError InsertDeletePreviousWord(Model& m, const Params&) {
  return deleteBack(m, [](std::string_view line, std::size_t x) { return PreviousWordStart(line, x); });
}

MaybeError InsertDeleteToLineStart(Model& m, const Params&) {
  return deleteBack(m, [](std::string_view, std::size_t) { return std::size_t{0}; });
}

MaybeError InsertOneCommand(Model& m, const Params&) {
  m.SuspendInsertMode();
  m.SetInsertAfterCommand(true);
  return std::nullopt;
}

MaybeError InsertHome(Model& m, const Params&) {
  m.SetCursorX(0);
  return std::nullopt;
}

MaybeError InsertEnd(Model& m, const Params&) {
  m.SetCursorX(Len(m.Line(m.CursorY())));
  return std::nullopt;
}

std::string_view NextPastePiece(std::string_view text) {
  if (text[0] == '\n' || text[0] == '\t') return text.substr(0, 1);
  // With no break or tab left, the search gives npos and substr takes all the rest. "ab\tc" comes
  // out as "ab", a tab, then "c".
  return text.substr(0, text.find_first_of("\n\t"));
}

MaybeError InsertPastedText(Model& m, std::string_view text) {
  while (!text.empty()) {
    const std::string_view piece = NextPastePiece(text);
    text.remove_prefix(piece.size());
    if (piece == "\n") {
      (void)InsertLineBreak(m);
    } else {
      (void)InsertText(m, piece);
    }
  }
  return std::nullopt;
}

}  // namespace vell::action
