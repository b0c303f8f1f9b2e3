// :s and & : substitution over a range of lines.
#include <algorithm>
#include <string>
#include <vector>

#include "command/line_commands.h"
#include "command/line_edit.h"
#include "command/registry.h"
#include "motion/search.h"
#include "search/find.h"
#include "search/substitute.h"

namespace vell::command {

using core::Error;
using core::MaybeError;
using core::Model;

MaybeError cmdSubstitute(Model& m, const Range& range, std::string_view args) {
  const search::ParsedSubstitution parsed = search::ParseSubstitute(args);
  if (!parsed.Value) return Error{parsed.Error};
  search::Substitution sub = *parsed.Value;
  core::SearchState& st = m.Search();
  if (sub.Repeat) {
    // :s alone: the last substitution, with the flags given now.
    if (!st.LastSubstitution) return Error{"No previous substitution"};
    search::Substitution again = *st.LastSubstitution;
    again.Global = sub.Global;
    again.CountOnly = sub.CountOnly;
    again.IgnoreCase = sub.IgnoreCase;
    again.Count = sub.Count;
    again.Repeat = false;
    sub = std::move(again);
  }
  if (sub.Pattern.empty()) {
    if (st.LastPattern.empty()) return Error{"No previous pattern"};
    sub.Pattern = st.LastPattern;
  }
  Range r = range;
  if (sub.Count) {
    r.First = r.Last;
    r.Last = std::min(r.Last + std::min<std::int64_t>(*sub.Count, INT64_MAX / 4) - 1, m.LineCount() - 1);
  }
  std::string error;
  const auto pattern =
      search::Pattern::Compile(sub.Pattern, search::CaseOptions(motion::SearchOptions(m), sub), error);
  if (!pattern) return Error{error};
  st.LastSubstitution = sub;
  st.LastPattern = sub.Pattern;
  st.Highlight = true;

  // The new text of the lines from the first changed one to the last, put
  // in with one Replace: the lines between changed ones are copied, but
  // none is recorded twice, however many lines change.
  std::int64_t count = 0, lines = 0, lastLine = -1;
  std::int64_t firstChanged = -1, lastChanged = -1;
  std::vector<std::string> replaced;
  std::int64_t newLines = 0;  // lines the replacement adds
  const std::int64_t last = std::min(r.Last, m.LineCount() - 1);
  if (!sub.CountOnly) replaced.reserve(static_cast<std::size_t>(std::max<std::int64_t>(last - r.First + 1, 0)));
  for (std::int64_t i = r.First; i <= last; ++i) {
    const std::string_view line = m.Line(i);
    if (!pattern->MightMatch(line)) continue;
    search::LineSubstitution done = search::SubstituteLine(*pattern, line, sub.With, sub.Global);
    if (done.Count == 0) continue;
    count += done.Count;
    ++lines;
    if (sub.CountOnly) {
      lastLine = i;
      continue;
    }
    if (firstChanged < 0) firstChanged = i;
    for (std::int64_t k = lastChanged < 0 ? i : lastChanged + 1; k < i; ++k) replaced.emplace_back(m.Line(k));
    lastChanged = i;
    newLines += static_cast<std::int64_t>(done.Lines.size()) - 1;
    for (auto& piece : done.Lines) replaced.push_back(std::move(piece));
    lastLine = i + newLines;
  }
  if (firstChanged >= 0) {
    m.Replace(firstChanged, lastChanged - firstChanged + 1, core::NewLines{std::move(replaced), nullptr, 0});
  }
  if (CurrentGlobal != nullptr) {
    // Under :g the sums are told once at the end, and a line without a
    // match is no failure.
    CurrentGlobal->Substitutions += count;
    CurrentGlobal->Lines += lines;
    CurrentGlobal->CountOnly = sub.CountOnly;
    if (lastLine >= 0 && !sub.CountOnly) PlaceOnLine(m, lastLine);
    return std::nullopt;
  }
  if (count == 0) return Error{search::NotFoundMessage(sub.Pattern)};
  if (!sub.CountOnly) PlaceOnLine(m, lastLine);
  m.SetCommandOutput(search::SubstitutionSummary(count, lines, sub.CountOnly));
  return std::nullopt;
}

MaybeError RepeatSubstitution(Model& m, const core::Params&) {
  return DefaultRegistry().Execute(m, "s");
}

}  // namespace vell::command
