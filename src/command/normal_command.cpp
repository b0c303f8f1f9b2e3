// :[range]normal[!] keys: the keys typed in normal mode, on each line of
// the range (the cursor at its start) or once where the cursor is. The
// lines are marked first and followed through the edits the keys make,
// as :g does. With `!` the mappings are not used.
#include <numeric>
#include <string>
#include <vector>

#include "command/line_commands.h"
#include "command/line_edit.h"
#include "command/mark_tracker.h"

namespace vell::command {

using core::Error;
using core::MaybeError;
using core::Model;

MaybeError cmdNormal(Model& m, const Range& range, std::string_view args) {
  bool noremap = false;
  if (!args.empty() && args.front() == '!') {
    noremap = true;
    args.remove_prefix(1);
  }
  // One blank after the name parts it from the keys; the rest are keys.
  if (!args.empty() && (args.front() == ' ' || args.front() == '\t')) args.remove_prefix(1);
  if (args.empty()) return Error{"Argument required"};
  // The keys are a copy: they may change what args views (a command line
  // the keys type over).
  const std::string keys(args);
  if (!range.Given) return m.PlayNormalKeys(keys, noremap);
  const std::int64_t first = range.First;
  const std::int64_t last = std::min(range.Last, m.LineCount() - 1);
  std::vector<std::int64_t> lines(static_cast<std::size_t>(std::max<std::int64_t>(last - first + 1, 0)));
  std::iota(lines.begin(), lines.end(), first);
  const core::Buffer* text = &m.Text();
  FollowedMarks marks(*text, std::move(lines));
  while (!m.QuitRequested() && &m.Text() == text) {
    const auto line = marks.Next();
    if (!line || *line >= m.LineCount()) break;
    m.SetCursorY(*line);
    m.SetCursorX(0);
    if (MaybeError err = m.PlayNormalKeys(keys, noremap)) return err;
  }
  return std::nullopt;
}

}  // namespace vell::command
