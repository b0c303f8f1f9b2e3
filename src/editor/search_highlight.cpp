/*
 * Gives the highlighted byte ranges of one line from one of three sources. A pending confirmation
 * comes first and shuts out the other two. Otherwise the compiled pattern is searched on this line
 * only, and the incremental match is used just when that search gave nothing, so the two cannot
 * overlap in the result.
 */
#include "editor/search_highlight.h"

#include <algorithm>

#include "core/budget.h"
#include "core/offsets.h"
#include "search/find.h"
#include "search/search_state.h"

namespace vell::editor {

namespace {

// Keeps a reference, not a copy, so it must not outlive the buffer; here it lives only for the
// search below.
class BufferLines final : public core::LineSource {
 public:
  explicit BufferLines(const core::Buffer& b) : b_(b) {}
  std::int64_t LineCount() const override { return b_.LineCount(); }
  std::string_view Line(std::int64_t i) const override { return b_.Line(i); }

 private:
  const core::Buffer& b_;
};

}  // namespace

std::vector<std::pair<std::int64_t, std::int64_t>> SearchMatchesOnRow(const Model& m,
                                                                      const core::Buffer& b,
                                                                      std::int64_t line,
                                                                      std::int64_t colFrom,
                                                                      std::int64_t colTo) {
  std::vector<std::pair<std::int64_t, std::int64_t>> out;
  colFrom = std::max<std::int64_t>(colFrom, 0);
  if (colTo <= colFrom) return out;
  const core::SearchState& st = m.SearchView();
  if (st.Confirm) {  // a confirmed substitution shows the match it asks about
    // A match over line breaks is shown on each of its lines.
    const search::ConfirmState& c = *st.Confirm;
    if (line < c.Line || line > c.EndLine) return out;
    const std::int64_t begin = line == c.Line ? c.At.Begin : 0;
    std::int64_t end = line == c.EndLine ? c.EndCol : core::Len(b.Line(line));
    // An empty match still gets one cell to show: with begin and end both 4 the range becomes [4,
    // 5).
    if (line == c.Line) end = std::max(end, begin + 1);
    // The first test drops a last line the match only touches at column 0, where begin and end are
    // both 0.
    if (end > begin && end > colFrom && begin < colTo) out.emplace_back(std::max(begin, colFrom), std::min(end, colTo));
    return out;
  }
  const bool prompt = m.CurrentMode() == core::CommandMode && st.Prompt != ':';
  const auto& s = m.CurrentSettings();
  if (s.HlSearch) {
    const std::string text = st.HighlightText(prompt, m.CommandText());
    if (!text.empty() && (!prompt || s.IncSearch)) {
      if (const search::Pattern* p = st.Compiled(text, st.OptionsFor(s.IgnoreCase, s.SmartCase, m.LastVisualView() ? &*m.LastVisualView() : nullptr))) {
        const BufferLines lines(b);
        for (const search::Match& x : search::MatchesIn(*p, lines, line, line, colFrom, colTo)) {
          // A match that runs into the next lines is shown to this one's end.
          const std::int64_t end = x.End.Line > x.Start.Line ? core::Len(lines.Line(line)) : x.End.Col;
          // Empty matches are skipped, the rest cut to the row: bytes 10 to 30 with colTo 20 give
          // [10, 20).
          if (end > x.Start.Col) out.emplace_back(std::max(x.Start.Col, colFrom), std::min(end, colTo));
        }
      }
    }
  }
  if (prompt && out.empty() && &b == m.ActiveWindowView().Buffer && st.Incremental && st.Incremental->Start.Line == line &&
      st.Incremental->End.Col > st.Incremental->Start.Col) {
    out.emplace_back(st.Incremental->Start.Col, std::min(st.Incremental->End.Col, colTo));
  }
  return out;
}

}  // namespace vell::editor
