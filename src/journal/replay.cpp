#include "journal/replay.h"

#include <fmt/format.h>

namespace vell::journal {

Status ApplyChange(std::vector<std::string>& lines, const Change& change) {
  auto size = static_cast<std::int64_t>(lines.size());
  if (change.FirstLine < 0 || change.Removed < 0 || change.Count < 0 || change.FirstLine > size ||
      change.Removed > size - change.FirstLine)
    return Status::Failure(fmt::format(
        "a change at line {} removing {} lines does not fit a text of {} lines", change.FirstLine + 1,
        change.Removed, size));
  auto perCopy = static_cast<std::uint64_t>(change.Inserted.size());
  auto copies = static_cast<std::uint64_t>(change.Count);
  std::uint64_t limit = lines.max_size() - static_cast<std::uint64_t>(size);
  if (perCopy != 0 && copies > limit / perCopy)
    return Status::Failure(fmt::format("a change inserting {} copies of {} lines is too large",
                                       change.Count, perCopy));
  // The new lines are made before anything is removed, so a failure to
  // allocate them leaves the text whole.
  std::vector<std::string> added;
  added.reserve(perCopy * copies);
  for (std::uint64_t c = 0; c < copies; ++c)
    added.insert(added.end(), change.Inserted.begin(), change.Inserted.end());
  auto at = lines.begin() + change.FirstLine;
  at = lines.erase(at, at + change.Removed);
  lines.insert(at, std::make_move_iterator(added.begin()), std::make_move_iterator(added.end()));
  return {};
}

Status Replay(std::vector<std::string>& lines, std::span<const Change> changes) {
  for (std::size_t i = 0; i < changes.size(); ++i) {
    Status s = ApplyChange(lines, changes[i]);
    if (!s)
      return Status::Failure(fmt::format("change {} of {}: {}", i + 1, changes.size(), s.Message()));
  }
  return {};
}

Result<std::vector<std::string>> Recover(const Journal& journal, std::vector<std::string> base) {
  std::vector<std::string> lines;
  if (journal.Snapshot)
    lines.assign(journal.Snapshot->Lines.begin(), journal.Snapshot->Lines.end());
  else
    lines = std::move(base);
  if (Status s = Replay(lines, journal.Changes); !s) return s;
  return lines;
}

}  // namespace vell::journal
