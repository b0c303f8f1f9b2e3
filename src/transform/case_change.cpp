/*
 * Changes letter case code point by code point through utf8proc and rebuilds whole lines around
 * the changed part. ChangeCase does the mapping; changedLine cuts a line into head, changed middle
 * and tail, and both ToggleCase and ChangeCaseInSpan go through it, so byte columns are clamped
 * and widened to whole characters in one place. The results are new strings and the source text is
 * left alone. A mapping can change the byte length, so columns of the old line must not be used on
 * the new one.
 */
#include "transform/case_change.h"

#include <algorithm>

#include <utf8proc.h>

#include "core/character.h"

namespace vell::transform {

namespace {

// Unicode's simple uppercase mapping, one code point for one: the sharp
// s has none and stays (the library would give the capital sharp s,
// which the default mapping never makes).
utf8proc_int32_t upper(utf8proc_int32_t cp) { return cp == 0xDF ? cp : utf8proc_toupper(cp); }

// Toggle asks for the lowercase form first: if it differs, the code point had a lowercase to go
// to, otherwise uppercase is tried. So A gives a, a gives A, and 5 stays 5 because neither mapping
// moves it.
utf8proc_int32_t mapped(utf8proc_int32_t cp, CaseChange change) {
  switch (change) {
    case CaseChange::Lower: return utf8proc_tolower(cp);
    case CaseChange::Upper: return upper(cp);
    case CaseChange::Toggle: {
      const utf8proc_int32_t lower = utf8proc_tolower(cp);
      return lower != cp ? lower : upper(cp);
    }
  }
  return cp;
}

// The end of the range [from, to) moved out to the end of the character
// it falls inside, so a change never splits one.
std::int64_t toCharEnd(std::string_view line, std::int64_t to) {
  // A boundary that already lies on a character start is kept. In a line of a one-byte and then a
  // two-byte character, 2 falls inside the second, whose start 1 is below 2, so the end becomes 3.
  const std::int64_t start = core::CharStartAt(line, to);
  return start < to ? core::NextCharStart(line, start) : to;
}

std::string changedLine(std::string_view line, std::int64_t from, std::int64_t to, CaseChange change) {
  const auto len = static_cast<std::int64_t>(line.size());
  from = core::CharStartAt(line, std::clamp<std::int64_t>(from, 0, len));
  to = toCharEnd(line, std::clamp<std::int64_t>(to, 0, len));
  std::string out(line.substr(0, static_cast<std::size_t>(from)));
  if (from < to) out += ChangeCase(line.substr(static_cast<std::size_t>(from), static_cast<std::size_t>(to - from)), change);
  // With from past to, nothing is changed; taking the larger of the two keeps the bytes between
  // them from being copied twice.
  out += line.substr(static_cast<std::size_t>(std::max(from, to)));
  return out;
}

}  // namespace

std::string ChangeCase(std::string_view text, CaseChange change) {
  std::string out;
  out.reserve(text.size());
  const auto len = static_cast<std::int64_t>(text.size());
  const auto* bytes = reinterpret_cast<const utf8proc_uint8_t*>(text.data());
  for (std::int64_t i = 0; i < len;) {
    const std::int64_t n = core::CodePointLength(text, i);
    utf8proc_int32_t cp = -1;
    // A byte of 0x80 or above that stands alone is not valid UTF-8, so it is not decoded; cp stays
    // negative and the byte is copied as it is.
    if (n > 1 || bytes[i] < 0x80) utf8proc_iterate(bytes + i, n, &cp);
    if (cp < 0) {
      out.append(text.substr(static_cast<std::size_t>(i), static_cast<std::size_t>(n)));
    } else {
      utf8proc_uint8_t buf[4];
      const utf8proc_ssize_t m = utf8proc_encode_char(mapped(cp, change), buf);
      out.append(reinterpret_cast<const char*>(buf), static_cast<std::size_t>(m));
    }
    i += n;
  }
  return out;
}

CaseToggled ToggleCase(std::string_view line, std::int64_t col, std::int64_t count) {
  const auto len = static_cast<std::int64_t>(line.size());
  if (len == 0) return {std::string(), 0};
  const std::int64_t start = core::CharStartAt(line, std::clamp<std::int64_t>(col, 0, len - 1));
  std::int64_t end = start;
  // Stops at the line's end, so a huge count costs one pass over it.
  for (std::int64_t i = 0; i < std::max<std::int64_t>(count, 1) && end < len; ++i) {
    end = core::NextCharStart(line, end);
  }
  CaseToggled out;
  out.Line = changedLine(line, start, end, CaseChange::Toggle);
  const auto newLen = static_cast<std::int64_t>(out.Line.size());
  // Where the untouched rest of the line now starts.
  const std::int64_t after = newLen - (len - end);
  out.CursorCol = after < newLen ? after : core::PrevCharStart(out.Line, newLen);
  return out;
}

std::vector<std::string> ChangeCaseInSpan(const core::LineSource& text, const core::Span& span, CaseChange change,
                                          std::int64_t tabStop) {
  std::vector<std::string> out;
  const std::int64_t lines = text.LineCount();
  if (lines <= 0) return out;
  const std::int64_t first = std::clamp<std::int64_t>(span.From.Line, 0, lines - 1);
  const std::int64_t last = std::clamp<std::int64_t>(span.To.Line, first, lines - 1);
  for (std::int64_t y = first; y <= last; ++y) {
    const std::string_view line = text.Line(y);
    const auto len = static_cast<std::int64_t>(line.size());
    std::int64_t from = 0;
    std::int64_t to = len;
    switch (span.Kind) {
      case core::SpanKind::Lines: break;
      case core::SpanKind::CharExclusive:
      case core::SpanKind::CharInclusive:
        // The columns bound only the span's own first and last lines; lines between them are
        // changed in full.
        if (y == span.From.Line) from = span.From.Col;
        if (y == span.To.Line) {
          to = span.To.Col;
          if (span.Kind == core::SpanKind::CharInclusive) {
            // The inclusive end becomes an exclusive one by stepping over the character it is on:
            // column 1 in abc gives 2.
            to = core::NextCharStart(line, core::CharStartAt(line, std::clamp<std::int64_t>(to, 0, len)));
          }
        }
        break;
      case core::SpanKind::Block: {
        core::CellRange cells = core::BlockCells(text.Line(first), span.From.Col, text.Line(last),
                                                 span.To.Col, tabStop);
        // With no right edge, each line is changed through to its own end, however long it is.
        if (span.ToLineEnds) cells.Right = INT64_MAX;
        const auto bytes = core::BlockBytes(line, cells, tabStop);
        from = bytes.first;
        to = bytes.second;
        break;
      }
    }
    out.push_back(changedLine(line, from, to, change));
  }
  return out;
}

}  // namespace vell::transform
