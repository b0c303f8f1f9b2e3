#include "action/char_replace.h"

#include <algorithm>
#include <tuple>
#include <string>
#include <utility>
#include <vector>

#include "core/budget.h"
#include "core/offsets.h"
#include "core/span_text.h"
#include "core/character.h"
#include "transform/outcome.h"
#include "transform/replace_char.h"
#include "tui/utf8.h"

namespace vell::action {

namespace {

// The bytes p.Char stands for: enter as a line break, nothing for a key
// that is no character.
std::string replacementOf(const core::Params& p) {
  std::string out;
  // Zero or a value above the Unicode limit leaves the result empty, which both callers treat as a
  // quiet failure.
  if (p.Char != 0 && p.Char <= 0x10ffff) tui::utf8::Encode(p.Char, out);
  return out;
}

bool breaksLine(const std::string& r) { return r == "\r" || r == "\n"; }

// The bytes from..to of line with each character in between made r.
std::string replaced(std::string_view line, std::int64_t from, std::int64_t to, const std::string& r) {
  std::string out(line.substr(0, static_cast<std::size_t>(from)));
  // Steps by character, not by byte: a range of 3 bytes holding a two-byte and a one-byte
  // character adds r twice.
  for (std::int64_t i = from; i < to; i = core::NextCharStart(line, i)) out += r;
  out.append(line.substr(static_cast<std::size_t>(to)));
  return out;
}

}  // namespace

core::MaybeError ReplaceChar(core::Model& m, const core::Params& p) {
  const std::string r = replacementOf(p);
  if (r.empty()) return core::QuietFailure();
  const std::int64_t y = m.CursorY();
  auto out = transform::ReplaceChars(m.Line(y), m.CursorX(), p.Count, r);
  if (!out) {
    // Past the line's end there is nothing to replace: no message, as
    // users of modal editors expect; only a result too large is reported.
    if (out.Error == transform::kTooLongMessage) return core::Error{out.Error};
    return core::QuietFailure();
  }
  // An upper bound on the added bytes, since the bytes that go away are not subtracted.
  const std::int64_t growth = core::SatMul(std::max<std::int64_t>(p.Count, 1), core::Len(r));
  if (!core::FitsBudget(m, growth, 1)) return core::Error{core::BudgetMessage()};
  core::NewLines l;
  l.Moved = std::move(out.Value->Lines);
  (void)m.Replace(y, 1, std::move(l));
  m.SetCursorY(y + out.Value->CursorLine);
  m.SetCursorX(out.Value->CursorCol);
  return std::nullopt;
}

core::MaybeError ReplaceSelection(core::Model& m, const core::Params& p) {
  const std::string r = replacementOf(p);
  const core::Span s = core::Inclusive(core::VisualSpan(m));
  m.SetMode(core::NormalMode);
  if (r.empty() || breaksLine(r)) return core::QuietFailure();
  const std::int64_t first = core::ClampLine(m, s.From.Line);
  const std::int64_t last = core::ClampLine(m, s.To.Line);
  // Every byte could be a character of its own that r replaces.
  std::int64_t bytes = 0;
  for (std::int64_t y = first; y <= last; ++y) bytes = core::SatAdd(bytes, core::Len(m.Line(y)));
  if (!core::FitsBudget(m, core::SatMul(bytes, core::Len(r) - 1), 0)) return core::Error{core::BudgetMessage()};

  std::vector<std::string> lines;
  lines.reserve(static_cast<std::size_t>(last - first + 1));
  const std::int64_t tabStop = core::TabStopOf(m);
  const core::CellRange cells = s.Kind == core::SpanKind::Block ? core::BlockCellsOf(m, s) : core::CellRange{};
  for (std::int64_t y = first; y <= last; ++y) {
    const std::string_view line = m.Line(y);
    const std::int64_t n = core::Len(line);
    std::int64_t from = 0;
    std::int64_t to = n;
    switch (s.Kind) {
      case core::SpanKind::Lines: break;
      case core::SpanKind::Block: {
        std::tie(from, to) = core::BlockBytes(line, cells, tabStop);
        break;
      }
      default:
        if (y == s.From.Line) from = s.From.Col;
        if (y == s.To.Line) to = core::NextCharStart(line, core::CharStartAt(line, s.To.Col));
        break;
    }
    from = core::CharStartAt(line, std::clamp<std::int64_t>(from, 0, n));
    to = std::clamp<std::int64_t>(to, from, n);
    lines.push_back(replaced(line, from, to, r));
  }
  core::NewLines l;
  l.Moved = std::move(lines);
  (void)m.Replace(first, last - first + 1, std::move(l));
  m.SetCursorY(first);
  std::int64_t col = s.From.Col;
  if (s.Kind == core::SpanKind::Lines) col = 0;
  if (s.Kind == core::SpanKind::Block) col = core::BlockBytes(m.Line(first), cells, tabStop).first;
  m.SetCursorX(col);
  m.ClampCursorX();
  return std::nullopt;
}

}  // namespace vell::action
