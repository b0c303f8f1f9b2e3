/*
 * Turns a span into the lines and bytes it covers, to copy them or to take them out of the buffer.
 * SpanText and CutSpan both begin with Inclusive and rows and then branch on the kind, so the two
 * agree on where a span ends. A block becomes one range of screen cells, from which BlockBytes
 * finds the bytes of each line. Characterwise ends go through endPast, which keeps a character of
 * several bytes whole.
 */
#include "core/span_text.h"

#include <algorithm>
#include <utility>

#include "core/budget.h"
#include "core/character.h"
#include "core/offsets.h"

namespace vell::core {

Span Inclusive(Span s) {
  if (s.Kind == SpanKind::CharExclusive) {
    // The end is left out on every kind of span: over lines an end at
    // column 0 takes the line break before it and nothing of its line.
    s.Kind = SpanKind::CharInclusive;
    // On one line an exclusive span from 3 to 3 becomes 3 to 2, which IsEmpty recognises. An end
    // at column 0 becomes -1, which endPast turns into 0.
    s.To.Col = SatSub(s.To.Col, 1);
  }
  return s;
}

Span VisualSpan(Model& m) {
  const Mode mode = m.Mode();
  const SpanKind kind = mode == VisualLineMode    ? SpanKind::Lines
                        : mode == VisualBlockMode ? SpanKind::Block
                                                  : SpanKind::CharInclusive;
  Span s = MakeSpan(kind, Position{m.AnchorY(), m.AnchorX()}, Position{m.CursorY(), m.CursorX()});
  s.ToLineEnds = kind == SpanKind::Block && m.BlockToLineEnds();
  return s;
}

bool IsEmpty(const Span& s) {
  return s.Kind == SpanKind::CharInclusive && s.From.Line == s.To.Line && s.To.Col < s.From.Col;
}

namespace {

// The byte past an inclusive end at col: past the whole character that
// holds that byte (a selection ending on a character of several bytes
// takes all of them), or col + 1 off the line's characters.
std::int64_t endPast(std::string_view line, std::int64_t col) {
  // The -1 left by Inclusive gives 0, so nothing of that line is taken. On a line that is one
  // character of two bytes, ends 0 and 1 both give 2.
  if (col < 0 || col >= static_cast<std::int64_t>(line.size())) return SatAdd(col, 1);
  return NextCharStart(line, CharStartAt(line, col));
}

struct Rows {
  std::int64_t Top;
  std::int64_t Bottom;
};

Rows rows(Model& m, const Span& s) {
  return {ClampLine(m, std::min(s.From.Line, s.To.Line)), ClampLine(m, std::max(s.From.Line, s.To.Line))};
}

}  // namespace

// At least 1 even when the option is 0 or negative, so cells are never counted with a tab stop of
// no width.
std::int64_t TabStopOf(Model& m) { return std::max<std::int64_t>(m.Settings().TabSize, 1); }

CellRange BlockCellsOf(Model& m, const Span& s) {
  // The corners are measured on the buffer's present text, so an edit to either corner line can
  // change the answer.
  CellRange c = BlockCells(m.Line(ClampLine(m, s.From.Line)), s.From.Col, m.Line(ClampLine(m, s.To.Line)), s.To.Col,
                           TabStopOf(m));
  if (s.ToLineEnds) c.Right = INT64_MAX;
  return c;
}

std::vector<std::string> SpanText(Model& m, const Span& span) {
  const Span s = Inclusive(span);
  std::vector<std::string> out;
  const Rows r = rows(m, s);
  switch (s.Kind) {
    case SpanKind::Lines:
      out.reserve(static_cast<std::size_t>(r.Bottom - r.Top + 1));
      for (std::int64_t y = r.Top; y <= r.Bottom; ++y) out.emplace_back(m.Line(y));
      break;
    case SpanKind::Block: {
      const CellRange c = BlockCellsOf(m, span);
      const std::int64_t tabStop = TabStopOf(m);
      out.reserve(static_cast<std::size_t>(r.Bottom - r.Top + 1));
      for (std::int64_t y = r.Top; y <= r.Bottom; ++y) {
        const std::string_view text = m.Line(y);
        const auto [from, to] = BlockBytes(text, c, tabStop);
        out.push_back(Slice(text, from, to));
      }
      break;
    }
    default:
      if (s.From.Line == s.To.Line) {
        out.push_back(Slice(m.Line(s.From.Line), s.From.Col, endPast(m.Line(s.From.Line), s.To.Col)));
        break;
      }
      out.reserve(static_cast<std::size_t>(r.Bottom - r.Top + 1));
      {
        const std::string_view first = m.Line(r.Top);
        out.emplace_back(first.substr(ClampedOffset(first, s.From.Col)));
      }
      for (std::int64_t y = r.Top + 1; y < r.Bottom; ++y) out.emplace_back(m.Line(y));
      out.push_back(Slice(m.Line(r.Bottom), 0, endPast(m.Line(r.Bottom), s.To.Col)));
      break;
  }
  return out;
}

SharedLines CutSpan(Model& m, const Span& span) {
  const Span s = Inclusive(span);
  const Rows r = rows(m, s);
  switch (s.Kind) {
    case SpanKind::Lines: {
      return m.TakeLines(r.Top, r.Bottom - r.Top + 1);
    }
    case SpanKind::Block: {
      std::vector<std::string> out = SpanText(m, span);
      // The cells are fixed before the first line changes; worked out again inside the loop, they
      // would be measured on corner lines already cut.
      const CellRange c = BlockCellsOf(m, span);
      const std::int64_t tabStop = TabStopOf(m);
      for (std::int64_t y = r.Top; y <= r.Bottom; ++y) {
        const std::string_view text = m.Line(y);
        const auto [from, to] = BlockBytes(text, c, tabStop);
        if (from >= to) continue;
        std::string next(text);
        next.erase(static_cast<std::size_t>(from), static_cast<std::size_t>(to - from));
        m.SetLine(y, std::move(next));
      }
      return std::make_shared<const std::vector<std::string>>(std::move(out));
    }
    default: {
      // Copied before the edit, from the lines about to change. s is already inclusive, so
      // SpanText does not move its end a second time.
      std::vector<std::string> out = SpanText(m, s);
      if (s.From.Line == s.To.Line) {
        std::string text(m.Line(s.From.Line));
        const std::size_t from = ClampedOffset(text, s.From.Col);
        const std::size_t cut = ClampedOffset(text, endPast(text, s.To.Col));
        // For an empty span the cut is not past the start, and nothing is erased.
        if (from < cut) text.erase(from, cut - from);
        m.SetLine(s.From.Line, std::move(text));
        return std::make_shared<const std::vector<std::string>>(std::move(out));
      }
      const std::string_view first = m.Line(r.Top);
      const std::string_view last = m.Line(r.Bottom);
      NewLines joined;
      joined.Moved.emplace_back(first.substr(0, ClampedOffset(first, s.From.Col)));
      joined.Moved.front() += last.substr(ClampedOffset(last, endPast(last, s.To.Col)));
      m.Replace(r.Top, r.Bottom - r.Top + 1, std::move(joined));
      return std::make_shared<const std::vector<std::string>>(std::move(out));
    }
  }
}

}  // namespace vell::core
