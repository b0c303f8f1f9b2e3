// :g and :v : a colon command on every line that matches, or does not.
//
// The lines are marked first, then the command runs on each one still
// there. The marks follow the edits the command makes (MarkTracker), so a
// command may add, delete or move lines anywhere; `:g/pat/d`, the common
// case, deletes the marked lines in one pass instead.
#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "command/line_commands.h"
#include "command/line_edit.h"
#include "command/mark_tracker.h"
#include "command/registry.h"
#include "core/model_lines.h"
#include "motion/search.h"
#include "search/find.h"
#include "search/global.h"
#include "search/search_state.h"

namespace vell::command {

using core::Error;
using core::MaybeError;
using core::Model;

namespace {

bool isDelete(std::string_view command) {
  command = TrimBlanks(command);
  return command == "d" || command == "de" || command == "del" || command == "dele" ||
         command == "delet" || command == "delete";
}

// Deletes the marked lines (ascending) with one Replace from the first to
// the last, the lines between kept (copied once); the unnamed register
// gets the last line deleted, as if they were deleted one by one.
void deleteMarked(Model& m, const std::vector<std::int64_t>& marks) {
  const std::int64_t first = marks.front(), last = marks.back();
  std::vector<std::string> kept;
  kept.reserve(static_cast<std::size_t>(last - first + 1) - marks.size());
  std::size_t next = 0;
  for (std::int64_t i = first; i <= last; ++i) {
    if (next < marks.size() && marks[next] == i) {
      ++next;
    } else {
      kept.emplace_back(m.Line(i));
    }
  }
  const auto keptCount = static_cast<std::int64_t>(kept.size());
  const core::SharedLines removed = m.Replace(first, last - first + 1, core::NewLines{std::move(kept), nullptr, 0});
  if (m.LineCount() == 0) m.InsertLine(0, "");
  PlaceOnLine(m, first + keptCount);
  if (removed && !removed->empty()) {
    m.UpdateDefaultRegister(core::LinewiseRegister, std::vector<std::string>{removed->back()});
  }
}

MaybeError runGlobal(Model& m, const Range& range, std::string_view args, bool inverted) {
  if (CurrentGlobal != nullptr) return Error{"Cannot do :global recursively"};
  const search::ParsedGlobal parsed = search::ParseGlobal(args, inverted);
  if (!parsed.Value) return Error{parsed.Error};
  search::GlobalCommand g = *parsed.Value;
  core::SearchState& st = m.Search();
  if (g.Pattern.empty()) {
    if (st.LastPattern.empty()) return Error{"No previous pattern"};
    g.Pattern = st.LastPattern;
  }
  std::string error;
  const auto pattern = search::Pattern::Compile(g.Pattern, motion::SearchOptions(m), error);
  if (!pattern) return Error{error};
  st.LastPattern = g.Pattern;
  st.Highlight = true;
  // No range: every line.
  const std::int64_t first = range.Given ? range.First : 0;
  const std::int64_t last = range.Given ? range.Last : m.LineCount() - 1;
  const core::ModelLines lines(m);
  std::vector<std::int64_t> marks = search::LinesMatching(*pattern, lines, first, last, g.Inverted);
  if (marks.empty()) {
    if (g.Inverted) return Error{"Pattern found in every line: " + g.Pattern};
    return Error{search::NotFoundMessage(g.Pattern)};
  }
  if (g.Command.empty()) {
    // Nothing to run: the cursor goes to the last line found.
    PlaceOnLine(m, marks.back());
    return std::nullopt;
  }
  if (isDelete(g.Command)) {
    deleteMarked(m, marks);
    return std::nullopt;
  }
  GlobalTally tally;
  CurrentGlobal = &tally;
  MarkTracker tracker(std::move(marks));
  // The marks follow the changes of the buffer they were found in.
  core::ChangeReader changes(m.Text());
  auto follow = [&] {
    changes.CatchUp([&](const core::ChangeRecord& r) {
      const core::ChangeRecord::Lines s = r.Span();
      tracker.Replaced(s.First, s.Removed, s.Inserted);
    });
  };
  MaybeError err;
  for (;;) {
    follow();
    auto line = tracker.Next();
    if (!line) break;
    if (*line >= m.LineCount()) break;
    m.SetCursorY(*line);
    m.SetCursorX(0);
    err = DefaultRegistry().Execute(m, g.Command);
    if (err || m.QuitRequested()) break;
  }
  CurrentGlobal = nullptr;
  if (err) return err;
  if (tally.Lines > 0) {
    m.SetCommandOutput(search::SubstitutionSummary(tally.Substitutions, tally.Lines, tally.CountOnly));
  }
  return std::nullopt;
}

}  // namespace

MaybeError cmdGlobal(Model& m, const Range& r, std::string_view args) {
  return runGlobal(m, r, args, false);
}

MaybeError cmdVglobal(Model& m, const Range& r, std::string_view args) {
  return runGlobal(m, r, args, true);
}

}  // namespace vell::command
