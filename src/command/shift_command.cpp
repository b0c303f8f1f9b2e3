// :> and :< (doubled for more: :>>), with a count of lines from the
// range's last: the lines shifted by shiftwidth, as > and < do.
#include <algorithm>
#include <string>
#include <vector>

#include "command/line_commands.h"
#include "command/line_edit.h"
#include "transform/indent.h"

namespace vell::command {

using core::Error;
using core::MaybeError;
using core::Model;

namespace {

// The shifted lines are all built before the buffer is touched, so an error on a later line leaves
// every line as it was. The edit is then a single Replace over the range.
MaybeError shiftLines(Model& m, const Range& range, std::string_view args, char way) {
  // Starts at one for the character that named the command: ":>>" arrives with one more in args
  // and shifts twice.
  std::int64_t shifts = 1;
  std::size_t i = 0;
  while (i < args.size() && args[i] == way) {
    ++shifts;
    ++i;
  }
  while (i < args.size() && args[i] == ' ') ++i;
  std::int64_t first = range.First;
  std::int64_t last = std::min(range.Last, m.LineCount() - 1);
  if (i < args.size()) {
    std::int64_t n = 0;
    // The cap keeps both n * 10 here and last + n below inside 64 bits, however many digits are
    // typed.
    for (; i < args.size() && args[i] >= '0' && args[i] <= '9'; ++i) n = std::min<std::int64_t>(n * 10 + (args[i] - '0'), INT64_MAX / 16);
    while (i < args.size() && args[i] == ' ') ++i;
    if (i < args.size()) return Error{"Trailing characters: " + std::string(args.substr(i))};
    if (n == 0) return Error{"Positive count required"};
    first = last;
    last = std::min(last + n - 1, m.LineCount() - 1);
  }
  const core::Settings s = m.Settings();
  const transform::IndentOptions options{s.ShiftWidth, s.TabSize, s.ExpandTab, s.ShiftRound};
  std::vector<std::string> lines;
  lines.reserve(static_cast<std::size_t>(last - first + 1));
  bool changed = false;
  for (std::int64_t k = first; k <= last; ++k) {
    const std::string_view line = m.Line(k);
    auto out = transform::ShiftLine(line, way == '>' ? shifts : -shifts, options);
    if (!out) return Error{out.Error};
    changed = changed || *out.Value != line;
    lines.push_back(std::move(*out.Value));
  }
  // When no line differs, such as unindented lines shifted left, no edit is made.
  if (changed) m.Replace(first, last - first + 1, core::NewLines{std::move(lines), nullptr, 0});
  PlaceOnLine(m, last);
  const std::int64_t n = last - first + 1;
  // Counts the lines covered, changed or not: ":>>" over three gives "3 lines >ed 2 times".
  m.SetCommandOutput(std::to_string(n) + (n == 1 ? " line " : " lines ") + way + "ed " + std::to_string(shifts) +
                     (shifts == 1 ? " time" : " times"));
  return std::nullopt;
}

}  // namespace

MaybeError cmdShiftRight(Model& m, const Range& range, std::string_view args) {
  return shiftLines(m, range, args, '>');
}

MaybeError cmdShiftLeft(Model& m, const Range& range, std::string_view args) {
  return shiftLines(m, range, args, '<');
}

}  // namespace vell::command
