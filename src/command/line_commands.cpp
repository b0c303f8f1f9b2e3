/*
 * Carries out the colon commands that go to a line, delete, yank, move, copy or join lines, or
 * turn search highlighting off. A command first reads what follows its name (a register, a count
 * or a destination address), then works out its lines, and only then touches the model, so an
 * error leaves the text as it was. Rows count from 0 and a range includes its last row. The
 * commands that change lines finish by placing the cursor through PlaceOnLine.
 */
#include "command/line_commands.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "command/line_edit.h"
#include "command/range_context.h"
#include "core/budget.h"
#include "core/model_lines.h"
#include "core/offsets.h"
#include "core/register.h"
#include "search/search_state.h"
#include "transform/join.h"

namespace vell::command {

using core::Error;
using core::MaybeError;
using core::Model;

GlobalTally* CurrentGlobal = nullptr;

std::string_view TrimBlanks(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

void PlaceOnLine(Model& m, std::int64_t line) {
  // The inner max keeps the upper bound at 0 for a buffer without lines; std::clamp is undefined
  // when its upper bound is below the lower one.
  const std::int64_t y = std::clamp<std::int64_t>(line, 0, std::max<std::int64_t>(m.LineCount() - 1, 0));
  m.SetCursorY(y);
  const std::string_view text = m.Line(y);
  std::int64_t x = 0;
  while (x < static_cast<std::int64_t>(text.size()) &&
         (text[static_cast<std::size_t>(x)] == ' ' || text[static_cast<std::size_t>(x)] == '\t'))
    ++x;
  // A line of blanks only has no first non-blank, so the cursor rests on its last blank: three
  // spaces give column 2. An empty line gives column 0.
  if (x == static_cast<std::int64_t>(text.size()) && x > 0) --x;
  m.SetCursorX(x);
}

char32_t TakeRegisterName(std::string_view& args) {
  args = TrimBlanks(args);
  if (args.empty()) return 0;
  const auto c = static_cast<char32_t>(static_cast<unsigned char>(args.front()));
  // A digit starts the count; the numbered registers are only read.
  if (c >= U'0' && c <= U'9') return 0;
  // The character stays in args, so ApplyCount then reports it as trailing.
  if (!core::IsNameable(c)) return 0;
  args.remove_prefix(1);
  return c;
}

// The count runs on from the range's last row, not its first: rows 2 to 5 with a count of 3 become
// rows 5 to 7. The new last row may lie past the text, so callers clamp it with lastOf. On an
// error r is unchanged.
MaybeError ApplyCount(std::string_view args, search::LineRange& r) {
  args = TrimBlanks(args);
  if (args.empty()) return std::nullopt;
  std::size_t n = 0;
  std::int64_t count = 0;
  while (n < args.size() && args[n] >= '0' && args[n] <= '9') {
    // The cap leaves room for the next step's times ten plus a digit, and for adding the count to
    // a row, so a long run of digits cannot overflow.
    count = std::min<std::int64_t>(count * 10 + (args[n] - '0'), INT64_MAX / 16);
    ++n;
  }
  if (n == 0) return Error{"Trailing characters: " + std::string(args)};
  if (n < args.size()) return Error{"Trailing characters: " + std::string(args.substr(n))};
  if (count == 0) return Error{"Positive count required"};
  r.First = r.Last;
  r.Last = r.Last + count - 1;
  return std::nullopt;
}

namespace {

// The range's lines, the last clamped to the text (a count may reach past it).
std::int64_t lastOf(Model& m, const Range& r) { return std::min(r.Last, m.LineCount() - 1); }

// Here last may be first - 1, which gives an empty copy, but no less: the size is cast to
// unsigned. A buffer without lines gives rows 0 to -1.
core::SharedLines copyLines(Model& m, std::int64_t first, std::int64_t last) {
  auto lines = std::make_shared<std::vector<std::string>>();
  lines->reserve(static_cast<std::size_t>(last - first + 1));
  for (std::int64_t i = first; i <= last; ++i) lines->emplace_back(m.Line(i));
  return lines;
}

}  // namespace

MaybeError GoToLine(Model& m, std::int64_t line) {
  // A jump: '' goes back to where it began.
  m.SetMark(U'\'', core::Position{m.CursorY(), m.CursorX()});
  PlaceOnLine(m, line);
  return std::nullopt;
}

// The register is read before the count: ":2,4d a 2" starts as rows 1 to 3, takes register a, and
// the count turns it into rows 3 to 4.
MaybeError cmdDelete(Model& m, const Range& range, std::string_view args) {
  Range r = range;
  const char32_t reg = TakeRegisterName(args);
  if (auto err = ApplyCount(args, r)) return err;
  const std::int64_t last = lastOf(m, r);
  core::SharedLines removed = m.TakeLines(r.First, last - r.First + 1);
  // A buffer without lines reads as one empty line, and keeps one.
  if (m.LineCount() == 0) m.InsertLine(0, "");
  // The line that followed the deleted ones now has this row; when none did, PlaceOnLine clamps to
  // the new last line.
  PlaceOnLine(m, r.First);
  m.StoreRegister(reg, core::LinewiseRegister, std::move(removed));
  return std::nullopt;
}

MaybeError cmdYank(Model& m, const Range& range, std::string_view args) {
  Range r = range;
  const char32_t reg = TakeRegisterName(args);
  if (auto err = ApplyCount(args, r)) return err;
  m.StoreRegister(reg, core::LinewiseRegister, copyLines(m, r.First, lastOf(m, r)));
  return std::nullopt;
}

MaybeError cmdMove(Model& m, const Range& r, std::string_view args) {
  ModelRangeContext context(m);
  const search::LineAddress to = search::ParseAddress(args, context);
  if (!to.Error.empty()) return Error{to.Error};
  if (!TrimBlanks(to.Rest).empty()) return Error{"Trailing characters: " + std::string(TrimBlanks(to.Rest))};
  if (to.After >= r.First && to.After < r.Last) return Error{"Move lines into themselves"};
  const std::int64_t n = r.Last - r.First + 1;
  // The lines already stand at the destination, so the text is left alone and only the cursor
  // moves.
  if (to.After == r.Last || to.After == r.First - 1) {
    PlaceOnLine(m, r.Last);
    return std::nullopt;
  }
  // Moving rows 2 to 4 after row 7 takes out 3 lines, so they go back in at row 5 and end at row
  // 7, where the cursor lands.
  core::SharedLines moved = m.TakeLines(r.First, n);
  // Below the lines taken out, the destination moved up by their number.
  const std::int64_t at = to.After > r.Last ? to.After - n + 1 : to.After + 1;
  m.Replace(at, 0, core::NewLines{{}, std::move(moved), 1});
  PlaceOnLine(m, at + n - 1);
  return std::nullopt;
}

MaybeError cmdCopy(Model& m, const Range& r, std::string_view args) {
  ModelRangeContext context(m);
  const search::LineAddress to = search::ParseAddress(args, context);
  if (!to.Error.empty()) return Error{to.Error};
  if (!TrimBlanks(to.Rest).empty()) return Error{"Trailing characters: " + std::string(TrimBlanks(to.Rest))};
  // The copy doubles what it takes: past the buffer's budget it is refused
  // before a byte is copied (a :g of copies could otherwise grow the text
  // until memory runs out).
  std::int64_t bytes = 0;
  for (std::int64_t i = r.First; i <= r.Last; ++i) bytes = core::SatAdd(bytes, core::Len(m.Line(i)));
  if (!core::FitsBudget(m, bytes, r.Last - r.First + 1)) return Error{core::BudgetMessage()};
  // Copied before the insertion, because unlike a move the destination may lie inside the range.
  core::SharedLines copied = copyLines(m, r.First, r.Last);
  const auto n = static_cast<std::int64_t>(copied->size());
  m.Replace(to.After + 1, 0, core::NewLines{{}, std::move(copied), 1});
  PlaceOnLine(m, to.After + n);
  return std::nullopt;
}

MaybeError cmdJoin(Model& m, const Range& range, std::string_view args) {
  Range r = range;
  if (auto err = ApplyCount(args, r)) return err;
  // One line given joins it with the next.
  const std::int64_t count = std::max<std::int64_t>(lastOf(m, r) - r.First + 1, 2);
  // On the last line the count is still 2 although no next line exists; JoinLines settles that
  // case, and the number of lines replaced below is the one it returns, not the count asked for.
  const core::ModelLines lines(m);
  const auto joined = transform::JoinLines(lines, r.First, count, transform::JoinStyle::Spaced);
  if (!joined) return Error{joined.Error};
  m.Replace(r.First, joined.Value->LineCount, core::NewLines{{joined.Value->Line}, nullptr, 0});
  PlaceOnLine(m, r.First);
  return std::nullopt;
}

MaybeError cmdNohlsearch(Model& m, const Range& r, std::string_view args) {
  if (r.Given) return Error{"No range allowed"};
  if (!TrimBlanks(args).empty()) return Error{"Trailing characters: " + std::string(TrimBlanks(args))};
  m.Search().Highlight = false;
  return std::nullopt;
}

}  // namespace vell::command
