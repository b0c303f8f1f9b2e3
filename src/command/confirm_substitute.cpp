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
#include "core/budget.h"
#include "search/find.h"
#include "search/joined_lines.h"
#include "search/search_state.h"
#include "search/substitute.h"
#include "search/utf8.h"

namespace vell::command {

using core::Error;
using core::MaybeError;
using core::Model;

namespace {

// Lines a match over line breaks may start on, searched in one piece of
// joined text (with the lines it may run into).
constexpr std::int64_t kJoinedWindow = 64;

// Notes the match found in `text` (whose first line is `first`), its
// place on the lines worked out from the line breaks in it; the text is
// kept when it is lines joined.
void noteMatch(search::ConfirmState& c, std::string_view text, bool joined, std::int64_t first,
               search::LineMatch found) {
  std::int64_t line = first, lineStart = 0;
  std::int64_t beginLine = first, beginCol = found.Begin;
  for (std::int64_t i = 0; i < found.End; ++i) {
    if (i == found.Begin) {
      beginLine = line;
      beginCol = i - lineStart;
    }
    if (text[static_cast<std::size_t>(i)] == '\n') {
      ++line;
      lineStart = i + 1;
    }
  }
  if (found.Begin == found.End) {
    // An empty match: where it stands (the loop above never reached it).
    beginLine = line;
    beginCol = found.Begin - lineStart;
  }
  c.Line = beginLine;
  c.EndLine = line;
  c.EndCol = found.End - lineStart;
  c.At = {beginCol, c.EndLine == c.Line ? c.EndCol : beginCol + 1};
  c.Joined = joined;
  if (joined) c.Text.assign(text);
  c.Match = found;
  if (c.Groups.empty()) c.Groups.assign(1, found);
}

// The next match from `col` of `line` on that starts on a line of the
// range; the state then holds it. A pattern that may match line breaks
// is searched over the lines joined.
bool findFrom(Model& m, search::ConfirmState& c, std::int64_t line, std::int64_t col) {
  const int lastGroup = search::LastGroupOf(c.With.With);
  const int breaks = c.Pattern->LineBreaks();
  for (; line <= std::min(c.LastLine, m.LineCount() - 1); ++line, col = 0) {
    if (breaks == 0) {
      const std::string_view text = m.Line(line);
      if (col > static_cast<std::int64_t>(text.size())) continue;
      const search::TextPlace place{line, nullptr};
      auto found = c.Pattern->NextWithGroups(text, col, &c.Groups, lastGroup, &place);
      if (found && found->Begin == found->End && line == c.NoEmptyLine && found->Begin == c.NoEmptyCol) {
        const std::int64_t on = found->Begin + search::CharLength(text, static_cast<std::size_t>(found->Begin));
        found = on > static_cast<std::int64_t>(text.size()) ? std::nullopt
                                                            : c.Pattern->NextWithGroups(text, on, &c.Groups, lastGroup, &place);
      }
      if (!found) continue;
      noteMatch(c, text, false, line, *found);
      return true;
    }
    // Matches may start on lines line .. upto.
    const std::int64_t upto = std::min({c.LastLine, m.LineCount() - 1, core::SatAdd(line, kJoinedWindow - 1)});
    const core::ModelLines lines(m);
    const search::JoinedLines joined(lines, line, std::min(m.LineCount() - 1, core::SatAdd(upto, breaks)));
    const std::int64_t from = joined.OffsetOf({line, col});
    if (from <= static_cast<std::int64_t>(joined.Text().size())) {
      const std::string_view t = joined.Text();
      auto found = c.Pattern->NextWithGroups(t, from, &c.Groups, lastGroup, &joined.Place());
      if (found && found->Begin == found->End && joined.PositionOf(found->Begin) == core::Position{c.NoEmptyLine, c.NoEmptyCol}) {
        const auto at = static_cast<std::size_t>(found->Begin);
        const std::int64_t on = found->Begin + (at < t.size() && t[at] == '\n' ? 1 : search::CharLength(t, at));
        found = on > static_cast<std::int64_t>(t.size()) ? std::nullopt
                                                         : c.Pattern->NextWithGroups(t, on, &c.Groups, lastGroup, &joined.Place());
      }
      if (found && joined.PositionOf(found->Begin).Line <= upto) {
        noteMatch(c, joined.Text(), true, joined.First(), *found);
        return true;
      }
    }
    line = upto;  // the loop goes on after it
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

// Replaces the match asked about; where the search goes on. A match over
// line breaks takes them with it; a replacement with breaks adds lines.
std::pair<std::int64_t, std::int64_t> replace(Model& m, search::ConfirmState& c) {
  const std::string_view text = c.Joined ? std::string_view(c.Text) : m.Line(c.Line);
  // Built whole with its line breaks (a group over lines holds them too),
  // then split into lines.
  std::string whole(m.Line(c.Line).substr(0, static_cast<std::size_t>(c.At.Begin)));
  search::AppendReplacement(whole, text, c.With.With, c.Groups, c.Match, [](std::string& out) { out += '\n'; });
  const std::size_t lastBreak = whole.rfind('\n');
  const auto resume = static_cast<std::int64_t>(whole.size() - (lastBreak == std::string::npos ? 0 : lastBreak + 1));
  const std::string_view endLine = m.Line(c.EndLine);
  whole += endLine.substr(std::min(static_cast<std::size_t>(c.EndCol), endLine.size()));
  std::vector<std::string> made;
  for (std::size_t b = 0;;) {
    const std::size_t e = whole.find('\n', b);
    if (e == std::string::npos) {
      made.emplace_back(whole.substr(b));
      break;
    }
    made.emplace_back(whole.substr(b, e - b));
    b = e + 1;
  }
  const std::int64_t removed = c.EndLine - c.Line + 1;
  const auto now = static_cast<std::int64_t>(made.size());
  if (now == 1 && removed == 1) {
    m.SetLine(c.Line, std::move(made.front()));
  } else {
    m.Replace(c.Line, removed, core::NewLines{std::move(made), nullptr, 0});
  }
  ++c.Count;
  if (c.LastChanged < c.Line) ++c.Lines;
  const std::int64_t line = c.Line + now - 1;  // where the replacement ends
  c.LastChanged = line;
  c.LastLine += now - removed;
  c.NoEmptyLine = line;
  c.NoEmptyCol = resume;
  // One match a line: the rest of this line is another line's when the
  // match took a line break with it.
  if (!c.With.Global) return removed > 1 ? std::pair{line, resume} : std::pair{line + 1, std::int64_t{0}};
  return {line, resume};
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
      if (c.EndLine > c.Line) {
        // Past the match, on the line it ended on.
        c.NoEmptyLine = c.EndLine;
        c.NoEmptyCol = c.EndCol;
        next({c.EndLine, c.EndCol});
        return;
      }
      if (c.At.Begin < c.At.End) {
        c.NoEmptyLine = c.Line;
        c.NoEmptyCol = c.At.End;
      }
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
