/*
 * Builds a row as a list of runs: added text goes through Tail, which extends the last run or
 * opens a new one, and rendering walks the runs in order.
 */
#include "tui/styled_row.h"

namespace vell::tui {

const Style& StyledRow::PlainStyle() {
  static const Style plain;
  return plain;
}

std::string& StyledRow::Tail(const Style& s) {
  if (runs_.empty()) runs_.reserve(4);
  // Equal styles at different addresses also join, under the first one's pointer. A push may move
  // the runs, ending references returned earlier.
  if (runs_.empty() || !(runs_.back().Look == &s || *runs_.back().Look == s)) runs_.push_back(Run{&s, {}});
  return runs_.back().Text;
}

void StyledRow::Append(std::string_view text, const Style& s) {
  if (text.empty()) return;
  Tail(s).append(text);
}

void StyledRow::Blanks(std::int64_t n, const Style& s) {
  if (n <= 0) return;
  Tail(s).append(static_cast<std::size_t>(n), ' ');
}

void StyledRow::Append(const StyledRow& other) {
  for (const Run& r : other.runs_) Append(r.Text, *r.Look);
}

bool StyledRow::Empty() const {
  for (const Run& r : runs_) {
    // Tail may have opened a run that was never filled.
    if (!r.Text.empty()) return false;
  }
  return true;
}

std::string StyledRow::Plain() const {
  std::string out;
  for (const Run& r : runs_) out += r.Text;
  return out;
}

void StyledRow::RenderTo(std::string& out) const {
  for (const Run& r : runs_) {
    if (r.Text.empty()) continue;
    r.Look->RenderTo(out, r.Text);
  }
}

std::string StyledRow::Render() const {
  std::string out;
  RenderTo(out);
  return out;
}

}  // namespace vell::tui
