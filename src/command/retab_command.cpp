// :[range]retab[!] [N]: the blanks of the lines (all by default) written
// again for tab stop N (the tabstop in force when none is given), which
// becomes the buffer's tabstop; with expandtab every tab becomes spaces.
// With `!` runs of spaces alone are written again too.
#include <algorithm>
#include <string>
#include <vector>

#include "command/line_commands.h"
#include "command/line_edit.h"
#include "core/budget.h"
#include "core/offsets.h"
#include "transform/retab.h"

namespace vell::command {

using core::Error;
using core::MaybeError;
using core::Model;

MaybeError cmdRetab(Model& m, const Range& range, std::string_view args) {
  bool bang = false;
  if (!args.empty() && args.front() == '!') {
    bang = true;
    args.remove_prefix(1);
  }
  args = TrimBlanks(args);
  core::Settings s = m.Settings();
  std::int64_t stop = s.TabSize;
  if (!args.empty()) {
    if (args.front() == '-') return Error{"Argument must be positive: " + std::string(args)};
    std::int64_t n = 0;
    std::size_t i = 0;
    for (; i < args.size() && args[i] >= '0' && args[i] <= '9'; ++i) n = core::SatAdd(core::SatMul(n, 10), args[i] - '0');
    if (i == 0 || i < args.size()) return Error{"Trailing characters: " + std::string(args.substr(i))};
    if (n > 0) stop = n;
  }
  const std::int64_t first = range.Given ? range.First : 0;
  const std::int64_t last = range.Given ? std::min(range.Last, m.LineCount() - 1) : m.LineCount() - 1;
  // No line may grow past what the buffer's budget has left.
  const std::int64_t room = core::SatSub(core::BufferBudgetBytes(), core::BufferCost(m));
  const transform::RetabOptions options{s.TabSize, stop, s.ExpandTab, bang, room};
  // Only the lines that change are written; the first and last of them
  // bound the one edit.
  std::vector<std::string> made;
  std::int64_t firstChanged = -1, lastChanged = -1;
  std::int64_t grown = 0;
  for (std::int64_t k = first; k <= last; ++k) {
    const std::string_view line = m.Line(k);
    transform::RetabOptions lineOptions = options;
    lineOptions.MaxBytes = std::min(transform::kMaxLineBytes, core::SatAdd(room, core::Len(line)));
    auto out = transform::RetabLine(line, lineOptions);
    if (!out) return Error{out.Error.empty() ? core::BudgetMessage() : out.Error};
    if (*out.Value == line) continue;
    grown = core::SatAdd(grown, static_cast<std::int64_t>(out.Value->size()) - static_cast<std::int64_t>(line.size()));
    if (grown > 0 && !core::FitsBudget(m, grown, 0)) return Error{core::BudgetMessage()};
    if (firstChanged >= 0) {
      for (std::int64_t j = lastChanged + 1; j < k; ++j) made.emplace_back(m.Line(j));
    } else {
      firstChanged = k;
    }
    made.push_back(std::move(*out.Value));
    lastChanged = k;
  }
  if (firstChanged >= 0) {
    m.Replace(firstChanged, lastChanged - firstChanged + 1, core::NewLines{std::move(made), nullptr, 0});
  }
  if (stop != s.TabSize) {
    s = m.Settings();
    s.TabSize = stop;
    m.SetSettings(s);
  }
  return std::nullopt;
}

}  // namespace vell::command
