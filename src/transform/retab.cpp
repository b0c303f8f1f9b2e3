/*
 * Walks a line once, tracking the screen cell under the old tab stop, and copies it out with its
 * runs of blanks rewritten for the new stop. Every run with a tab is rewritten to end at the same
 * cell, so the cell count holds for the new line too.
 */
#include "transform/retab.h"

#include <algorithm>

#include "core/character.h"

namespace vell::transform {

namespace {

// Blanks from screen cell `from` to cell `to`: tabs to each stop on the
// way and spaces after the last, or spaces only.
bool appendBlanks(std::string& out, std::int64_t from, std::int64_t to, std::int64_t stop, bool expand,
                  std::int64_t most) {
  std::int64_t tabs = 0, spaces = to - from;
  if (!expand) {
    std::int64_t firstStop = 0;
    if (!__builtin_add_overflow(from - from % stop, stop, &firstStop) && firstStop <= to) {
      // From cell 3 to 20 with a stop of 8, the first stop is 8, so 2 tabs reach 16 and 4 spaces
      // follow. When no stop lies within the run, it stays all spaces.
      tabs = 1 + (to - firstStop) / stop;
      spaces = to - (firstStop + (tabs - 1) * stop);
    }
  }
  // Subtracts from the limit instead of adding up the counts, which could overflow, and leaves out
  // untouched on failure.
  if (tabs > most || spaces > most - tabs || static_cast<std::int64_t>(out.size()) > most - tabs - spaces) return false;
  out.append(static_cast<std::size_t>(tabs), '\t');
  out.append(static_cast<std::size_t>(spaces), ' ');
  return true;
}

}  // namespace

Outcome<std::string> RetabLine(std::string_view line, const RetabOptions& options) {
  const std::int64_t oldStop = std::max<std::int64_t>(options.OldTabStop, 1);
  const std::int64_t newStop = std::max<std::int64_t>(options.NewTabStop, 1);
  const auto len = static_cast<std::int64_t>(line.size());
  const std::int64_t most = std::clamp<std::int64_t>(options.MaxBytes, 0, kMaxLineBytes);
  std::string out;
  out.reserve(line.size());
  std::int64_t cell = 0;
  for (std::int64_t i = 0; i < len;) {
    const char c = line[static_cast<std::size_t>(i)];
    if (c != ' ' && c != '\t') {
      std::int64_t next = 0;
      cell = core::AddCells(cell, core::CellsAt(line, i, cell, oldStop, next));
      out.append(line.substr(static_cast<std::size_t>(i), static_cast<std::size_t>(next - i)));
      i = next;
      continue;
    }
    // A run of blanks: where it starts and ends on the screen.
    const std::int64_t start = i, from = cell;
    bool tab = false;
    for (; i < len && (line[static_cast<std::size_t>(i)] == ' ' || line[static_cast<std::size_t>(i)] == '\t'); ++i) {
      std::int64_t next = 0;
      tab = tab || line[static_cast<std::size_t>(i)] == '\t';
      cell = core::AddCells(cell, core::CellsAt(line, i, cell, oldStop, next));
    }
    // Spaces are equally wide under any stop, so a run without a tab can stay; a single space is
    // kept even with Spaces set.
    if (tab || (options.Spaces && i - start > 1)) {
      if (!appendBlanks(out, from, cell, newStop, options.ExpandTab, most)) {
        // The message is empty when the caller set a lower limit, so failure must be read from the
        // missing Value, not from Error.
        return Outcome<std::string>::Fail(most < kMaxLineBytes ? "" : kTooLongMessage);
      }
    } else {
      out.append(line.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(i - start)));
    }
  }
  return Outcome<std::string>::Ok(std::move(out));
}

}  // namespace vell::transform
