// Read access to a sequence of lines, for code that only reads text
// (searches, text objects, motions) and so can be tested on plain lists.
#pragma once

#include <algorithm>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vell::core {

// Lines that lie in memory one after another as a file holds them, each
// followed by its line break: Bytes is exactly Line(first) + break +
// Line(first + 1) + break ..., for Count lines, the breaks "\r\n" when
// CrLf, else "\n". Count 0: the lines from first are not kept so, and
// Other says for how many of them (at least 1) that holds.
struct StoredLines {
  std::string_view Bytes;
  std::int64_t Count = 0;
  bool CrLf = false;
  std::int64_t Other = 0;
};

class LineSource {
 public:
  virtual ~LineSource() = default;
  virtual std::int64_t LineCount() const = 0;
  // 0 <= i < LineCount(); the view is valid until the text next changes.
  virtual std::string_view Line(std::int64_t i) const = 0;
  // 0 <= first, 0 < most, first + most <= LineCount(). Lines from first,
  // at most most of them, as they are kept (see StoredLines), so that a
  // writer may copy a file's unchanged lines whole instead of line by
  // line. Valid as Line's views are. By default no line is kept so.
  virtual StoredLines Stored(std::int64_t first, std::int64_t most) const {
    (void)first;
    return {{}, 0, false, most};
  }
  // The views of lines first, first+1, ... into out, as many as fit and
  // there are; gives how many (none when first is out of range). For
  // readers of long runs of lines (a search through the whole text), which
  // a source may serve cheaper than line by line.
  virtual std::int64_t LineViews(std::int64_t first, std::span<std::string_view> out) const {
    const std::int64_t count = LineCount();
    if (first < 0 || first >= count) return 0;
    const std::int64_t n = std::min(static_cast<std::int64_t>(out.size()), count - first);
    for (std::int64_t k = 0; k < n; ++k) out[static_cast<std::size_t>(k)] = Line(first + k);
    return n;
  }
};

// A LineSource over a list of lines it refers to (for tests and small uses).
class VectorLines final : public LineSource {
 public:
  explicit VectorLines(const std::vector<std::string>& lines) : lines_(lines) {}
  std::int64_t LineCount() const override { return static_cast<std::int64_t>(lines_.size()); }
  std::string_view Line(std::int64_t i) const override {
    return lines_[static_cast<std::size_t>(i)];
  }

 private:
  const std::vector<std::string>& lines_;
};

}  // namespace vell::core
