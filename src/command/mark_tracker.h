// Lines marked before a command runs over them (:g, :normal with a
// range), kept on their lines as the command's edits move them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "core/buffer.h"

namespace vell::command {

// The marked lines, kept on their lines as the text changes. A mark's
// line is its first line plus the shifts of the changes above it, summed
// in a Fenwick tree, so each change costs a logarithm, not a pass over
// the marks. Lines replaced in place keep their marks; lines removed lose
// them.
class MarkTracker final {
 public:
  explicit MarkTracker(std::vector<std::int64_t> lines)
      : base_(std::move(lines)), tree_(base_.size() + 2, 0), gone_(base_.size(), false) {}

  // The line of the next mark still there, or none when all are done.
  std::optional<std::int64_t> Next() {
    while (next_ < base_.size() && gone_[next_]) ++next_;
    if (next_ >= base_.size()) return std::nullopt;
    return at(next_++);
  }

  // The lines first .. first+removed-1 were replaced by inserted lines.
  void Replaced(std::int64_t first, std::int64_t removed, std::int64_t inserted) {
    const std::size_t from = lowerBound(first);
    const std::size_t to = lowerBound(first + removed);
    for (std::size_t j = from; j < to; ++j) {
      const std::int64_t line = at(j);
      if (gone_[j] || line - first < inserted) continue;
      // Removed: it stands just past the new lines, keeping the order.
      gone_[j] = true;
      addPoint(j, first + inserted - line);
    }
    if (inserted != removed) addFrom(to, inserted - removed);
  }

 private:
  std::vector<std::int64_t> base_;  // ascending
  std::vector<std::int64_t> tree_;  // shifts: tree_ over differences
  std::vector<bool> gone_;
  std::size_t next_ = 0;  // marks before it are done

  void add(std::size_t j, std::int64_t d) {
    for (std::size_t i = j + 1; i < tree_.size(); i += i & (~i + 1)) tree_[i] += d;
  }
  void addFrom(std::size_t j, std::int64_t d) { add(j, d); }
  void addPoint(std::size_t j, std::int64_t d) {
    add(j, d);
    add(j + 1, -d);
  }
  std::int64_t at(std::size_t j) const {
    std::int64_t s = base_[j];
    for (std::size_t i = j + 1; i > 0; i -= i & (~i + 1)) s += tree_[i];
    return s;
  }
  // The first mark from next_ on whose line is at least `line` (their
  // lines never decrease).
  std::size_t lowerBound(std::int64_t line) const {
    std::size_t lo = next_, hi = base_.size();
    while (lo < hi) {
      const std::size_t mid = lo + (hi - lo) / 2;
      if (at(mid) < line) {
        lo = mid + 1;
      } else {
        hi = mid;
      }
    }
    return lo;
  }
};

// Follows the changes of a buffer: Follow brings the marks up to date with
// every change made since the last call.
class FollowedMarks {
 public:
  FollowedMarks(const core::Buffer& text, std::vector<std::int64_t> lines)
      : tracker_(std::move(lines)), changes_(text) {}
  std::optional<std::int64_t> Next() {
    changes_.CatchUp([&](const core::ChangeRecord& r) {
      const core::ChangeRecord::Lines s = r.Span();
      tracker_.Replaced(s.First, s.Removed, s.Inserted);
    });
    return tracker_.Next();
  }

 private:
  MarkTracker tracker_;
  core::ChangeReader changes_;
};

}  // namespace vell::command
