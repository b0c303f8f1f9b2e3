#include "motion/find_char.h"

#include <algorithm>

#include "core/character.h"
#include "tui/utf8.h"

namespace vell::motion {

FindKind Reversed(FindKind kind) {
  switch (kind) {
    case FindKind::To: return FindKind::ToBack;
    case FindKind::ToBack: return FindKind::To;
    case FindKind::Till: return FindKind::TillBack;
    case FindKind::TillBack: return FindKind::Till;
  }
  return kind;
}

bool IsForward(FindKind kind) { return kind == FindKind::To || kind == FindKind::Till; }

namespace {

// The whole character at i is the target: "e" does not find the e of an
// e with a combining mark.
bool matchesAt(std::string_view line, std::int64_t i, std::string_view target) {
  return line.substr(static_cast<std::size_t>(i), static_cast<std::size_t>(core::NextCharStart(line, i) - i)) == target;
}

}  // namespace

// Each step looks at one character of the line, and the count only decides
// how many matches to pass, so a huge count costs one pass over the line.
std::optional<std::int64_t> FindChar(std::string_view line, std::int64_t col, FindKind kind,
                                     std::string_view target, std::int64_t count, bool repeat) {
  const auto len = static_cast<std::int64_t>(line.size());
  if (target.empty() || len == 0) return std::nullopt;
  count = std::max<std::int64_t>(count, 1);
  // Starting from a character's first byte keeps the steps below on character starts, even if col
  // was past the end or inside a character.
  col = core::CharStartAt(line, std::clamp<std::int64_t>(col, 0, len - 1));
  const bool till = kind == FindKind::Till || kind == FindKind::TillBack;

  if (IsForward(kind)) {
    std::int64_t i = core::NextCharStart(line, col);
    // A repeated t would find the character it stands before again.
    if (till && repeat) i = core::NextCharStart(line, i);
    // In "a,b,c" from column 0, t with a comma matches at 1 and returns 0, so the cursor stays.
    // With repeat the walk starts at 2, matches at 3 and returns 2.
    for (; i < len; i = core::NextCharStart(line, i)) {
      // The count drops on a match alone, because && skips the decrement otherwise.
      if (matchesAt(line, i, target) && --count == 0) {
        return till ? core::PrevCharStart(line, i) : i;
      }
    }
    return std::nullopt;
  }
  if (col == 0) return std::nullopt;
  std::int64_t i = core::PrevCharStart(line, col);
  if (till && repeat) {
    if (i == 0) return std::nullopt;
    i = core::PrevCharStart(line, i);
  }
  // Column 0 is tested for a match before the loop gives up there. In "a,b,c" from column 4, T
  // with a comma matches at 3 and returns 4; with repeat it starts at 2, matches at 1 and returns
  // 2.
  for (;;) {
    if (matchesAt(line, i, target) && --count == 0) {
      return till ? core::NextCharStart(line, i) : i;
    }
    if (i == 0) return std::nullopt;
    i = core::PrevCharStart(line, i);
  }
}

std::optional<std::int64_t> RepeatFindChar(std::string_view line, std::int64_t col,
                                           const FindCharSearch& last, bool reverse,
                                           std::int64_t count) {
  // The reversed kind is used for this one search and not stored, so a later ; still goes the
  // original way.
  const FindKind kind = reverse ? Reversed(last.Kind) : last.Kind;
  return FindChar(line, col, kind, last.Target, count, true);
}


// ---- bound to keys ---------------------------------------------------------

namespace {

char32_t keyOf(FindKind kind) {
  switch (kind) {
    case FindKind::To: return U'f';
    case FindKind::ToBack: return U'F';
    case FindKind::Till: return U't';
    case FindKind::TillBack: return U'T';
  }
  return 0;
}

// The inverse of keyOf. A key that is none of the four gives nothing, which makes repeat fail
// quietly.
std::optional<FindKind> kindOf(char32_t key) {
  switch (key) {
    case U'f': return FindKind::To;
    case U'F': return FindKind::ToBack;
    case U't': return FindKind::Till;
    case U'T': return FindKind::TillBack;
    default: return std::nullopt;
  }
}

// An empty MaybeError means success here; without a column the cursor is not touched.
core::MaybeError land(core::Model& m, std::optional<std::int64_t> col) {
  if (!col) return core::QuietFailure();
  m.SetCursorX(*col);
  return std::nullopt;
}

// The search is kept even when it finds nothing, as ; then tries it again.
core::MaybeError find(core::Model& m, const core::Params& p, FindKind kind) {
  // Enter (a line break) and anything that is no character are never on
  // a line.
  if (p.Char == 0 || p.Char == U'\r' || p.Char == U'\n' || p.Char > 0x10ffff) return core::QuietFailure();
  std::string target;
  tui::utf8::Encode(p.Char, target);
  m.SetLastFind(core::LastFindChar{keyOf(kind), target});
  return land(m, FindChar(m.Line(m.CursorY()), m.CursorX(), kind, target, p.Count));
}

core::MaybeError repeat(core::Model& m, const core::Params& p, bool reverse) {
  const core::LastFindChar& last = m.LastFind();
  const auto kind = kindOf(last.Key);
  if (!kind) return core::QuietFailure();
  const FindCharSearch search{*kind, last.Target};
  return land(m, RepeatFindChar(m.Line(m.CursorY()), m.CursorX(), search, reverse, p.Count));
}

}  // namespace

core::MaybeError FindForward(core::Model& m, const core::Params& p) { return find(m, p, FindKind::To); }
core::MaybeError FindBackward(core::Model& m, const core::Params& p) { return find(m, p, FindKind::ToBack); }
core::MaybeError TillForward(core::Model& m, const core::Params& p) { return find(m, p, FindKind::Till); }
core::MaybeError TillBackward(core::Model& m, const core::Params& p) { return find(m, p, FindKind::TillBack); }
core::MaybeError RepeatFind(core::Model& m, const core::Params& p) { return repeat(m, p, false); }
core::MaybeError RepeatFindReversed(core::Model& m, const core::Params& p) { return repeat(m, p, true); }

}  // namespace vell::motion
