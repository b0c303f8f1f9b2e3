// :s with the `c` flag: each match is shown, highlighted, and the answer
// decides: y replace it, n skip it, a replace it and all the rest, q (or
// esc) stop, l replace it and stop; ctrl+e and ctrl+y scroll the view.
// The whole session is one undo step.
#include <algorithm>
#include <string>
#include <vector>

#include "command/line_commands.h"
#include "command/line_edit.h"
#include "core/model_lines.h"
#include "search/find.h"
#include "search/search_state.h"
#include "search/substitute.h"
#include "search/utf8.h"

namespace vell::command {

using core::Error;
using core::MaybeError;
using core::Model;

namespace {

// The next match from `col` of `line` on, up to the range's end; the
// state then holds it.
bool findFrom(Model& m, search::ConfirmState& c, std::int64_t line, std::int64_t col) {
  const int lastGroup = search::LastGroupOf(c.With.With);
  for (; line <= std::min(c.LastLine, m.LineCount() - 1); ++line, col = 0) {
    const std::string_view text = m.Line(line);
    if (col > static_cast<std::int64_t>(text.size())) continue;
    const search::TextPlace place{line, nullptr};
    const auto found = c.Pattern->NextWithGroups(text, col, &c.Groups, lastGroup, &place);
    if (!found) continue;
    c.Line = line;
    c.At = *found;
    if (c.Groups.empty()) c.Groups.assign(1, *found);
    return true;
  }
  return false;
}

void ask(Model& m, const search::ConfirmState& c) {
  m.SetCursorY(c.Line);
  m.SetCursorX(c.At.Begin);
  m.SetCommandError(std::nullopt);
  m.SetCommandOutput("replace with " + c.With.WithText + " (y/n/a/q/l/^E/^Y)?");
}

void finish(Model& m) {
  search::ConfirmState c = std::move(*m.Search().Confirm);
  m.Search().Confirm.reset();
  if (c.Count == 0) {
    m.SetCommandOutput("");
    return;
  }
  PlaceOnLine(m, c.LastChanged);
  m.SetCommandOutput(search::SubstitutionSummary(c.Count, c.Lines, false));
}

// Replaces the match asked about; where the search goes on.
std::pair<std::int64_t, std::int64_t> replace(Model& m, search::ConfirmState& c) {
  const std::string_view text = m.Line(c.Line);
  std::vector<std::string> made;
  std::string current(text.substr(0, static_cast<std::size_t>(c.At.Begin)));
  search::AppendReplacement(current, text, c.With.With, c.Groups, c.At, [&](std::string& out) {
    made.push_back(out);
    out.clear();
  });
  const auto resume = static_cast<std::int64_t>(current.size());
  current += text.substr(static_cast<std::size_t>(c.At.End));
  made.push_back(std::move(current));
  const auto added = static_cast<std::int64_t>(made.size()) - 1;
  if (added == 0) {
    m.SetLine(c.Line, std::move(made.front()));
  } else {
    m.Replace(c.Line, 1, core::NewLines{std::move(made), nullptr, 0});
  }
  ++c.Count;
  if (c.LastChanged < c.Line) ++c.Lines;
  const std::int64_t line = c.Line + added;
  c.LastChanged = line;
  c.LastLine += added;
  const bool empty = c.At.Begin == c.At.End;
  if (!c.With.Global) return {line + 1, 0};
  return {line, empty ? resume + 1 : resume};
}

}  // namespace

MaybeError StartConfirmedSubstitution(Model& m, const search::Pattern& pattern, const search::Substitution& sub,
                                      std::int64_t first, std::int64_t last) {
  search::ConfirmState c;
  c.Pattern = pattern;
  c.With = sub;
  c.LastLine = last;
  if (!findFrom(m, c, first, 0)) {
    if (sub.NoError) return std::nullopt;
    return Error{search::NotFoundMessage(sub.Pattern)};
  }
  m.Search().Confirm = std::move(c);
  ask(m, *m.Search().Confirm);
  return std::nullopt;
}

void AnswerConfirm(Model& m, tui::Key key) {
  search::ConfirmState& c = *m.Search().Confirm;
  const auto next = [&](std::pair<std::int64_t, std::int64_t> from) {
    if (findFrom(m, c, from.first, from.second)) {
      ask(m, c);
    } else {
      finish(m);
    }
  };
  if (key == tui::Key(U'e', tui::kCtrl) || key == tui::Key(U'y', tui::kCtrl)) {
    const std::int64_t by = key.Code() == U'e' ? 1 : -1;
    m.SetScrollY(std::clamp<std::int64_t>(m.ScrollY() + by, 0, std::max<std::int64_t>(m.LineCount() - 1, 0)));
    return;
  }
  if (key.Is(tui::NamedKey::Esc)) {
    finish(m);
    return;
  }
  if (!key.IsText()) return;
  switch (key.Code()) {
    case U'y': next(replace(m, c)); return;
    case U'l':
      replace(m, c);
      finish(m);
      return;
    case U'n': {
      const std::int64_t after =
          c.At.Begin == c.At.End
              ? c.At.Begin + static_cast<std::int64_t>(search::CharLength(m.Line(c.Line), static_cast<std::size_t>(c.At.Begin)))
              : c.At.End;
      next(c.With.Global ? std::pair{c.Line, std::max(after, c.At.Begin + 1)} : std::pair{c.Line + 1, std::int64_t{0}});
      return;
    }
    case U'a': {
      std::pair<std::int64_t, std::int64_t> from = replace(m, c);
      while (findFrom(m, c, from.first, from.second)) from = replace(m, c);
      finish(m);
      return;
    }
    case U'q': finish(m); return;
    default: return;
  }
}

}  // namespace vell::command
