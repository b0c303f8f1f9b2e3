// :s and & : substitution over a range of lines.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "command/line_commands.h"
#include "command/line_edit.h"
#include "command/registry.h"
#include "core/budget.h"
#include "core/model_lines.h"
#include "core/offsets.h"
#include "motion/search.h"
#include "search/candidate_lines.h"
#include "search/find.h"
#include "search/joined_lines.h"
#include "search/search_state.h"
#include "search/substitute.h"

namespace vell::command {

using core::Error;
using core::MaybeError;
using core::Model;

namespace {

// The substitution `args` asks for, the last one filled in where it is
// repeated; "" when fine, else the error.
std::string resolve(Model& m, std::string_view args, bool flagsOnly, bool lastSearch, search::Substitution& sub) {
  core::SearchState& st = m.Search();
  const search::ParsedSubstitution parsed = search::ParseSubstitute(args, st.LastReplacement, flagsOnly);
  if (!parsed.Value) return parsed.Error;
  sub = *parsed.Value;
  if (sub.Repeat) {
    // :s alone: the last substitution, with the flags given now (added to
    // its own with `&`).
    if (!st.LastSubstitution) return "No previous substitution";
    search::Substitution again = *st.LastSubstitution;
    if (sub.KeepFlags) {
      again.Global = again.Global || sub.Global;
      again.CountOnly = again.CountOnly || sub.CountOnly;
      again.Confirm = again.Confirm || sub.Confirm;
      again.NoError = again.NoError || sub.NoError;
      if (sub.IgnoreCase) again.IgnoreCase = sub.IgnoreCase;
    } else {
      again.Global = sub.Global;
      again.CountOnly = sub.CountOnly;
      again.Confirm = sub.Confirm;
      again.NoError = sub.NoError;
      again.IgnoreCase = sub.IgnoreCase;
    }
    again.Count = sub.Count;
    again.Repeat = false;
    if (sub.LastSearch || lastSearch) again.Pattern.clear();
    sub = std::move(again);
  } else if (sub.KeepFlags && st.LastSubstitution) {
    // `&` first among the flags: the last substitution's, and these.
    const search::Substitution& last = *st.LastSubstitution;
    sub.Global = sub.Global || last.Global;
    sub.CountOnly = sub.CountOnly || last.CountOnly;
    sub.Confirm = sub.Confirm || last.Confirm;
    sub.NoError = sub.NoError || last.NoError;
    if (!sub.IgnoreCase) sub.IgnoreCase = last.IgnoreCase;
  }
  if (sub.Pattern.empty()) {
    if (st.LastPattern.empty()) return "No previous pattern";
    sub.Pattern = st.LastPattern;
  }
  return {};
}

// A pattern that may match line breaks: the text of the range (and the
// lines a match may run into) joined, its matches replaced in one go.
MaybeError substituteJoined(Model& m, const search::Pattern& pattern, const search::Substitution& sub,
                            std::int64_t first, std::int64_t last) {
  const core::ModelLines text(m);
  const search::JoinedLines joined(text, first, std::min(m.LineCount() - 1, last + pattern.LineBreaks()));
  search::JoinedSubstitution r = search::SubstituteJoined(pattern, joined, last, sub.With, sub.Global);
  if (r.Count > 0 && !sub.CountOnly) {
    std::int64_t grown = 0;
    for (const std::string& l : r.NewLines) grown = core::SatAdd(grown, core::Len(l));
    for (std::int64_t k = r.First; k <= r.Last; ++k) grown = core::SatSub(grown, core::Len(m.Line(k)));
    const auto addedLines = static_cast<std::int64_t>(r.NewLines.size()) - (r.Last - r.First + 1);
    if ((grown > 0 || addedLines > 0) && !core::FitsBudget(m, grown, addedLines)) return Error{core::BudgetMessage()};
    const std::int64_t lastLine = r.First + static_cast<std::int64_t>(r.NewLines.size()) - 1;
    m.Replace(r.First, r.Last - r.First + 1, core::NewLines{std::move(r.NewLines), nullptr, 0});
    PlaceOnLine(m, lastLine);
  }
  if (CurrentGlobal != nullptr) {
    CurrentGlobal->Substitutions += r.Count;
    CurrentGlobal->Lines += r.Lines;
    CurrentGlobal->CountOnly = sub.CountOnly;
    return std::nullopt;
  }
  if (r.Count == 0) {
    if (sub.NoError) return std::nullopt;
    return Error{search::NotFoundMessage(sub.Pattern)};
  }
  m.SetCommandOutput(search::SubstitutionSummary(r.Count, r.Lines, sub.CountOnly));
  return std::nullopt;
}

MaybeError substitute(Model& m, const Range& range, std::string_view args, bool flagsOnly, bool lastSearch) {
  search::Substitution sub;
  if (std::string error = resolve(m, args, flagsOnly, lastSearch, sub); !error.empty()) return Error{error};
  core::SearchState& st = m.Search();
  Range r = range;
  if (sub.Count) {
    r.First = r.Last;
    r.Last = std::min(r.Last + std::min<std::int64_t>(*sub.Count, INT64_MAX / 4) - 1, m.LineCount() - 1);
  }
  std::string error;
  // `~` in the pattern is the replacement before this one.
  const auto pattern =
      search::Pattern::Compile(sub.Pattern, search::CaseOptions(motion::SearchOptions(m), sub), error);
  if (!pattern) return Error{error};
  st.LastSubstitution = sub;
  st.LastPattern = sub.Pattern;
  st.LastReplacement = sub.WithText;
  st.Highlight = true;
  if (sub.Confirm && CurrentGlobal == nullptr && !sub.CountOnly) {
    return StartConfirmedSubstitution(m, *pattern, sub, r.First, std::min(r.Last, m.LineCount() - 1));
  }
  if (pattern->LineBreaks() > 0) return substituteJoined(m, *pattern, sub, r.First, r.Last);

  // Without a line break in the replacement every changed line stays one
  // line: the changes are edits of those lines alone (one Rewrite, nothing
  // copied for the lines between them, however many). With one, the new
  // text of the lines from the first changed one to the last goes in with
  // one Replace, the lines between changed ones copied.
  // Lines without the pattern's required text are passed over in bulk.
  const bool inPlace = std::none_of(sub.With.Parts.begin(), sub.With.Parts.end(), [](const auto& p) {
    return p.Type == search::ReplacementPart::Kind::LineBreak;
  });
  std::int64_t count = 0, lines = 0, lastLine = -1;
  std::int64_t firstChanged = -1, lastChanged = -1;
  core::LineEdits edits;
  std::vector<std::string> replaced;
  std::vector<std::string> made;  // one line's new text, when not an edit
  std::string scratch;
  std::int64_t newLines = 0;  // lines the replacement adds
  std::int64_t grown = 0;     // bytes it adds (less those it takes away)
  const std::int64_t last = std::min(r.Last, m.LineCount() - 1);
  const core::ModelLines text(m);
  search::CandidateLines candidates(*pattern, text, r.First, last, search::Direction::Forward);
  for (;;) {
    const search::CandidateLines::Status status = candidates.Next();
    if (status == search::CandidateLines::Status::Done) break;
    if (status != search::CandidateLines::Status::Found) continue;
    const std::int64_t i = candidates.Line();
    const bool edit = inPlace && !sub.CountOnly;
    if (edit && edits.empty()) {
      // Room for the lines from here to the range's end, as long as the
      // text's lines are on average (memory only touched as edits go in),
      // up to a bound past which the edits grow as they come.
      constexpr std::int64_t kMostEdits = std::int64_t{1} << 22, kMostBytes = std::int64_t{1} << 27;
      const std::int64_t rest = std::min(last - i + 1, kMostEdits);
      const std::int64_t average = m.Bytes() / std::max<std::int64_t>(m.LineCount(), 1);
      edits.reserve(static_cast<std::size_t>(rest),
                    static_cast<std::size_t>(std::min(rest * average, kMostBytes) + core::Len(candidates.Text())));
    }
    made.clear();
    const std::size_t builtBefore = edit ? edits.Texts().size() : 0;
    // An edit's new text is built straight into the edits' block.
    const std::int64_t done =
        edit ? search::SubstituteOnto(*pattern, candidates.Text(), sub.With, sub.Global, edits.Texts())
             : search::SubstituteInto(*pattern, candidates.Text(), sub.With, sub.Global, made, scratch);
    if (done == 0) continue;
    // What the new text adds, kept within the buffer's budget as it is
    // made: past it nothing is changed (the text the lines grew to could
    // otherwise take all memory, a :%s/./&&&&/g or two on a large file).
    if (!sub.CountOnly) {
      std::int64_t now = edit ? static_cast<std::int64_t>(edits.Texts().size() - builtBefore) : 0;
      for (const std::string& l : made) now = core::SatAdd(now, core::Len(l));
      grown = core::SatAdd(grown, core::SatSub(now, core::Len(candidates.Text())));
      const std::int64_t addedLines = edit ? 0 : static_cast<std::int64_t>(made.size()) - 1;
      if ((grown > 0 || addedLines > 0) && !core::FitsBudget(m, grown, core::SatAdd(newLines, addedLines)))
        return Error{core::BudgetMessage()};
    }
    count += done;
    ++lines;
    if (sub.CountOnly) {
      lastLine = i;
      continue;
    }
    if (edit) {
      edits.Commit(i);
    } else {
      // Room for a line from here to the range's end: memory only touched
      // as lines go in.
      if (firstChanged < 0) replaced.reserve(static_cast<std::size_t>(last - i + 1));
      // The lines since the last changed one go in as they are, before
      // this one's.
      if (firstChanged >= 0) {
        for (std::int64_t k = lastChanged + 1; k < i; ++k) replaced.emplace_back(m.Line(k));
      }
      replaced.insert(replaced.end(), std::make_move_iterator(made.begin()), std::make_move_iterator(made.end()));
    }
    if (firstChanged < 0) firstChanged = i;
    lastChanged = i;
    if (!edit) newLines += static_cast<std::int64_t>(made.size()) - 1;
    lastLine = i + newLines;
  }
  if (edits.size() == 1) {
    // One line (as :g gives :s, line by line): a plain edit, which merges
    // with its neighbours' into one entry of the change log.
    m.SetLine(edits.front().Line, std::string(edits.front().Text));
  } else if (!edits.empty()) {
    m.Rewrite(std::make_shared<core::LineEdits>(std::move(edits)));
  } else if (firstChanged >= 0) {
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
  if (count == 0) {
    if (sub.NoError) return std::nullopt;
    return Error{search::NotFoundMessage(sub.Pattern)};
  }
  if (!sub.CountOnly) PlaceOnLine(m, lastLine);
  m.SetCommandOutput(search::SubstitutionSummary(count, lines, sub.CountOnly));
  return std::nullopt;
}

}  // namespace

MaybeError cmdSubstitute(Model& m, const Range& range, std::string_view args) {
  return substitute(m, range, args, false, false);
}

MaybeError cmdRepeatSubstitute(Model& m, const Range& range, std::string_view args) {
  return substitute(m, range, args, true, false);
}

MaybeError cmdSubstituteLastSearch(Model& m, const Range& range, std::string_view args) {
  return substitute(m, range, args, true, true);
}

MaybeError RepeatSubstitution(Model& m, const core::Params&) {
  return DefaultRegistry().Execute(m, "s");
}

MaybeError RepeatSubstitutionEverywhere(Model& m, const core::Params&) {
  return DefaultRegistry().Execute(m, "%s//~/&");
}

}  // namespace vell::command
